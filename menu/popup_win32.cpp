// The popup menu at the pointer: PopupHost, a zero-size modeless dialog that owns the menu and
// receives the chosen entry's WM_COMMAND, and the launch of the chosen command through the shell.
#include "menu/popup_win32.h"

#include "common/guarded_procedure.h"
#include "menu/command.h"
#include "menu/menu_tree.h"
#include "menu/menu_win32.h"
#include "menu/popup_state_win32.h"
#include "menu/variables_win32.h"
#include "plugin/dialog_template_win32.h"
#include "plugin/module_win32.h"

#include <shellapi.h>

#include <utility>
#include <vector>

namespace lauvik {

namespace {

bool popupHostAlive() {
    const HWND host = popupState().host;
    return host != nullptr && IsWindow(host);
}

void launchCommand(const std::string& command) {
    LaunchParts parts = splitLaunchCommand(command);
    ShellExecuteA(nullptr, "open", parts.file.c_str(), parts.parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

void endPopupWindow(HWND window) {
    PopupState& popup = popupState();
    if (popup.ending) return;
    popup.ending = true;
    DestroyWindow(window);
    popup.ending = false;
}

// The menu of lastBuiltInstance, built from its record as it is now.
void buildShownMenu() {
    PopupState& popup = popupState();
    const InstanceTable& instances = pluginState().instances;
    // The old build's menus go first: a lost window leaves them behind.
    popup.menus = BuiltMenus();
    popup.tree = MenuTree();
    if (!instances.isInstanceId(popup.lastBuiltInstance)) return;
    const InstanceRecord& record = instances.record(popup.lastBuiltInstance);
    popup.tree = buildMenuTree(record.menuText, openFolderTextOf(record));
    popup.builtRevision = record.revision;
    popup.menus = realizeMenuTree(popup.tree, popup.limits);
    if (record.menuIcons) popup.menus.enableIcons(menuIconSize());
}

void trackMenuAt(POINT at) { TrackPopupMenuEx(popupState().menus.root(), 0, at.x, at.y, popupState().host, nullptr); }

void trackMenuAtPointer() {
    POINT at;
    GetCursorPos(&at);
    trackMenuAt(at);
}

void popupHostHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    PopupState& popup = popupState();
    if (popup.closeRequested) {
        endPopupWindow(window);
        return;
    }
    switch (message) {
    case WM_INITDIALOG:
        buildShownMenu();
        trackMenuAtPointer();
        break;
    case WM_COMMAND:
        if (HIWORD(wParam) == 0) {
            // Ids that lead to no line (a dialog's IDCANCEL, say) resolve to nothing.
            const std::string command = resolveCommand(popup.tree, LOWORD(wParam), ProcessEnvironment());
            if (!command.empty()) launchCommand(command);
        }
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) endPopupWindow(window);
        break;
    }
}

constexpr UINT_PTR iconTimer = 1;

BOOL CALLBACK redrawMenuWindow(HWND window, LPARAM) {
    char name[8] = {};
    if (IsWindowVisible(window) && GetClassNameA(window, name, sizeof name) && lstrcmpA(name, "#32768") == 0)
        InvalidateRect(window, nullptr, FALSE);
    return TRUE;
}

// A menu's icons load as it is about to open, and go on in slices while menus are up; the root's during the
// first tracking too, which runs before the handler is attached. True when the message was one of these.
bool handleIconMessage(HWND window, UINT message, WPARAM wParam) {
    PopupState& popup = popupState();
    switch (message) {
    case WM_INITMENUPOPUP:
        popup.menus.showIcons(reinterpret_cast<HMENU>(wParam), popup.tree, popup.iconLookups);
        if (popup.menus.iconsPending()) SetTimer(window, iconTimer, iconSliceEveryMs, nullptr);
        return true;
    case WM_TIMER:
        if (wParam != iconTimer) return false;
        // The menu windows of this thread draw the entries again with the icons found.
        if (popup.menus.goOnWithIcons(popup.iconLookups, iconSliceMs))
            EnumThreadWindows(GetCurrentThreadId(), redrawMenuWindow, 0);
        if (!popup.menus.iconsPending()) KillTimer(window, iconTimer);
        return true;
    case WM_EXITMENULOOP:
        // Between trackings the host's own loop runs: no icon work there.
        KillTimer(window, iconTimer);
        return false;
    default:
        return false;
    }
}

INT_PTR CALLBACK popupHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Nothing may unwind into the dialog manager: an entry that fails simply does nothing.
    return guardedProcedure(
        [&]() -> INT_PTR {
            if (!handleIconMessage(window, message, wParam) && popupState().handlerAttached)
                popupHostHandler(window, message, wParam, lParam);
            return 0;
        },
        []() -> INT_PTR { return 0; });
}

// An empty zero-size dialog with no title, controls or menu.
HWND createPopupHost() {
    const std::vector<WORD> layout =
        emptyDialogTemplate(WS_POPUP | DS_SETFONT | DS_3DLOOK | DS_NOFAILCREATE, 0, 0, 0, 0, 0, "");
    popupState().handlerAttached = false;
    return CreateDialogIndirectParamA(pluginModule(), reinterpret_cast<LPCDLGTEMPLATEA>(layout.data()),
                                      pluginState().hostWindow, popupHostProc, 0);
}

void placeAt(HWND window, POINT at) { SetWindowPos(window, pluginState().hostWindow, at.x, at.y, 0, 0, 0); }

void closePopupHost() {
    PopupState& popup = popupState();
    popup.menus = BuiltMenus();
    popup.closeRequested = true;
    SendMessageA(popup.host, WM_SYSCOMMAND, SC_CLOSE, 0);
    // The window is gone by now; the wait only guards against a window that refuses to go.
    for (int tries = 0; tries < 1000 && IsWindow(popup.host); ++tries) {
    }
    if (IsWindow(popup.host)) endPopupWindow(popup.host);
    popup.closeRequested = false;
}

} // namespace

void showPopupMenu(int32_t id) {
    PopupState& popup = popupState();
    // Another instance, or the same one written to since its menu was built (options dialog, settings load,
    // pastemeter): the shown menu is ended and built anew.
    if (popup.lastBuiltInstance == 0 || popup.lastBuiltInstance != id ||
        pluginState().instances.record(id).revision != popup.builtRevision) {
        popup.lastBuiltInstance = id;
        if (popupHostAlive()) closePopupHost();
        popup.menus = BuiltMenus();
        popup.tree = MenuTree();
    }
    if (popupHostAlive()) {
        POINT at;
        GetCursorPos(&at);
        placeAt(popup.host, at);
        trackMenuAt(at);
        return;
    }
    HWND window = createPopupHost();
    popup.host = window;
    if (!window) return;
    POINT at;
    GetCursorPos(&at);
    placeAt(window, at);
    popupHostHandler(window, WM_INITDIALOG, 0, 0);
    // Tracking ran a nested message loop: the window may have been ended meanwhile.
    if (popup.host != window || !IsWindow(window)) {
        if (IsWindow(window)) endPopupWindow(window);
        return;
    }
    popupHostHandler(window, WM_SIZE, 0, 0);
    popup.handlerAttached = true;
    ShowWindow(window, SW_SHOW);
}

void endPopupHost() {
    PopupState& popup = popupState();
    if (popupHostAlive()) endPopupWindow(popup.host);
    popup.host = nullptr;
}

void releasePopupState() {
    if (popupHostAlive()) endPopupWindow(popupState().host);
    PopupState empty;
    std::swap(popupState(), empty);
}

} // namespace lauvik
