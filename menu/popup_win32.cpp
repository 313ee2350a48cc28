// The popup menu at the pointer: PopupHost, a zero-size modeless dialog that owns the menu and
// receives the chosen entry's WM_COMMAND, and the launch of the chosen command through the shell.
#include "menu/popup_win32.h"

#include "common/guarded_procedure.h"
#include "common/win32/dialog_template.h"
#include "menu/command.h"
#include "menu/launch_platform_win32.h"
#include "menu/variables_win32.h"
#include "records/module_win32.h"

#include <shellapi.h>

#include <string>
#include <vector>

namespace lauvik {

namespace {

void launchCommand(const std::string& command) {
    const LaunchParts parts = splitLaunchCommand(command, Win32LaunchPlatform());
    const char* folder = parts.workingFolder.empty() ? nullptr : parts.workingFolder.c_str();
    ShellExecuteA(nullptr, "open", parts.file.c_str(), parts.parameters.c_str(), folder, SW_SHOWNORMAL);
}

INT_PTR CALLBACK popupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Nothing may unwind into the dialog manager: an entry that fails simply does nothing.
    return guardedProcedure(
        [&]() -> INT_PTR {
            if (message == WM_INITDIALOG) {
                SetWindowLongPtrA(window, DWLP_USER, lParam);
                return 0;
            }
            if (auto* popup = reinterpret_cast<PopupMenu*>(GetWindowLongPtrA(window, DWLP_USER)))
                popup->handleMessage(window, message, wParam, lParam);
            return 0;
        },
        []() -> INT_PTR { return 0; });
}

constexpr UINT_PTR iconTimer = 1;

BOOL CALLBACK redrawMenuWindow(HWND window, LPARAM) {
    char name[8] = {};
    if (IsWindowVisible(window) && GetClassNameA(window, name, sizeof name) && lstrcmpA(name, "#32768") == 0)
        InvalidateRect(window, nullptr, FALSE);
    return TRUE;
}

POINT pointer() {
    POINT at = {0, 0};
    GetCursorPos(&at);
    return at;
}

} // namespace

PopupMenu::~PopupMenu() {
    // A live folder's reading thread may hold the library past the host's FreeLibrary and unload it as it
    // ends, on its own thread, where the window cannot be destroyed: the window is cut loose from this
    // library's code instead, and goes with its owner.
    if (windowAlive() && GetWindowThreadProcessId(window_, nullptr) != GetCurrentThreadId()) {
        SetWindowLongPtrW(window_, DWLP_DLGPROC, 0);
        SetWindowLongPtrW(window_, DWLP_USER, 0);
        window_ = nullptr;
    }
    if (windowAlive()) endWindow(window_);
    window_ = nullptr;
}

bool PopupMenu::windowAlive() const { return window_ != nullptr && IsWindow(window_); }

void PopupMenu::endWindow(HWND window) {
    if (ending_) return;
    ending_ = true;
    DestroyWindow(window);
    ending_ = false;
}

void PopupMenu::buildFrom(const InstanceRecord& record) {
    // The old build's menus go first: a lost window leaves them behind.
    live_ = LiveMenus();
    menus_ = BuiltMenus();
    tree_ = buildMenuTree(record.menuText, openFolderTextOf(record));
    built_.revision = record.revision;
    menus_ = realizeMenuTree(tree_);
    live_ = LiveMenus(tree_.menuLines.size() - 1, openFolderTextOf(record));
    if (record.menuIcons) menus_.enableIcons(menuIconSize());
}

void PopupMenu::trackAt(POINT at) { TrackPopupMenuEx(menus_.root(), 0, at.x, at.y, window_, nullptr); }

// A menu's icons load as it is about to open, and go on in slices while menus are up; the root's during the
// first tracking too. True when the message was one of these.
bool PopupMenu::handleIconMessage(HWND window, UINT message, WPARAM wParam) {
    switch (message) {
    case WM_INITMENUPOPUP:
        // A live folder is read now; then the menu's icons, the contents' among them.
        live_.open(reinterpret_cast<HMENU>(wParam), tree_, menus_, listings_, MenuLimits());
        menus_.showIcons(reinterpret_cast<HMENU>(wParam), tree_, iconLookups_, &live_);
        if (menus_.iconsPending()) SetTimer(window, iconTimer, iconFirstSliceAfterMs, nullptr);
        return true;
    case WM_TIMER:
        if (wParam != iconTimer) return false;
        // The menu windows of this thread draw the entries again with the icons found.
        if (menus_.goOnWithIcons(iconLookups_, iconSliceMs, &live_))
            EnumThreadWindows(GetCurrentThreadId(), redrawMenuWindow, 0);
        if (menus_.iconsPending())
            SetTimer(window, iconTimer, iconSliceEveryMs, nullptr); // the same timer, at the slices' pace
        else
            KillTimer(window, iconTimer);
        return true;
    case WM_EXITMENULOOP:
        // Between trackings the host's own loop runs: no icon work there.
        KillTimer(window, iconTimer);
        return false;
    default:
        return false;
    }
}

void PopupMenu::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM) {
    if (handleIconMessage(window, message, wParam)) return;
    // Everything else only once the first tracking is over and the window is shown.
    if (!attached_) return;
    if (closeRequested_) {
        endWindow(window);
        return;
    }
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == 0 && !live_.launch(LOWORD(wParam))) {
            // Ids that lead to no line (a dialog's IDCANCEL, say) resolve to nothing.
            const std::string command = resolveCommand(tree_, LOWORD(wParam), ProcessEnvironment());
            if (!command.empty()) launchCommand(command);
        }
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) endWindow(window);
        break;
    }
}

// An empty zero-size dialog with no title, controls or menu, owned by the host's window.
HWND PopupMenu::createWindow(HWND owner) {
    const std::vector<WORD> layout =
        emptyDialogTemplate(WS_POPUP | DS_SETFONT | DS_3DLOOK | DS_NOFAILCREATE, 0, 0, 0, 0, 0, "");
    attached_ = false;
    return CreateDialogIndirectParamA(pluginModule(), reinterpret_cast<LPCDLGTEMPLATEA>(layout.data()), owner,
                                      popupWindowProc, reinterpret_cast<LPARAM>(this));
}

void PopupMenu::closeWindow() {
    live_ = LiveMenus();
    menus_ = BuiltMenus();
    closeRequested_ = true;
    SendMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
    // The window has ended itself by now, unless its procedure never saw the message.
    if (IsWindow(window_)) endWindow(window_);
    closeRequested_ = false;
}

void PopupMenu::show(int32_t id, const InstanceRecord& record, HWND owner) {
    if (!menuIsCurrent(built_, id, record.revision)) {
        built_ = MenuSource{id, record.revision};
        if (windowAlive()) closeWindow();
        live_ = LiveMenus();
        menus_ = BuiltMenus();
        tree_ = MenuTree();
    }
    // The pointer is read once: the window and the menu show at the same point.
    const POINT at = pointer();
    if (windowAlive()) {
        SetWindowPos(window_, owner, at.x, at.y, 0, 0, 0);
        trackAt(at);
        return;
    }
    HWND window = createWindow(owner);
    window_ = window;
    if (!window) return;
    SetWindowPos(window, owner, at.x, at.y, 0, 0, 0);
    buildFrom(record);
    trackAt(at);
    // Tracking ran a nested message loop: the window may have been ended meanwhile.
    if (window_ != window || !IsWindow(window)) {
        if (IsWindow(window)) endWindow(window);
        return;
    }
    attached_ = true;
    ShowWindow(window, SW_SHOW);
}

void PopupMenu::end() {
    if (windowAlive()) endWindow(window_);
    window_ = nullptr;
}

} // namespace lauvik
