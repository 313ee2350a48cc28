// What the Win32 files of the options dialog share among themselves: dialog-unit conversion, anchoring, help popup, folder picker.
#pragma once

#include "options/gdi_win32.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace lauvik {

// Dialog units of the given dialog to pixels (MapDialogRect), a point or a size; 0, 0 when mapping fails.
POINT pixelsFromDialogUnits(HWND dialog, int32_t x, int32_t y);
// Pixels to dialog units of the given dialog, each axis by its own scale; 0, 0 when mapping fails.
POINT dialogUnitsFromPixels(HWND dialog, int32_t x, int32_t y);

// The dialog's named procedures: run an opening (1 after OK, 0 otherwise), its message handler (nonzero when
// handled), and the Arial font of the given point size, deleted with the value returned.
int32_t runOptionsDialog(HWND owner);
INT_PTR optionsDialogHandler(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
Font makeArialFont(int points);

// The whole text of a window or control.
std::string windowText(HWND window);

// One anchoring call for the given dialog, on the options part's anchoring state (verbs as in options/anchor.h).
void anchorControl(HWND dialog, int32_t id, const char* verb);

// Shows text in a help popup whose top centre is 25 pixels right of and below the pointer.
void showHelpPopup(const char* text);
// Closes a help popup of our own and forgets its window class (unload).
void releaseHelpPopup();

// The shell's folder browser, opened on startFolder; the chosen path, or "" when cancelled or not a file path.
std::string browseForFolder(HWND owner, const char* title, const char* startFolder, int32_t includeFiles);
int CALLBACK browseCallback(HWND window, UINT message, LPARAM lParam, LPARAM lpData);

} // namespace lauvik
