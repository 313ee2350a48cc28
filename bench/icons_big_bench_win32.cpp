// Under Wine: icons on against off for big menus of distinct existing programs, through the real action
// export: one menu of 2000 programs (first show after another meter's menu, and the repeated show), and a
// Generate-style menu of five folder submenus of 2000 programs each, every submenu opened in turn; then the GDI
// bitmaps and the address space that the menus with icons hold beyond the same menus without.
#include "bench/action_timing_win32.h"
#include "bench/timing_win32.h"
#include "lauvik_api.h"
#include "menu_session_win32.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int programsPerFolder = 2000;
constexpr int folderCount = 5;

// Folders f0 to f4, each with 2000 programs p0000.exe ...: hard links to one system program, so that each is
// a distinct existing file at no cost in disk space.
std::vector<std::string> makeProgramFolders() {
    const std::string root = tempFile("lvk-icons-bench");
    CreateDirectoryA(root.c_str(), nullptr);
    char system[MAX_PATH] = {};
    GetWindowsDirectoryA(system, MAX_PATH);
    const std::string source = std::string(system) + "\\notepad.exe";
    std::vector<std::string> folders;
    for (int f = 0; f < folderCount; ++f) {
        const std::string folder = root + "\\f" + std::to_string(f);
        CreateDirectoryA(folder.c_str(), nullptr);
        for (int p = 0; p < programsPerFolder; ++p) {
            char name[32];
            std::snprintf(name, sizeof name, "\\p%04d.exe", p);
            const std::string path = folder + name;
            if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
            if (!CreateHardLinkA(path.c_str(), source.c_str(), nullptr)) CopyFileA(source.c_str(), path.c_str(), TRUE);
        }
        folders.push_back(folder);
    }
    return folders;
}

std::string programName(int p) {
    char name[32];
    std::snprintf(name, sizeof name, "p%04d.exe", p);
    return name;
}

// Times the opening of submenu k of the root: from the keys that open it to its window being shown. Adds the
// bitmaps of the root and the opened submenu to `bitmaps`.
class SubmenuTimer {
public:
    SubmenuTimer() { hook_ = SetWindowsHookExA(WH_CALLWNDPROC, watch, nullptr, GetCurrentThreadId()); }
    ~SubmenuTimer() {
        if (hook_) UnhookWindowsHookEx(hook_);
    }
    SubmenuTimer(const SubmenuTimer&) = delete;
    SubmenuTimer& operator=(const SubmenuTimer&) = delete;

    double time(LauvikApi& api, int32_t id, int k, std::set<HBITMAP>* bitmaps) {
        State& s = state();
        s = State();
        s.submenu = k;
        s.bitmaps = bitmaps;
        UINT_PTR watchdog = SetTimer(nullptr, 0, 20000, endMenuAfterWaiting);
        api.action(id);
        KillTimer(nullptr, watchdog);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        return s.submenuShownAt > 0 ? (s.submenuShownAt - s.keysAt) * 1000 : -1;
    }

private:
    struct State {
        int submenu = 0;
        int shown = 0;
        HWND rootWindow = nullptr;
        double keysAt = 0;
        double submenuShownAt = 0;
        std::set<HBITMAP>* bitmaps = nullptr;
    };
    static State& state() {
        static State s;
        return s;
    }

    static void collect(HMENU menu, std::set<HBITMAP>& into) {
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            MENUITEMINFOA item = {};
            item.cbSize = sizeof item;
            item.fMask = MIIM_BITMAP;
            if (GetMenuItemInfoA(menu, UINT(i), TRUE, &item) && item.hbmpItem) into.insert(item.hbmpItem);
        }
    }

    static LRESULT CALLBACK watch(int code, WPARAM wParam, LPARAM lParam) {
        const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && message->message == WM_WINDOWPOSCHANGED) {
            const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(message->lParam);
            char cls[16] = {};
            GetClassNameA(message->hwnd, cls, sizeof cls);
            State& s = state();
            if ((pos->flags & SWP_SHOWWINDOW) && std::strcmp(cls, "#32768") == 0) {
                ++s.shown;
                if (s.shown == 1) {
                    // The root: down to submenu k, then open it.
                    s.rootWindow = message->hwnd;
                    std::vector<WORD> keys(size_t(s.submenu) + 1, VK_DOWN);
                    keys.push_back(VK_RIGHT);
                    s.keysAt = now();
                    pressKeys(message->hwnd, keys);
                } else if (s.shown == 2) {
                    s.submenuShownAt = now();
                    if (s.bitmaps) {
                        HMENU root = reinterpret_cast<HMENU>(SendMessageA(s.rootWindow, 0x01E1 /* MN_GETHMENU */, 0, 0));
                        collect(root, *s.bitmaps);
                        collect(GetSubMenu(root, s.submenu), *s.bitmaps);
                    }
                    PostMessageA(message->hwnd, WM_CANCELMODE, 0, 0);
                    EndMenu();
                }
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HHOOK hook_ = nullptr;
};

void ratioRow(const std::string& what, const std::vector<double>& with, const std::vector<double>& without,
              double target) {
    const double ratio = median(with) / median(without);
    if (target > 0)
        std::printf("BENCH|%s, icons vs none|%.2fx (%.1f ms vs %.1f ms)|<= %gx|%s\n", what.c_str(), ratio,
                    median(with), median(without), target, ratio <= target ? "yes" : "no");
    else
        std::printf("BENCH|%s, icons vs none|%.2fx (%.1f ms vs %.1f ms)|info|-\n", what.c_str(), ratio, median(with),
                    median(without));
}

} // namespace

int main() {
    LauvikApi api;
    if (!api.load()) {
        std::printf("BENCH|icons in big menus|Lauvik.dll not loaded|-|no\n");
        return 1;
    }
    HWND host = createTestHost("LauvikIconsBigBenchHost");
    const std::string ini = tempFile("lauvik_icons_big_bench.ini");
    DeleteFileA(ini.c_str());
    SetCursorPos(300, 40);
    const std::vector<std::string> folders = makeProgramFolders();

    auto instance = [&](const std::string& text, bool icons) {
        const int32_t id = api.dllstartup(host, 0);
        loadMenuText(api, id, text, ini);
        if (!icons) {
            const std::string section = "Meter" + std::to_string(id);
            WritePrivateProfileStringA(section.c_str(), "LauvikMenuIcons", "0", ini.c_str());
            api.input_load_settings(id, ini.c_str(), section.c_str());
        }
        return id;
    };

    // The shell's first lookup in a process builds its icon lists: warmed up on a small menu first.
    ActionTimer timer;
    const int32_t warm = instance("Notepad=notepad.exe\r\nFolder=" + folders[0], true);
    timer.time(api, warm);

    // ---- One menu of 2000 distinct programs ----
    std::string flat;
    for (int p = 0; p < programsPerFolder; ++p) flat += "Program " + std::to_string(p) + "=" + folders[0] + "\\" + programName(p) + "\r\n";
    {
        const int32_t with[2] = {instance(flat, true), instance(flat, true)};
        const int32_t without[2] = {instance(flat, false), instance(flat, false)};
        const FirstAndRepeated t = timeBothSides(timer, api, with, without, 13);
        ratioRow("2000 distinct programs in one menu, first show", t.firstWith, t.firstWithout, 1.3);
        ratioRow("2000 distinct programs in one menu, repeated show", t.repeatedWith, t.repeatedWithout, 1.1);
    }

    // ---- Five folder submenus of 2000 programs each, opened in turn ----
    std::string generated;
    for (int f = 0; f < folderCount; ++f) {
        generated += "<f" + std::to_string(f) + "=" + folders[size_t(f)] + ">\r\n";
        for (int p = 0; p < programsPerFolder; ++p) generated += programName(p) + "=.\\" + programName(p) + "\r\n";
        generated += "</f" + std::to_string(f) + ">\r\n";
    }
    {
        SubmenuTimer submenus;
        const int32_t with[2] = {instance(generated, true), instance(generated, true)};
        const int32_t without[2] = {instance(generated, false), instance(generated, false)};
        std::vector<double> firstWith, firstWithout, againWith, againWithout, rootWith, rootWithout;
        // Each submenu opened once after a rebuild (its first show), then all five again.
        auto openAll = [&](int32_t id, std::vector<double>& first, std::vector<double>& again,
                           std::set<HBITMAP>* bitmaps) {
            for (int k = 0; k < folderCount; ++k) first.push_back(submenus.time(api, id, k, bitmaps));
            for (int k = 0; k < folderCount; ++k) again.push_back(submenus.time(api, id, k, bitmaps));
        };
        for (int run = 0; run < 5; ++run) {
            const int32_t a = with[run % 2], b = without[run % 2];
            std::vector<double> fw, aw, fo, ao;
            if (run % 2) {
                openAll(a, fw, aw, nullptr);
                openAll(b, fo, ao, nullptr);
            } else {
                openAll(b, fo, ao, nullptr);
                openAll(a, fw, aw, nullptr);
            }
            if (run == 0) continue;
            firstWith.insert(firstWith.end(), fw.begin(), fw.end());
            firstWithout.insert(firstWithout.end(), fo.begin(), fo.end());
            againWith.insert(againWith.end(), aw.begin(), aw.end());
            againWithout.insert(againWithout.end(), ao.begin(), ao.end());
        }
        ratioRow("five folder submenus of 2000 programs, each submenu's first show", firstWith, firstWithout, 1.3);
        ratioRow("five folder submenus of 2000 programs, each submenu's repeated show", againWith, againWithout, 1.1);

        // What one build holds once all five have been opened: without icons, then the same text with them.
        openAll(without[0], firstWithout, againWithout, nullptr);
        const double heldWithout = heldAddressSpace();
        std::set<HBITMAP> bitmaps;
        openAll(with[0], firstWith, againWith, &bitmaps);
        for (int round = 0; round < 4; ++round) openAll(with[0], firstWith, againWith, &bitmaps);
        const double heldWith = heldAddressSpace();
        size_t live = 0;
        for (HBITMAP b : bitmaps)
            if (GetObjectType(b) == OBJ_BITMAP) ++live;
        std::printf("BENCH|five folder submenus of 2000 programs opened 25 times, icon bitmaps held|%zu|<= %d|%s\n",
                    live, 96, live <= 96 ? "yes" : "no");
        const double growth = (heldWith - heldWithout) / (1024.0 * 1024.0);
        std::printf("BENCH|five folder submenus of 2000 programs opened 25 times, address space held with icons "
                    "beyond without|%.1f MB|< 16 MB|%s\n",
                    growth, growth < 16 ? "yes" : "no");
    }

    api.dllshutdown(0);
    DestroyWindow(host);
    api.unload();
    DeleteFileA(ini.c_str());
    return 0;
}
