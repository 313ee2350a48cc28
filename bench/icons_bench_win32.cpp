// Under Wine: the real action export until its menu window is shown, for a meter with icons against one
// without (LauvikMenuIcons=0) in the same run: the first call after another instance (split, build and the
// root's icons) and the repeated call (the menu and its icons reused).
#include "bench/action_timing_win32.h"
#include "bench/menu_text.h"
#include "bench/timing_win32.h"
#include "lauvik_api.h"
#include "menu_session_win32.h"
#include "options/sample_menu.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void report(const char* what, const std::vector<double>& with, const std::vector<double>& without, double target) {
    const double ratio = median(with) / median(without);
    std::printf("BENCH|action until the menu shows, icons vs none, %s|%.2fx (%.1f ms vs %.1f ms)|<= %gx|%s\n", what,
                ratio, median(with), median(without), target, ratio <= target ? "yes" : "no");
}

} // namespace

int main() {
    LauvikApi api;
    if (!api.load()) {
        std::printf("BENCH|action until the menu shows, icons vs none|Lauvik.dll not loaded|-|no\n");
        return 1;
    }
    HWND host = createTestHost("LauvikIconsBenchHost");
    const std::string ini = tempFile("lauvik_icons_bench.ini");
    DeleteFileA(ini.c_str());
    ActionTimer timer;
    SetCursorPos(300, 40);

    // Two instances per text and choice: alternating between them rebuilds on every call.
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

    struct Text {
        const char* name;
        std::string text;
        double firstTarget;
        double repeatedTarget; // 0: figure only
        int runs;
    };
    const Text texts[] = {{"41-line sample", lauvik::sampleMenuText(), 2.0, 1.2, 25},
                          {"10,000-line text", bench::menuTextOfLines(10000), 1.3, 0, 21}};
    for (const Text& t : texts) {
        const int32_t withIcons[2] = {instance(t.text, true), instance(t.text, true)};
        const int32_t noIcons[2] = {instance(t.text, false), instance(t.text, false)};
        const FirstAndRepeated times = timeBothSides(timer, api, withIcons, noIcons, t.runs);
        report((std::string(t.name) + ", first call").c_str(), times.firstWith, times.firstWithout, t.firstTarget);
        if (t.repeatedTarget > 0) {
            report((std::string(t.name) + ", repeated call").c_str(), times.repeatedWith, times.repeatedWithout,
                   t.repeatedTarget);
        } else {
            std::printf("BENCH|action until the menu shows, icons vs none, %s, repeated call|%.2fx (%.1f ms vs %.1f "
                        "ms)|info|-\n",
                        t.name, median(times.repeatedWith) / median(times.repeatedWithout),
                        median(times.repeatedWith), median(times.repeatedWithout));
        }
    }
    api.dllshutdown(0);
    DestroyWindow(host);
    api.unload();
    DeleteFileA(ini.c_str());
    return 0;
}
