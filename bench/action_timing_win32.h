// The real action export timed until its menu window shows, for the benchmarks that run under Wine.
#pragma once

#include "bench/timing_win32.h"
#include "lauvik_api.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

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

} // namespace
