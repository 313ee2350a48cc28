// Dialogs built at run time: controls made from rows of a table, and the text of a window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace lauvik {

// One control of a dialog built at run time; position and size in dialog units of that dialog.
struct ControlRow {
    int32_t id;
    const char* className;
    DWORD style;
    DWORD exStyle;
    const char* text;
    int x, y, width, height;
    int fontPoints; // for the dialogs that give their controls fonts of their own; 0: the dialog's font
};

// Creates the row's control in the dialog, the row's units mapped to pixels on that dialog.
HWND createControl(HWND dialog, HINSTANCE module, const ControlRow& row);

// The whole text of a window or control.
std::string windowText(HWND window);

} // namespace lauvik
