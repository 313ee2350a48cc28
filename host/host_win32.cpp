// gauntry-host: a stand-in for the meter host. Reads its INI file, opens one small window per meter,
// loads Lauvik.dll and calls it as the host does: a left click shows the meter's menu, a right click
// opens the options dialog, and quitting saves every meter's settings.
//
// Command line: gauntry-host.exe [INI file] [/quit-after:MILLISECONDS]
// The INI file defaults to gauntry.ini beside the program. Escape on a meter, or closing it, quits.
#include "host/plugin_api.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Made from one INI section; id is the value dllstartup returned for this meter's window.
struct Meter {
    HWND window = nullptr;
    int32_t id = 0;
    std::string section;
    std::string title;
};

// Globals, because meterProc reaches the meters only through this vector.
LauvikApi plugin;
std::vector<Meter> meters;

// A path with no backslash gives the whole path, since substr(0, npos) keeps everything.
std::string programFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of('\\'));
}

// Returns null for a window not yet stored in meters, such as during its own CreateWindowExA. That
// is why each use checks it.
const Meter* meterOf(HWND window) {
    for (const Meter& m : meters)
        if (m.window == window) return &m;
    return nullptr;
}

// Each click goes to the plug-in under the meter's id. Escape, closing and any timer all end the
// message loop.
LRESULT CALLBACK meterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const Meter* meter = meterOf(window);
    switch (message) {
    case WM_LBUTTONUP:
        if (meter) plugin.action(meter->id);
        return 0;
    case WM_RBUTTONUP:
        if (meter) plugin.input_configure(meter->id, 0);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) PostQuitMessage(0);
        return 0;
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    case WM_TIMER:
        PostQuitMessage(0);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT r;
        GetClientRect(window, &r);
        // The brush is made and deleted on each paint, so no GDI object outlives the message.
        HBRUSH fill = CreateSolidBrush(RGB(32, 64, 96));
        FillRect(dc, &r, fill);
        DeleteObject(fill);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        std::string text = meter ? meter->title : std::string();
        DrawTextA(dc, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(window, &ps);
        return 0;
    }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

// Each argument that does not start with /quit-after: replaces the INI path, so the last one wins.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    std::string ini = programFolder() + "\\gauntry.ini";
    UINT quitAfter = 0;
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    for (int i = 1; argv && i < argc; ++i) {
        char arg[MAX_PATH] = {};
        // The conversion uses the ANSI code page and writes at most MAX_PATH - 1 bytes, which
        // keeps arg terminated.
        WideCharToMultiByte(CP_ACP, 0, argv[i], -1, arg, MAX_PATH - 1, nullptr, nullptr);
        if (strncmp(arg, "/quit-after:", 12) == 0) {
            // Text that is not a number gives 0 from atoi, and then no timer is set.
            quitAfter = UINT(atoi(arg + 12));
        } else {
            char full[MAX_PATH] = {};
            // The path is made absolute, because the profile calls look in the Windows folder for
            // a bare file name.
            GetFullPathNameA(arg, MAX_PATH, full, nullptr);
            ini = full;
        }
    }
    LocalFree(argv);

    if (!plugin.load((programFolder() + "\\Lauvik.dll").c_str())) {
        MessageBoxA(nullptr, plugin.module ? "Lauvik.dll lacks an entry point." : "Lauvik.dll could not be loaded.",
                    "gauntry-host", MB_ICONHAND);
        return 1;
    }

    WNDCLASSA wc = {};
    wc.lpfnWndProc = meterProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_HAND);
    wc.lpszClassName = "GauntryMeter";
    RegisterClassA(&wc);

    // The count is 1 when the key is missing. A value of 0 or less makes no meters.
    int count = int(GetPrivateProfileIntA("Gauntry", "Meters", 1, ini.c_str()));
    for (int i = 1; i <= count; ++i) {
        Meter meter;
        meter.section = "Meter" + std::to_string(i);
        char title[128] = {};
        // The title defaults to the section name, such as "Meter2", and is cut to 127 bytes.
        GetPrivateProfileStringA(meter.section.c_str(), "Title", meter.section.c_str(), title, sizeof title,
                                 ini.c_str());
        meter.title = title;
        meters.push_back(meter);
    }
    // Windows first, so that the window procedure finds its meter once the plug-in knows it.
    for (size_t i = 0; i < meters.size(); ++i) {
        // Windows sit 180 pixels apart starting at x = 20, so the third one is at 380.
        meters[i].window = CreateWindowExA(WS_EX_TOOLWINDOW, "GauntryMeter", meters[i].title.c_str(),
                                           WS_POPUP | WS_BORDER | WS_VISIBLE, 20 + int(i) * 180, 20, 160, 40,
                                           nullptr, nullptr, instance, nullptr);
        // Settings load only after dllstartup, so the plug-in already knows this id.
        meters[i].id = plugin.dllstartup(meters[i].window, 0);
        plugin.input_load_settings(meters[i].id, ini.c_str(), meters[i].section.c_str());
    }
    // The timer goes on the first window, and its WM_TIMER posts the quit.
    if (quitAfter && !meters.empty()) SetTimer(meters[0].window, 1, quitAfter, nullptr);

    MSG msg;
    // The loop stops both on WM_QUIT (0) and on an error (-1).
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }

    // Settings are saved and dllshutdown is called while the windows still exist. The DLL is
    // unloaded last, after every call into it.
    for (const Meter& meter : meters) plugin.input_save_settings(meter.id, ini.c_str(), meter.section.c_str());
    plugin.dllshutdown(0);
    for (const Meter& meter : meters) DestroyWindow(meter.window);
    plugin.unload();
    return 0;
}
