// Context help in an HTML Help text popup (or a popup of our own where HTML Help cannot show one), and the
// shell's folder browser.
#include "options/dialog_win32.h"
#include "options/options_state_win32.h"
#include "common/guarded_procedure.h"
#include "plugin/module_win32.h"

#include <ole2.h>
#include <shlobj.h>

#include <string>

namespace lauvik {

namespace {

// HTML Help's HH_POPUP record, declared here so that its layout does not depend on UNICODE.
struct HelpPopupRecord {
    int32_t cbStruct;
    HINSTANCE hinst;
    UINT idString;
    const char* pszText;
    POINT pt;
    COLORREF clrForeground;
    COLORREF clrBackground;
    RECT rcMargins;
    const char* pszFont;
};
static_assert(sizeof(HelpPopupRecord) == 52, "HH_POPUP is 52 bytes");

constexpr UINT displayTextPopup = 0x000E; // HH_DISPLAY_TEXT_POPUP
constexpr COLORREF popupBackground = RGB(255, 255, 224);
using HtmlHelpProc = HWND(WINAPI*)(HWND, const char*, UINT, DWORD_PTR);

// HTML Help from the system folder only: a bare name would be searched for in the host's folder first, where
// any file of that name would be loaded into the host.
HMODULE loadSystemHtmlHelp() {
    char folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::string path = std::string(folder, length) + "\\hhctrl.ocx";
    return LoadLibraryA(path.c_str());
}

HtmlHelpProc htmlHelp() {
    HMODULE& module = optionsState().help.htmlHelp;
    if (!module) module = loadSystemHtmlHelp();
    if (!module) return nullptr;
    return reinterpret_cast<HtmlHelpProc>(reinterpret_cast<void*>(GetProcAddress(module, "HtmlHelpA")));
}

// ---- Our own popup, for when HTML Help shows nothing ----

const char popupClass[] = "LauvikHelpPopup";
constexpr int marginX = 8, marginY = 6; // the default margins
constexpr int maxTextWidth = 320;

HelpPopupState& popup() { return optionsState().help; }

void closePopup() {
    if (!popup().window || popup().closing) return;
    popup().closing = true;
    DestroyWindow(popup().window);
}

UINT textFormat() { return DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS; }

LRESULT handlePopupMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        const PaintScope paint(window);
        RECT r;
        GetClientRect(window, &r);
        const Brush brush(CreateSolidBrush(popupBackground));
        FillRect(paint.dc(), &r, brush.get());
        const SelectedObject font(paint.dc(), GetStockObject(DEFAULT_GUI_FONT));
        SetTextColor(paint.dc(), RGB(0, 0, 0));
        SetBkMode(paint.dc(), TRANSPARENT);
        InflateRect(&r, -marginX, -marginY);
        DrawTextA(paint.dc(), popup().text.c_str(), -1, &r, textFormat());
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    // Gone at the next click or key, or when something else takes the input.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CANCELMODE: closePopup(); return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != window) closePopup();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) closePopup();
        return 0;
    case WM_NCDESTROY:
        popup().window = nullptr;
        popup().closing = false;
        break;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK popupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return guardedProcedure([&] { return handlePopupMessage(window, message, wParam, lParam); },
                            [&] { return DefWindowProcA(window, message, wParam, lParam); });
}

bool registerPopupClass() {
    bool& registered = popup().classRegistered;
    if (registered) return true;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = popupWindowProc;
    wc.hInstance = pluginModule();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = popupClass;
    registered = RegisterClassA(&wc) != 0;
    return registered;
}

// The text's size in the popup's font, wrapped at maxTextWidth.
SIZE measureText(const std::string& text) {
    const WindowDc screen(nullptr);
    const SelectedObject font(screen.get(), GetStockObject(DEFAULT_GUI_FONT));
    RECT r = {0, 0, maxTextWidth, 0};
    DrawTextA(screen.get(), text.c_str(), -1, &r, textFormat() | DT_CALCRECT);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

void showOwnPopup(const HelpPopupRecord& record) {
    closePopup();
    if (!record.pszText || record.pszText[0] == '\0') return; // the empty text shows nothing
    if (!registerPopupClass()) return;
    popup().text = record.pszText;
    SIZE text = measureText(popup().text);
    RECT frame = {0, 0, text.cx + 2 * marginX, text.cy + 2 * marginY};
    const DWORD style = WS_POPUP | WS_BORDER, exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // Its top centre at the given point, kept on the monitor's working area where that does not move the point.
    int x = record.pt.x - width / 2, y = record.pt.y;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromPoint(record.pt, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        if (x + width > work.right) x = work.right - width;
        if (x < work.left) x = work.left;
        if (y + height > work.bottom) y = work.bottom - height;
        if (y < work.top) y = work.top;
    }
    HWND window = CreateWindowExA(exStyle, popupClass, "", style, x, y, width, height, GetActiveWindow(), nullptr,
                                  pluginModule(), nullptr);
    popup().window = window;
    if (!window) return;
    ShowWindow(window, SW_SHOW);
    SetFocus(window);
    SetCapture(window);
    UpdateWindow(window);
}

} // namespace

void showHelpPopup(const char* text) {
    POINT cursor = {};
    GetCursorPos(&cursor);
    HWND under = WindowFromPoint(cursor);

    HelpPopupRecord record = {};
    record.cbStruct = sizeof record;
    record.hinst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(under, GWLP_HINSTANCE));
    record.idString = 0;
    record.pszText = text;
    record.pt = POINT{cursor.x + 25, cursor.y + 25};
    record.clrForeground = RGB(0, 0, 0);
    record.clrBackground = popupBackground;
    record.rcMargins = RECT{-1, -1, -1, -1};
    record.pszFont = nullptr;

    HWND shown = nullptr;
    if (HtmlHelpProc show = htmlHelp())
        shown = show(under, nullptr, displayTextPopup, reinterpret_cast<DWORD_PTR>(&record));
    // Wine's HTML Help (and a system without it) shows nothing: put up the same text ourselves.
    if (!shown) showOwnPopup(record);
}

void releaseHelpPopup() {
    HelpPopupState& state = popup();
    if (state.window) {
        state.closing = true;
        DestroyWindow(state.window);
    }
    state.window = nullptr;
    state.closing = false;
    state.text.clear();
    if (state.classRegistered) UnregisterClassA(popupClass, pluginModule());
    state.classRegistered = false;
}

// ---- Folder browser ----

int CALLBACK browseCallback(HWND window, UINT message, LPARAM, LPARAM lpData) {
    return guardedProcedure(
        [&] {
            if (message == BFFM_INITIALIZED) SendMessageA(window, BFFM_SETSELECTIONA, TRUE, lpData);
            return 0;
        },
        [] { return 0; });
}

std::string browseForFolder(HWND owner, const char* title, const char* startFolder, int32_t includeFiles) {
    BROWSEINFOA info = {};
    info.hwndOwner = owner;
    info.pidlRoot = nullptr;
    info.pszDisplayName = nullptr;
    info.lpszTitle = title;
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX | BIF_BROWSEINCLUDEURLS | BIF_NONEWFOLDERBUTTON |
                   BIF_NOTRANSLATETARGETS | BIF_SHAREABLE;
    if (includeFiles != 0) info.ulFlags |= BIF_BROWSEINCLUDEFILES;
    info.lpfn = browseCallback;
    info.lParam = reinterpret_cast<LPARAM>(startFolder);
    info.iImage = 0;

    // The new-style browser needs OLE on this thread; every successful OleInitialize is balanced.
    const HRESULT ole = OleInitialize(nullptr);
    std::string result;
    if (LPITEMIDLIST list = SHBrowseForFolderA(&info)) {
        char path[MAX_PATH] = {};
        if (SHGetPathFromIDListA(list, path)) {
            path[MAX_PATH - 1] = '\0';
            result = path;
        }
        CoTaskMemFree(list);
    }
    if (SUCCEEDED(ole)) OleUninitialize();
    return result;
}

} // namespace lauvik
