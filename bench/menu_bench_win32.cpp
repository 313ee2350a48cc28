// Under Wine: the tree of a 10,000-line menu text realised as popup menus, against a bare loop of
// CreatePopupMenu + InsertMenuItemA making the same entries in the same run (target at most 1.2x);
// and the latency of the real action export, from the call until the menu window is shown.
#include "bench/menu_text.h"
#include "bench/action_timing_win32.h"
#include "bench/timing_win32.h"
#include "lauvik_api.h"
#include "menu_session_win32.h"
#include "menu/menu_tree.h"
#include "menu/menu_win32.h"
#include "options/sample_menu.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The same entries as the realisation makes, created with nothing but the two platform calls.
std::vector<HMENU> bareMenus(const lauvik::MenuTree& tree) {
    const size_t count = tree.menus.size();
    std::vector<HMENU> menus(count);
    for (size_t k = 0; k < count; ++k) menus[k] = CreatePopupMenu();
    MENUITEMINFOA info = {};
    info.cbSize = offsetof(MENUITEMINFOA, hbmpItem);
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_TYPE | MIIM_DATA;
    for (size_t k = 0; k < count; ++k) {
        UINT position = 0;
        for (const lauvik::MenuEntry& e : tree.menus[k].entries) {
            info.fType = e.kind == lauvik::EntryKind::Separator ? MFT_SEPARATOR : MFT_STRING;
            info.wID = UINT(e.commandId);
            info.hSubMenu = e.kind == lauvik::EntryKind::Submenu ? menus[size_t(e.submenu)] : nullptr;
            info.dwTypeData = const_cast<char*>(e.caption.c_str());
            info.cch = UINT(e.caption.size());
            InsertMenuItemA(menus[k], position++, TRUE, &info);
        }
    }
    return menus;
}

void realisationAgainstBareLoop() {
    const lauvik::MenuTree tree = lauvik::buildMenuTree(bench::menuTextOfLines(10000), "Open Folder");
    std::vector<double> realised, bare;
    const auto timeRealised = [&] {
        const double t0 = now();
        lauvik::BuiltMenus built = lauvik::realizeMenuTree(tree);
        const double t = now() - t0;
        built = lauvik::BuiltMenus();
        return t;
    };
    const auto timeBare = [&] {
        const double t0 = now();
        std::vector<HMENU> menus = bareMenus(tree);
        const double t = now() - t0;
        DestroyMenu(menus[0]);
        return t;
    };
    // Each side goes first in turn, so neither always meets the heap the other has just left.
    for (int run = 0; run < 21; ++run) {
        const bool realisedFirst = run % 2 == 0;
        const double first = realisedFirst ? timeRealised() : timeBare();
        const double second = realisedFirst ? timeBare() : timeRealised();
        if (run > 0) { // the first run warms up
            realised.push_back(realisedFirst ? first : second);
            bare.push_back(realisedFirst ? second : first);
        }
    }
    double ratio = median(realised) / median(bare);
    std::printf("BENCH|10,000-line tree to popup menus vs bare CreatePopupMenu+InsertMenuItemA|%.2fx (%.1f ms vs "
                "%.1f ms)|<= 1.2x|%s\n",
                ratio, median(realised) * 1000, median(bare) * 1000, ratio <= 1.2 ? "yes" : "no");
}

// The cost of one flat menu by its length, which the platform's insertion makes grow faster than the length:
// the figures behind the limit of entries shown in one menu.
void flatMenuByLength() {
    for (int n : {1000, 2000, 4000, 8000}) {
        std::string text;
        for (int i = 1; i <= n; ++i) text += "Item " + std::to_string(i) + "=x.exe\r\n";
        const lauvik::MenuTree tree = lauvik::buildMenuTree(text, "Open Folder");
        lauvik::MenuLimits unlimited;
        unlimited.maxEntriesPerMenu = size_t(n) + 1;
        std::vector<double> times;
        for (int run = 0; run < 3; ++run) {
            const double t0 = now();
            lauvik::BuiltMenus built = lauvik::realizeMenuTree(tree, unlimited);
            times.push_back(now() - t0);
        }
        std::printf("BENCH|one flat menu of %d entries realised|%.1f ms|info|-\n", n, median(times) * 1000);
    }
}

void actionLatency() {
    LauvikApi api;
    if (!api.load()) {
        std::printf("BENCH|action latency|Lauvik.dll not loaded|-|no\n");
        return;
    }
    HWND host = createTestHost("LauvikBenchHost");
    const std::string ini = tempFile("lauvik_menu_bench.ini");
    DeleteFileA(ini.c_str());
    SetCursorPos(300, 40);

    struct Text {
        const char* name;
        std::string text;
        int runs;
    };
    // The worst texts for the menus they make: every line an item of the root, every line a submenu of the one
    // before; both reach the last line whose command id fits.
    std::string flat, nested;
    for (int i = 1; i <= 59535; ++i) {
        flat += "Item " + std::to_string(i) + "=x.exe\r\n";
        nested += "<Menu " + std::to_string(i) + ">\r\n";
    }
    const Text texts[] = {{"41-line sample", lauvik::sampleMenuText(), 8},
                          {"10,000-line text", bench::menuTextOfLines(10000), 8},
                          {"worst case, 59,535 items in one menu", flat, 4},
                          {"worst case, 59,535 nested submenus", nested, 4}};
    for (const Text& t : texts) {
        int32_t a = api.dllstartup(host, 0);
        int32_t b = api.dllstartup(host, 0);
        loadMenuText(api, a, t.text, ini);
        loadMenuText(api, b, t.text, ini);
        std::vector<double> first, repeated;
        ActionTimer timer;
        for (int run = 0; run < t.runs; ++run) {
            // Alternating instances split and build on every call; the same one again reuses its menu.
            double f = timer.time(api, run % 2 ? b : a);
            double r = timer.time(api, run % 2 ? b : a);
            if (run > 0) {
                first.push_back(f);
                repeated.push_back(r);
            }
        }
        std::printf("BENCH|action until the menu shows, %s, first call (split + build)|%.1f ms|info|-\n", t.name,
                    median(first));
        std::printf("BENCH|action until the menu shows, %s, repeated call (reuse)|%.1f ms|info|-\n", t.name,
                    median(repeated));
    }
    api.dllshutdown(0);
    DestroyWindow(host);
    api.unload();
    DeleteFileA(ini.c_str());
}

} // namespace

int main() {
    realisationAgainstBareLoop();
    flatMenuByLength();
    actionLatency();
    return 0;
}
