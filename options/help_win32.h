// Context help for the options dialog: an HTML Help text popup, or a popup window of our own where HTML Help
// shows none; and the shell's folder browser.
#pragma once

#include "common/win32/handles.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace lauvik {

// The help popup of one options dialog part. Owns hhctrl.ocx once loaded (its popups live in it), the window
// of its own popup and that window's class; all are released when it goes.
class HelpPopup {
public:
    HelpPopup() = default;
    ~HelpPopup();
    HelpPopup(const HelpPopup&) = delete;
    HelpPopup& operator=(const HelpPopup&) = delete;

    // Shows text with its top centre 25 pixels right of and below the pointer; the empty text shows nothing.
    void show(const char* text);

    // The own popup's messages (its window procedure finds this object in its window data).
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void showOwnPopup(const char* text, POINT at);
    void closeOwnPopup();
    bool registerClass();

    LoadedModule htmlHelp_;
    bool htmlHelpTried_ = false;
    HWND window_ = nullptr; // destroyed by its own clicks and keys, or when this goes
    bool closing_ = false;
    bool classRegistered_ = false;
    std::string text_;
};

// The shell's folder browser, opened on startFolder; the chosen path, or "" when cancelled or not a file path.
std::string browseForFolder(HWND owner, const char* title, const char* startFolder, int32_t includeFiles);

} // namespace lauvik
