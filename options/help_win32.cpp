// Context help in an HTML Help text popup (or a popup of our own where HTML Help cannot show one), and the
// shell's folder browser.
#include "options/help_win32.h"

#include "common/guarded_procedure.h"
#include "common/win32/system.h"
#include "records/module_win32.h"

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
constexpr UINT closeAll = 0x0012;         // HH_CLOSE_ALL
constexpr COLORREF popupBackground = RGB(255, 255, 224);
using HtmlHelpProc = HWND(WINAPI*)(HWND, const char*, UINT, DWORD_PTR);

// HTML Help from the system folder only: a bare name would be searched for in the host's folder first, where
// any file of that name would be loaded into the host.
HMODULE loadSystemHtmlHelp() {
    const std::string folder = systemFolder();
    if (folder.empty()) return nullptr;
    return LoadLibraryA((folder + "\\hhctrl.ocx").c_str());
}

// ---- Our own popup, for when HTML Help shows nothing ----

const char popupClass[] = "LauvikHelpPopup";
constexpr int marginX = 8, marginY = 6; // the default margins
constexpr int maxTextWidth = 320;

UINT textFormat() { return DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS; }

LRESULT CALLBACK popupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return guardedProcedure(
        [&] {
            if (message == WM_NCCREATE) {
                const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
                SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            }
            if (auto* help = reinterpret_cast<HelpPopup*>(GetWindowLongPtrA(window, GWLP_USERDATA)))
                return help->handleMessage(window, message, wParam, lParam);
            return DefWindowProcA(window, message, wParam, lParam);
        },
        [&] { return DefWindowProcA(window, message, wParam, lParam); });
}

// The text's size in the popup's font, wrapped at maxTextWidth.
SIZE measureText(const std::string& text) {
    const WindowDc screen(nullptr);
    const SelectedObject font(screen.get(), GetStockObject(DEFAULT_GUI_FONT));
    RECT r = {0, 0, maxTextWidth, 0};
    DrawTextA(screen.get(), text.c_str(), -1, &r, textFormat() | DT_CALCRECT);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

} // namespace

HelpPopup::~HelpPopup() {
    if (window_) {
        closing_ = true;
        DestroyWindow(window_);
    }
    window_ = nullptr;
    if (classRegistered_) UnregisterClassA(popupClass, pluginModule());
    // HTML Help's own popups go before its library does.
    if (htmlHelp_) {
        if (auto htmlHelpA = reinterpret_cast<HtmlHelpProc>(
                reinterpret_cast<void*>(GetProcAddress(htmlHelp_.get(), "HtmlHelpA"))))
            htmlHelpA(nullptr, nullptr, closeAll, 0);
    }
}

void HelpPopup::closeOwnPopup() {
    if (!window_ || closing_) return;
    closing_ = true;
    DestroyWindow(window_);
}

LRESULT HelpPopup::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
        DrawTextA(paint.dc(), text_.c_str(), -1, &r, textFormat());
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
    case WM_CANCELMODE: closeOwnPopup(); return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != window) closeOwnPopup();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) closeOwnPopup();
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        if (window == window_) {
            window_ = nullptr;
            closing_ = false;
        }
        break;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool HelpPopup::registerClass() {
    if (classRegistered_) return true;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = popupWindowProc;
    wc.hInstance = pluginModule();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = popupClass;
    classRegistered_ = RegisterClassA(&wc) != 0;
    return classRegistered_;
}

void HelpPopup::showOwnPopup(const char* text, POINT at) {
    closeOwnPopup();
    if (!text || text[0] == '\0') return; // the empty text shows nothing
    if (!registerClass()) return;
    text_ = text;
    SIZE size = measureText(text_);
    RECT frame = {0, 0, size.cx + 2 * marginX, size.cy + 2 * marginY};
    const DWORD style = WS_POPUP | WS_BORDER, exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // Its top centre at the given point, kept on the monitor's working area where that does not move the point.
    int x = at.x - width / 2, y = at.y;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        if (x + width > work.right) x = work.right - width;
        if (x < work.left) x = work.left;
        if (y + height > work.bottom) y = work.bottom - height;
        if (y < work.top) y = work.top;
    }
    HWND window = CreateWindowExA(exStyle, popupClass, "", style, x, y, width, height, GetActiveWindow(), nullptr,
                                  pluginModule(), this);
    window_ = window;
    if (!window) return;
    ShowWindow(window, SW_SHOW);
    SetFocus(window);
    SetCapture(window);
    UpdateWindow(window);
}

void HelpPopup::show(const char* text) {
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

    if (!htmlHelpTried_) {
        htmlHelpTried_ = true;
        htmlHelp_.reset(loadSystemHtmlHelp());
    }
    HWND shown = nullptr;
    if (htmlHelp_) {
        if (auto htmlHelpA = reinterpret_cast<HtmlHelpProc>(
                reinterpret_cast<void*>(GetProcAddress(htmlHelp_.get(), "HtmlHelpA"))))
            shown = htmlHelpA(under, nullptr, displayTextPopup, reinterpret_cast<DWORD_PTR>(&record));
    }
    // Wine's HTML Help (and a system without it) shows nothing: put up the same text ourselves.
    if (!shown) showOwnPopup(text, record.pt);
}

// ---- Folder browser ----

namespace {

int CALLBACK browseCallback(HWND window, UINT message, LPARAM, LPARAM lpData) {
    return guardedProcedure(
        [&] {
            if (message == BFFM_INITIALIZED) SendMessageA(window, BFFM_SETSELECTIONA, TRUE, lpData);
            return 0;
        },
        [] { return 0; });
}

} // namespace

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

    // The new-style browser needs OLE on this thread.
    const OleApartment ole;
    std::string result;
    if (LPITEMIDLIST list = SHBrowseForFolderA(&info)) {
        char path[MAX_PATH] = {};
        if (SHGetPathFromIDListA(list, path)) {
            path[MAX_PATH - 1] = '\0';
            result = path;
        }
        CoTaskMemFree(list);
    }
    return result;
}

} // namespace lauvik
