// The real action export timed until its menu window shows, for the benchmarks that run under Wine.
#pragma once

#include "bench/timing_win32.h"
#include "lauvik_api.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Sees the menu window of the thread's action call show up, notes the time and dismisses the menu.
class ActionTimer {
public:
    ActionTimer() { hook_ = SetWindowsHookExA(WH_CALLWNDPROC, watch, nullptr, GetCurrentThreadId()); }
    ~ActionTimer() {
        if (hook_) UnhookWindowsHookEx(hook_);
    }
    ActionTimer(const ActionTimer&) = delete;
    ActionTimer& operator=(const ActionTimer&) = delete;

    // Milliseconds from the call to the menu window being shown; -1 when it never showed.
    double time(LauvikApi& api, int32_t id) {
        shownAt() = 0;
        const double start = now();
        api.action(id);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        return shownAt() > 0 ? (shownAt() - start) * 1000 : -1;
    }

private:
    // A hook procedure has no object: the time it notes lives here.
    static double& shownAt() {
        static double at = 0;
        return at;
    }

    static LRESULT CALLBACK watch(int code, WPARAM wParam, LPARAM lParam) {
        const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && message->message == WM_WINDOWPOSCHANGED) {
            const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(message->lParam);
            char cls[16] = {};
            GetClassNameA(message->hwnd, cls, sizeof cls);
            if ((pos->flags & SWP_SHOWWINDOW) && std::strcmp(cls, "#32768") == 0 && shownAt() == 0) {
                shownAt() = now();
                PostMessageA(message->hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
                PostMessageA(message->hwnd, WM_KEYUP, VK_ESCAPE, 0xC0000000);
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HHOOK hook_ = nullptr;
};

// Times of first and repeated calls of two sides of a comparison (say icons on and off).
struct FirstAndRepeated {
    std::vector<double> firstWith, repeatedWith, firstWithout, repeatedWithout;
};

// Each run calls action twice for an instance of each side (with[run % 2], without[run % 2]), interleaved with
// each side first in turn, so that both meet the same state of the machine; the first run warms up and is not
// kept (the shell's first icon lookup in a process builds its icon lists).
inline FirstAndRepeated timeBothSides(ActionTimer& timer, LauvikApi& api, const int32_t (&with)[2],
                                      const int32_t (&without)[2], int runs) {
    FirstAndRepeated t;
    for (int run = 0; run < runs; ++run) {
        const int32_t a = with[run % 2], b = without[run % 2];
        double fw, rw, fo, ro;
        if (run % 2) {
            fw = timer.time(api, a);
            rw = timer.time(api, a);
            fo = timer.time(api, b);
            ro = timer.time(api, b);
        } else {
            fo = timer.time(api, b);
            ro = timer.time(api, b);
            fw = timer.time(api, a);
            rw = timer.time(api, a);
        }
        if (run == 0) continue;
        t.firstWith.push_back(fw);
        t.repeatedWith.push_back(rw);
        t.firstWithout.push_back(fo);
        t.repeatedWithout.push_back(ro);
    }
    return t;
}

} // namespace
