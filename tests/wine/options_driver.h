// Drives the options dialog from inside its own message loop: a thread timer, set before input_configure,
// runs scripted steps against the open dialog, each retried at the next tick until it reports done.
#pragma once

#include "lauvik_api.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace options_driver {

// true: done, go on to the next step; false: try again at the next tick (the dialog may be nullptr).
using Step = std::function<bool(HWND dialog)>;

constexpr int tickMs = 20;
constexpr int maxTries = 400; // about 8 s per step, then the dialog is closed by force

struct Script {
    std::vector<Step> steps;
    size_t next = 0;
    int tries = 0;
    bool inStep = false;
    bool timedOut = false;
};
inline Script script;

inline HWND findOptionsDialog() { return FindWindowA("#32770", "Lauvik Options"); }

inline BOOL CALLBACK cancelOtherDialog(HWND window, LPARAM dialog) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (window != reinterpret_cast<HWND>(dialog) && lstrcmpA(name, "#32770") == 0)
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

inline void closeByForce(HWND dialog) {
    EnumThreadWindows(GetCurrentThreadId(), cancelOtherDialog, reinterpret_cast<LPARAM>(dialog));
    if (dialog) DestroyWindow(dialog);
}

inline VOID CALLBACK scriptTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (script.inStep) return; // a step's own message loop: wait until it has returned
    HWND dialog = findOptionsDialog();
    if (++script.tries > maxTries) {
        if (!script.timedOut)
            ADD_FAILURE() << (script.next < script.steps.size() ? "step " + std::to_string(script.next + 1)
                                                                 : std::string("closing"))
                          << " did not finish in time";
        script.timedOut = true;
        closeByForce(dialog);
        return;
    }
    if (script.next >= script.steps.size()) return; // waiting for the dialog to close
    script.inStep = true;
    bool done = script.steps[script.next](dialog);
    script.inStep = false;
    if (done) {
        ++script.next;
        script.tries = 0;
    }
}

// input_configure for id with the steps run inside; the last step must end the dialog. Returns its result.
inline int32_t configure(LauvikApi& api, int32_t id, std::vector<Step> steps) {
    script = Script{};
    script.steps = std::move(steps);
    UINT_PTR timer = SetTimer(nullptr, 0, tickMs, scriptTimer);
    int32_t result = api.input_configure(id, 0);
    KillTimer(nullptr, timer);
    EXPECT_EQ(script.next, script.steps.size()) << "steps run before the dialog closed";
    EXPECT_FALSE(script.timedOut);
    EXPECT_EQ(findOptionsDialog(), nullptr) << "the dialog is gone when input_configure returns";
    return result;
}

// ---- Small helpers for steps ----

inline std::string textOf(HWND window) {
    int length = GetWindowTextLengthA(window);
    std::vector<char> buffer(static_cast<size_t>(length) + 2, '\0');
    GetWindowTextA(window, buffer.data(), length + 1);
    return buffer.data();
}

inline std::string itemText(HWND dialog, int id) { return textOf(GetDlgItem(dialog, id)); }

inline void setItemText(HWND dialog, int id, const std::string& text) {
    SetWindowTextA(GetDlgItem(dialog, id), text.c_str());
}

inline void click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// A step that presses a button (ending the dialog, for OK and Cancel).
inline Step press(int id) {
    return [id](HWND dialog) {
        if (!dialog) return false;
        click(dialog, id);
        return true;
    };
}

// A step that reads the bottom box and the caption box.
inline Step readBoxes(std::string& menu, std::string& caption) {
    return [&menu, &caption](HWND dialog) {
        if (!dialog) return false;
        menu = itemText(dialog, 1009);
        caption = itemText(dialog, 1011);
        return true;
    };
}

// The pixel length of 1024 dialog units of the dialog along each axis.
inline POINT per1024(HWND dialog) {
    RECT r = {0, 0, 1024, 1024};
    MapDialogRect(dialog, &r);
    return POINT{r.right, r.bottom};
}

inline int toUnits(int pixels, int per) {
    long long scaled = 1024LL * pixels;
    return pixels >= 0 ? int((2 * scaled + per) / (2 * per)) : int(-((-scaled + per - 1) / per));
}

// A control's window rectangle relative to the dialog's client area, in dialog units.
struct UnitRect {
    int x, y, w, h;
    bool operator==(const UnitRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
inline std::ostream& operator<<(std::ostream& os, const UnitRect& r) {
    return os << "(" << r.x << ", " << r.y << ") " << r.w << "x" << r.h;
}

inline UnitRect controlUnits(HWND dialog, int id) {
    RECT r = {};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    POINT corner = {r.left, r.top};
    ScreenToClient(dialog, &corner);
    POINT p = per1024(dialog);
    return UnitRect{toUnits(corner.x, p.x), toUnits(corner.y, p.y), toUnits(r.right - r.left, p.x),
                    toUnits(r.bottom - r.top, p.y)};
}

inline POINT dialogSizeUnits(HWND dialog) {
    RECT r = {};
    GetWindowRect(dialog, &r);
    POINT p = per1024(dialog);
    return POINT{toUnits(r.right - r.left, p.x), toUnits(r.bottom - r.top, p.y)};
}

// ---- The host's side ----

inline LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

inline HWND makeHostWindow() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = hostWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "LauvikOptionsTestHost";
        RegisterClassA(&wc);
        registered = true;
    }
    HWND host = CreateWindowExA(0, "LauvikOptionsTestHost", "host", WS_OVERLAPPEDWINDOW, 100, 80, 400, 300,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(host, SW_SHOWNOACTIVATE);
    return host;
}

// The real library with one host window and n instances; unloaded (and its state with it) at the end.
class OptionsFixture : public ::testing::Test {
protected:
    LauvikApi api;
    HWND host = nullptr;
    std::string dllPath = "Lauvik.dll"; // beside the test program, unless a test puts it elsewhere
    void SetUp() override {
        ASSERT_TRUE(api.load(dllPath.c_str())) << dllPath << " or one of its exports is missing";
        host = makeHostWindow();
        ASSERT_EQ(api.dllstartup(host, 0), 1);
        ASSERT_EQ(api.dllstartup(host, 0), 2);
    }
    void TearDown() override {
        closeByForce(findOptionsDialog());
        api.unload();
        DestroyWindow(host);
    }
};

} // namespace options_driver
