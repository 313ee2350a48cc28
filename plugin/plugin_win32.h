// What the Win32 halves of the subsystems share: the host window, the module, and the procedures
// that the entry points hand their work to.
#pragma once

#include <windows.h>

#include <cstdint>

namespace lauvik {

// The window given to the most recent dllstartup; owner of every window of the plug-in.
extern HWND hostWindow;

// This library's module handle.
HINSTANCE pluginModule();

// Popup menu (menu/popup_win32.cpp).
void showPopupMenu(int32_t id);      // the body of action
void endPopupHost();                 // dllshutdown: the popup window goes, its handle is forgotten
void releasePopupState();            // unload

// Settings in the host's INI file (plugin/settings_win32.cpp).
void loadSettings(int32_t id, const char* iniPath, const char* section);
void saveSettings(int32_t id, const char* iniPath, const char* section);

// The Generate button of the options dialog (menu/generator_win32.cpp).
void runGenerateCommand(HWND dialog);

// Options dialog (options/options_dialog_win32.cpp).
void configureInstance(int32_t id);  // the body of input_configure
void releaseOptionsState();          // unload

} // namespace lauvik
