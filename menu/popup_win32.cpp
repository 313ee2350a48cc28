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
    popup.live = LiveMenus();
    popup.menus = BuiltMenus();
    popup.tree = MenuTree();
    if (!instances.isInstanceId(popup.lastBuiltInstance)) return;
    const InstanceRecord& record = instances.record(popup.lastBuiltInstance);
    popup.tree = buildMenuTree(record.menuText, openFolderTextOf(record));
    popup.builtRevision = record.revision;
    popup.menus = realizeMenuTree(popup.tree, popup.limits);
    popup.live = LiveMenus(popup.tree.menuLines.size() - 1, openFolderTextOf(record));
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
        if (HIWORD(wParam) == 0 && !popup.live.launch(LOWORD(wParam))) {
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

INT_PTR CALLBACK popupHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Nothing may unwind into the dialog manager: an entry that fails simply does nothing.
    return guardedProcedure(
        [&]() -> INT_PTR {
            // A menu's icons load as it is about to open, the root's during the first tracking too, which runs
            // before the handler is attached.
            if (message == WM_INITMENUPOPUP) {
                PopupState& popup = popupState();
                const HMENU menu = reinterpret_cast<HMENU>(wParam);
                popup.menus.showIcons(menu, popup.tree);
                // A live folder is read now, after the icons of its written entries.
                popup.live.open(menu, popup.tree, popup.menus, popup.listings, popup.limits);
            }
            else if (popupState().handlerAttached)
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
    popup.live = LiveMenus();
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
        popup.live = LiveMenus();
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
    const HWND host = popupState().host;
    // A live folder's reading thread may hold the library past the host's FreeLibrary and unload it as it
    // ends, on its own thread, where the window cannot be destroyed: the window is cut loose from this
    // library's code instead, and goes with its owner.
    if (popupHostAlive() && GetWindowThreadProcessId(host, nullptr) != GetCurrentThreadId()) {
        SetWindowLongPtrW(host, DWLP_DLGPROC, 0);
        popupState().host = nullptr;
    }
    if (popupHostAlive()) endPopupWindow(popupState().host);
    PopupState empty;
    std::swap(popupState(), empty);
}

} // namespace lauvik
