// Under Wine: what each way of drawing a menu entry's icon costs when a menu of 2000 entries first shows, and
// what address space each icon bitmap takes: the facts behind the popup menu's choice of 32-bit premultiplied
// bitmaps set as hbmpItem, one per distinct image.
#include "bench/timing_win32.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each timed menu gets this many entries, so any per-entry icon cost shows up clearly against the
// menu with no icons.
constexpr int entries = 2000;
constexpr int side = 16;

// Time noted by the hook when a menu window first shows; 0 means not yet shown in this call, and
// showOnce resets it before each menu.
double shownAt = 0;

// Runs for messages sent to this thread's windows; it reacts only to a window of the popup-menu
// class "#32768" being shown, and only the first time after each reset.
LRESULT CALLBACK watch(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_WINDOWPOSCHANGED) {
        const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(message->lParam);
        char cls[16] = {};
        GetClassNameA(message->hwnd, cls, sizeof cls);
        if ((pos->flags & SWP_SHOWWINDOW) && std::strcmp(cls, "#32768") == 0 && shownAt == 0) {
            // Posting Escape down and up makes the menu's modal loop close the menu, so
            // TrackPopupMenuEx returns without user input; the key-up lParam sets the
            // previous-state and transition bits.
            shownAt = now();
            PostMessageA(message->hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageA(message->hwnd, WM_KEYUP, VK_ESCAPE, 0xC0000000);
        }
    }
    // Passes every message on, including those it acted on, so other hooks still see them.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Shared by ownerProc and onMenuColour, which both draw it at 16x16; main loads it before either
// runs.
HICON icon = nullptr;

// Serves entries whose bitmap is HBMMENU_CALLBACK: the menu asks this owner for the image size and
// then has it draw the icon at the top-left of the item rectangle.
LRESULT CALLBACK ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MEASUREITEM) {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        m->itemWidth = side;
        m->itemHeight = side;
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        DrawIconEx(d->hDC, d->rcItem.left, d->rcItem.top, icon, side, side, 0, nullptr, DI_NORMAL);
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Top-down 32-bit DIB, since the negative height starts with the top row; bytes are blue, green,
// red and alpha, and no colour byte exceeds alpha, as premultiplied alpha requires.
HBITMAP premultiplied() {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = side;
    info.bmiHeader.biHeight = -side;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bits) {
        auto* p = static_cast<unsigned char*>(bits);
        for (int i = 0; i < side * side; ++i) {
            // Columns 3 to 12 of each row are opaque. For example, pixel 19 is column 3, so its
            // bytes are 127, 127, 255, 255, while pixel 16 is column 0 and stays all zero.
            const unsigned char a = (i % side > 2 && i % side < 13) ? 255 : 0;
            p[i * 4] = p[i * 4 + 1] = a / 2;
            p[i * 4 + 2] = a;
            p[i * 4 + 3] = a;
        }
    }
    return b;
}

// An opaque bitmap with the icon drawn on the menu's colour: clean on Wine, but a box of that colour around
// the icon on a highlighted or themed entry.
HBITMAP onMenuColour() {
    HDC screen = GetDC(nullptr);
    HBITMAP b = CreateCompatibleBitmap(screen, side, side);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, b);
    RECT r = {0, 0, side, side};
    FillRect(dc, &r, GetSysColorBrush(COLOR_MENU));
    DrawIconEx(dc, 0, 0, icon, side, side, 0, nullptr, DI_NORMAL);
    // The old bitmap goes back into the DC before DeleteDC, so the new bitmap is free to be used
    // by the menu.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return b;
}

// Milliseconds from building the menu until its window shows, the bitmaps made beforehand.
double showOnce(HWND owner, const std::vector<HBITMAP>& bitmaps) {
    // Builds a fresh menu for every show, so each timing covers a menu's first display.
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < entries; ++i) {
        const std::string caption = "Program " + std::to_string(i);
        MENUITEMINFOA item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_ID | MIIM_STRING | (bitmaps.empty() ? 0 : MIIM_BITMAP);
        item.wID = UINT(100 + i);
        item.dwTypeData = const_cast<char*>(caption.c_str());
        // Entries take bitmaps in turn; with 96 bitmaps, entry 100 gets bitmaps[4].
        if (!bitmaps.empty()) item.hbmpItem = bitmaps[size_t(i) % bitmaps.size()];
        InsertMenuItemA(menu, UINT(i), TRUE, &item);
    }
    shownAt = 0;
    const double start = now();
    // Blocks in the menu loop until the hook's Escape closes it; if the window never shows,
    // shownAt stays 0 and the result is -1.
    TrackPopupMenuEx(menu, 0, 100, 40, owner, nullptr);
    const double ms = shownAt > 0 ? (shownAt - start) * 1000 : -1;
    DestroyMenu(menu);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    return ms;
}

} // namespace

int main() {
    icon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ownerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "LauvikIconDrawingBench";
    RegisterClassA(&wc);
    HWND owner = CreateWindowExA(0, wc.lpszClassName, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 50,
                                 nullptr, nullptr, wc.hInstance, nullptr);
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, watch, nullptr, GetCurrentThreadId());

    std::vector<HBITMAP> one = {premultiplied()};
    std::vector<HBITMAP> many;
    const double before = heldAddressSpace();
    for (int i = 0; i < 96; ++i) many.push_back(premultiplied());
    // Growth in held bytes over 96 bitmaps, divided into a per-bitmap figure in KB.
    const double perDib = (heldAddressSpace() - before) / 96 / 1024;
    std::vector<HBITMAP> opaque;
    const double beforeOpaque = heldAddressSpace();
    for (int i = 0; i < 96; ++i) opaque.push_back(onMenuColour());
    const double perOpaque = (heldAddressSpace() - beforeOpaque) / 96 / 1024;
    // HBMMENU_CALLBACK makes every entry go through ownerProc for its size and drawing.
    const std::vector<HBITMAP> callback = {HBMMENU_CALLBACK};

    struct Way {
        const char* name;
        const std::vector<HBITMAP>* bitmaps;
    };
    const std::vector<HBITMAP> none;
    const Way ways[] = {{"none", &none},
                        {"32-bit premultiplied hbmpItem, one bitmap", &one},
                        {"32-bit premultiplied hbmpItem, 96 bitmaps", &many},
                        {"opaque bitmap on the menu colour, 96 bitmaps", &opaque},
                        {"HBMMENU_CALLBACK drawn at WM_DRAWITEM", &callback}};
    std::vector<std::vector<double>> times(sizeof ways / sizeof ways[0]);
    // Eleven runs with the first dropped as warm-up leaves ten samples per way; k rotates, so in
    // run 1 the second way is timed first.
    for (int run = 0; run < 11; ++run)
        for (size_t w = 0; w < times.size(); ++w) {
            // Each way goes first in turn.
            const size_t k = (w + size_t(run)) % times.size();
            const double ms = showOnce(owner, *ways[k].bitmaps);
            if (run > 0) times[k].push_back(ms);
        }
    // Every other way is reported as a ratio to the median of showing the menu without icons.
    const double base = median(times[0]);
    for (size_t w = 1; w < times.size(); ++w)
        std::printf("BENCH|icon drawing: first show of %d entries, %s vs none|%.2fx (%.1f ms vs %.1f ms)|info|-\n",
                    entries, ways[w].name, median(times[w]) / base, median(times[w]), base);
    std::printf("BENCH|icon drawing: address space per 16x16 bitmap, 32-bit DIB section vs opaque|%.0f KB vs %.0f "
                "KB|info|-\n",
                perDib, perOpaque);
    UnhookWindowsHookEx(hook);
    DestroyWindow(owner);
    return 0;
}
