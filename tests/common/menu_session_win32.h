// What the Windows tests that drive the real popup menu share: a visible host window, the thread's message
// pump, a timer that ends a menu left up too long, the launch recorder's file and the folder verb that sends
// a folder to it.
#pragma once

#include "lauvik_api.h"
#include "test_paths_win32.h"

#include <windows.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A visible top-level window of its own class, standing in for the host's.
inline HWND createTestHost(const char* className) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    return CreateWindowExA(0, className, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 80, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

// Handles the thread's messages for a while (none: only what is queued now), so that the posted WM_COMMAND
// of a choice reaches the popup window.
inline void pumpMessages(DWORD milliseconds = 0) {
    const DWORD end = GetTickCount() + milliseconds;
    MSG msg;
    do {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (milliseconds) Sleep(5);
    } while (int(end - GetTickCount()) > 0);
}

// The menu window being tracked, once it shows; null before.
inline HWND shownMenuWindow() {
    HWND menuWindow = FindWindowA("#32768", nullptr);
    return menuWindow && IsWindowVisible(menuWindow) ? menuWindow : nullptr;
}

inline BOOL CALLBACK findZeroSizeDialog(HWND window, LPARAM found) {
    char cls[16] = {};
    GetClassNameA(window, cls, sizeof cls);
    RECT r;
    GetWindowRect(window, &r);
    if (lstrcmpA(cls, "#32770") == 0 && r.right == r.left && r.bottom == r.top) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The library's popup window (a zero-size dialog of this thread) that owns the shown menu; null when none.
inline HWND findPopupWindow() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findZeroSizeDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Presses the keys, in order, in the menu window.
inline void pressKeys(HWND menuWindow, const std::vector<WORD>& keys) {
    for (WORD key : keys) {
        PostMessageA(menuWindow, WM_KEYDOWN, key, 0);
        PostMessageA(menuWindow, WM_KEYUP, key, 0xC0000000);
    }
}

// A timer procedure that ends the menu being tracked: the watchdog of a menu whose keys went astray.
inline VOID CALLBACK endMenuAfterWaiting(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    EndMenu();
}

// The keys a shown menu is to get, and whether it showed: the state of showMenuPressing's timer.
struct MenuPress {
    std::vector<WORD> keys;
    bool shown = false;
    static MenuPress& current() {
        static MenuPress press;
        return press;
    }
    static VOID CALLBACK tick(HWND, UINT, UINT_PTR timer, DWORD) {
        HWND menuWindow = shownMenuWindow();
        if (!menuWindow) return;
        KillTimer(nullptr, timer);
        current().shown = true;
        pressKeys(menuWindow, current().keys);
    }
};

// Shows instance id's menu at (300, 200) and presses the keys in it once it shows; returns once the menu is
// dismissed (after five seconds at most) with action's result. `shown` tells whether the menu showed.
inline int32_t showMenuPressing(LauvikApi& api, int32_t id, std::vector<WORD> keys, bool& shown) {
    SetCursorPos(300, 200);
    MenuPress::current().keys = std::move(keys);
    MenuPress::current().shown = false;
    const UINT_PTR looker = SetTimer(nullptr, 0, 20, MenuPress::tick);
    const UINT_PTR watchdog = SetTimer(nullptr, 0, 5000, endMenuAfterWaiting);
    const int32_t result = api.action(id);
    KillTimer(nullptr, looker);
    KillTimer(nullptr, watchdog);
    shown = MenuPress::current().shown;
    return result;
}

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The launch recorder's first record in the file, waiting up to the given time for it while the thread's
// messages are handled; empty when nothing was started.
inline std::string waitForRecordIn(const std::string& file, DWORD milliseconds = 5000) {
    const DWORD end = GetTickCount() + milliseconds;
    while (int(end - GetTickCount()) > 0) {
        std::string text = readWholeFile(file);
        if (text.find("\r\n") != std::string::npos) return text;
        pumpMessages(50);
    }
    return std::string();
}

inline std::string lowerCased(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Wine opens folders in an explorer window that outlives the test: the test prefix's folder verb starts the
// recording program instead, with the word "folder" before the folder.
inline void sendFolderVerbToRecorder() {
    for (const char* sub : {"Folder\\shell\\open\\ddeexec\\application", "Folder\\shell\\open\\ddeexec\\topic",
                            "Folder\\shell\\open\\ddeexec\\ifexec", "Folder\\shell\\open\\ddeexec"})
        RegDeleteKeyA(HKEY_CLASSES_ROOT, sub);
    HKEY key;
    if (RegCreateKeyA(HKEY_CLASSES_ROOT, "Folder\\shell\\open\\command", &key) != ERROR_SUCCESS) return;
    const std::string command = "\"" + binFolder() + "\\launch_recorder.exe\" folder \"%1\"";
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                   DWORD(command.size() + 1));
    RegCloseKey(key);
}
