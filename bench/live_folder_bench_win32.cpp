// Under Wine: the first opening of a live folder submenu through the real action export (a folder of 10,000
// files, one of 200 subfolders), from its WM_INITMENUPOPUP until its menu window shows, against the floor of
// the same work done with bare calls in the same run: FindFirstFileW, sort, InsertMenuItemW of up to 2000
// entries and the tracked menu showing (target at most 1.3x each).
#include "bench/timing_win32.h"
#include "lauvik_api.h"
#include "menu_session_win32.h"
#include "menu/live_listing_win32.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Follows one showing: once the root menu is up it opens its first submenu by keys, notes the time of that
// submenu's WM_INITMENUPOPUP and of its window showing, then leaves the menu. The hook only notes; the keys go
// from a timer, inside the menu's own loop.
class OpeningTimer {
public:
    OpeningTimer() { hook_ = SetWindowsHookExA(WH_CALLWNDPROC, watch, nullptr, GetCurrentThreadId()); }
    ~OpeningTimer() {
        if (hook_) UnhookWindowsHookEx(hook_);
    }
    OpeningTimer(const OpeningTimer&) = delete;
    OpeningTimer& operator=(const OpeningTimer&) = delete;

    // Before the call that tracks the menu.
    void start() {
        state() = State();
        state().timer = SetTimer(nullptr, 0, 10, drive);
        state().watchdog = SetTimer(nullptr, 0, 10000, endMenuAfterWaiting);
    }
    // After it; milliseconds from the submenu's WM_INITMENUPOPUP until it shows, -1 when it never showed.
    double finish() {
        KillTimer(nullptr, state().timer);
        KillTimer(nullptr, state().watchdog);
        return state().shown > 0 ? (state().shown - state().init) * 1000 : -1;
    }

private:
    struct State {
        int phase = 0; // 1: root shown, 2: keys sent, 3: submenu initialised, 4: submenu shown, 5: left
        HWND menuWindow = nullptr;
        double init = 0;
        double shown = 0;
        UINT_PTR timer = 0;
        UINT_PTR watchdog = 0;
    };
    // Hook and timer procedures have no object: what they note lives here.
    static State& state() {
        static State s;
        return s;
    }

    static void press(HWND window, std::initializer_list<WORD> keys) {
        for (WORD key : keys) {
            PostMessageA(window, WM_KEYDOWN, key, 0);
            PostMessageA(window, WM_KEYUP, key, 0xC0000000);
        }
    }

    static VOID CALLBACK drive(HWND, UINT, UINT_PTR, DWORD) {
        State& s = state();
        if (s.phase == 1) {
            s.phase = 2;
            press(s.menuWindow, {VK_DOWN, VK_RIGHT});
        } else if (s.phase == 4) {
            s.phase = 5;
            EndMenu();
        }
    }

    static LRESULT CALLBACK watch(int code, WPARAM wParam, LPARAM lParam) {
        const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        State& s = state();
        if (code == HC_ACTION && message->message == WM_INITMENUPOPUP && s.phase == 2) {
            s.phase = 3;
            s.init = now();
        } else if (code == HC_ACTION && message->message == WM_WINDOWPOSCHANGED) {
            const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(message->lParam);
            char cls[16] = {};
            GetClassNameA(message->hwnd, cls, sizeof cls);
            if ((pos->flags & SWP_SHOWWINDOW) && std::strcmp(cls, "#32768") == 0) {
                if (s.phase == 0) {
                    s.phase = 1;
                    s.menuWindow = message->hwnd;
                } else if (s.phase == 3) {
                    s.phase = 4;
                    s.shown = now();
                }
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HHOOK hook_ = nullptr;
};

void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// ---- the floor: the same work with bare calls ----

struct Bare {
    std::wstring folder;
    HMENU root = nullptr;
    HMENU submenu = nullptr;
};
Bare bare;

void bareFill(HMENU menu) {
    std::vector<std::wstring> folders, files;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((bare.folder + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
            if (std::wcscmp(found.cFileName, L".") == 0 || std::wcscmp(found.cFileName, L"..") == 0) continue;
            (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? folders : files).push_back(found.cFileName);
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    const auto explorerOrder = [](const std::wstring& a, const std::wstring& b) {
        return _wcsicmp(a.c_str(), b.c_str()) < 0;
    };
    std::sort(folders.begin(), folders.end(), explorerOrder);
    std::sort(files.begin(), files.end(), explorerOrder);
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
    UINT position = 0;
    static const wchar_t open[] = L"Open Folder";
    for (const std::wstring& name : folders) {
        if (position >= 2000) break;
        HMENU sub = CreatePopupMenu();
        MENUITEMINFOW head = info;
        head.wID = 1000;
        head.dwTypeData = const_cast<wchar_t*>(open);
        InsertMenuItemW(sub, 0, TRUE, &head);
        head.fMask = MIIM_FTYPE;
        head.fType = MFT_SEPARATOR;
        InsertMenuItemW(sub, 1, TRUE, &head);
        info.wID = 0;
        info.hSubMenu = sub;
        info.dwTypeData = const_cast<wchar_t*>(name.c_str());
        InsertMenuItemW(menu, position++, TRUE, &info);
    }
    info.hSubMenu = nullptr;
    for (const std::wstring& name : files) {
        if (position >= 2000) break;
        info.wID = 1000 + position;
        info.dwTypeData = const_cast<wchar_t*>(name.c_str());
        InsertMenuItemW(menu, position++, TRUE, &info);
    }
}

LRESULT CALLBACK bareWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(wParam) == bare.submenu) bareFill(bare.submenu);
    return DefWindowProcA(window, message, wParam, lParam);
}

double bareOpening(HWND window, OpeningTimer& timer) {
    bare.root = CreatePopupMenu();
    bare.submenu = CreatePopupMenu();
    AppendMenuA(bare.root, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(bare.submenu), "Live");
    timer.start();
    TrackPopupMenuEx(bare.root, 0, 300, 40, window, nullptr);
    const double milliseconds = timer.finish();
    pump();
    DestroyMenu(bare.root);
    return milliseconds;
}

// The listing alone: the library's reader (FindFirstFileW, arranged in Explorer's order) against the bare
// listing and sort, on this thread.
void listingAlone(const std::wstring& folder, const char* name) {
    std::vector<double> reader, bareList;
    for (int run = 0; run < 7; ++run) {
        double t0 = now();
        std::vector<lauvik::FolderItem> items = lauvik::listFolderNow(folder);
        reader.push_back(now() - t0);
        t0 = now();
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found;
        HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            do names.push_back(found.cFileName);
            while (FindNextFileW(find, &found));
            FindClose(find);
        }
        std::sort(names.begin(), names.end(),
                  [](const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; });
        bareList.push_back(now() - t0);
    }
    std::printf("BENCH|live folder of %s, the reader alone vs bare FindFirstFileW+sort|%.2fx (%.1f ms vs %.1f ms)"
                "|info|-\n",
                name, median(reader) / median(bareList), median(reader) * 1000, median(bareList) * 1000);
}

// ---- the library ----

double liveOpening(LauvikApi& api, int32_t id, OpeningTimer& timer) {
    timer.start();
    api.action(id);
    const double milliseconds = timer.finish();
    pump();
    return milliseconds;
}

void makeFolder(const std::wstring& folder, int files, int subfolders) {
    CreateDirectoryW(folder.c_str(), nullptr);
    for (int k = 1; k <= files; ++k) {
        HANDLE f = CreateFileW((folder + L"\\file " + std::to_wstring(k) + L".txt").c_str(), GENERIC_WRITE, 0,
                               nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
    }
    for (int k = 1; k <= subfolders; ++k)
        CreateDirectoryW((folder + L"\\folder " + std::to_wstring(k)).c_str(), nullptr);
}

void removeFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring path = folder + L"\\" + found.cFileName;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (std::wcscmp(found.cFileName, L".") && std::wcscmp(found.cFileName, L".."))
                    RemoveDirectoryW(path.c_str());
            } else {
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

std::wstring widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

} // namespace

int main() {
    LauvikApi api;
    if (!api.load()) {
        std::printf("BENCH|live folder first opening|Lauvik.dll not loaded|-|no\n");
        return 0;
    }
    HWND host = createTestHost("LauvikLiveBenchHost");
    WNDCLASSA wc = {};
    wc.lpfnWndProc = bareWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "LauvikLiveBenchBare";
    RegisterClassA(&wc);
    HWND bareWindow = CreateWindowExA(0, wc.lpszClassName, "bare", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 100, 200,
                                      80, nullptr, nullptr, wc.hInstance, nullptr);
    const std::string ini = tempFile("lauvik_live_bench.ini");
    SetCursorPos(300, 40);

    struct Case {
        const char* name;
        std::wstring folder;
        int files;
        int subfolders;
    };
    const Case cases[] = {{"200 subfolders", widen(tempFile("lauvik_live_folders")), 0, 200},
                          {"10,000 files", widen(tempFile("lauvik_live_files")), 10000, 0}};
    // The entries' icons are another part's work, with a cache of its own: the comparison runs without them,
    // and once more with them for the record.
    for (const Case& c : cases) {
        makeFolder(c.folder, c.files, c.subfolders);
        std::string folder(c.folder.begin(), c.folder.end());
        const std::string text = "<Live=" + folder + "\\*>\r\n</Live>";
        bare.folder = c.folder;
        OpeningTimer timer;
        for (bool icons : {false, true}) {
            const int32_t a = api.dllstartup(host, 0);
            const int32_t b = api.dllstartup(host, 0);
            for (int32_t id : {a, b}) {
                loadMenuText(api, id, text, ini);
                const std::string section = "Meter" + std::to_string(id);
                WritePrivateProfileStringA(section.c_str(), "LauvikMenuIcons", icons ? "1" : "0", ini.c_str());
                api.input_load_settings(id, ini.c_str(), section.c_str());
            }
            std::vector<double> live, floor;
            // Alternating instances build their menu anew on every call: each opening is a first one. Each
            // side goes first in turn; the first run warms up.
            for (int run = 0; run < 25; ++run) {
                const bool liveFirst = run % 2 == 0;
                const int32_t id = run % 2 ? b : a;
                const double first = liveFirst ? liveOpening(api, id, timer) : bareOpening(bareWindow, timer);
                const double second = liveFirst ? bareOpening(bareWindow, timer) : liveOpening(api, id, timer);
                if (run == 0) continue;
                live.push_back(liveFirst ? first : second);
                floor.push_back(liveFirst ? second : first);
            }
            const double ratio = median(live) / median(floor);
            if (!icons)
                std::printf("BENCH|live folder of %s, first opening vs bare FindFirstFileW+sort+InsertMenuItemW+track"
                            "|%.2fx (%.1f ms vs %.1f ms)|<= 1.3x|%s\n",
                            c.name, ratio, median(live), median(floor), ratio <= 1.3 ? "yes" : "no");
            else
                std::printf("BENCH|live folder of %s, first opening with the entries' icons vs the same bare floor"
                            "|%.2fx (%.1f ms vs %.1f ms)|info|-\n",
                            c.name, ratio, median(live), median(floor));
        }
        listingAlone(c.folder, c.name);
        removeFolder(c.folder);
    }
    api.dllshutdown(0);
    DestroyWindow(host);
    DestroyWindow(bareWindow);
    api.unload();
    DeleteFileA(ini.c_str());
    return 0;
}
