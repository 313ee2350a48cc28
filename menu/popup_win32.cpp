// The popup menu at the pointer: PopupHost, a zero-size modeless dialog that owns the menu and
// receives the chosen entry's WM_COMMAND, and the launch of the chosen command through the shell.
#include "menu/popup_win32.h"

#include "menu/command.h"
#include "menu/menu_tree.h"
#include "menu/menu_win32.h"
#include "plugin/dialog_template_win32.h"
#include "plugin/module_win32.h"

#include <shellapi.h>

#include <vector>

namespace lauvik {

int32_t lastBuiltInstance = 0;
static HWND popupHost = nullptr;
static int32_t closeRequested = 0;
static bool popupEnding = false;     // the window is being destroyed; no second end
static bool handlerAttached = false; // messages reach popupHostHandler only after its first show

static bool popupHostAlive() { return popupHost != nullptr && IsWindow(popupHost); }

static void launchCommand(const std::string& command) {
    LaunchParts parts = splitLaunchCommand(command);
    ShellExecuteA(nullptr, "open", parts.file.c_str(), parts.parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

static void endPopupWindow(HWND window) {
    if (popupEnding) return;
    popupEnding = true;
    DestroyWindow(window);
    popupEnding = false;
}

static void trackMenuAtPointer() {
    POINT at;
    GetCursorPos(&at);
    TrackPopupMenuEx(submenuHandles[0], 0, at.x, at.y, popupHost, nullptr);
}

static INT_PTR popupHostHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    if (closeRequested) {
        endPopupWindow(window);
        return 0;
    }
    switch (message) {
    case WM_INITDIALOG:
        // A window lost since the last build leaves its menus behind: free them before building anew.
        destroyMenuTree();
        resetMenuTables();
        buildMenuTree(pluginState().instances.isInstanceId(lastBuiltInstance) ? openFolderTextOf(pluginState().instances.record(lastBuiltInstance))
                                                      : std::string());
        realizeMenuTree();
        trackMenuAtPointer();
        break;
    case WM_COMMAND:
        if (HIWORD(wParam) == 0) {
            // Ids that lead to no line (a dialog's IDCANCEL, say) resolve to nothing.
            std::string command = resolveCommand(LOWORD(wParam));
            if (!command.empty()) launchCommand(command);
        }
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) endPopupWindow(window);
        break;
    }
    return 0;
}

static INT_PTR CALLBACK popupHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!handlerAttached) return 0;
    return popupHostHandler(window, message, wParam, lParam);
}

// An empty zero-size dialog with no title, controls or menu.
static HWND createPopupHost() {
    const std::vector<WORD> layout =
        emptyDialogTemplate(WS_POPUP | DS_SETFONT | DS_3DLOOK | DS_NOFAILCREATE, 0, 0, 0, 0, 0, "");
    handlerAttached = false;
    return CreateDialogIndirectParamA(pluginModule(), reinterpret_cast<LPCDLGTEMPLATEA>(layout.data()), pluginState().hostWindow,
                                      popupHostProc, 0);
}

static void placeAtPointer(HWND window) {
    POINT at;
    GetCursorPos(&at);
    SetWindowPos(window, pluginState().hostWindow, at.x, at.y, 0, 0, 0);
}

static void closePopupHost() {
    destroyMenuTree();
    closeRequested = 1;
    SendMessageA(popupHost, WM_SYSCOMMAND, SC_CLOSE, 0);
    // The window is gone by now; the wait only guards against a window that refuses to go.
    for (int tries = 0; tries < 1000 && IsWindow(popupHost); ++tries) {
    }
    if (IsWindow(popupHost)) endPopupWindow(popupHost);
    closeRequested = 0;
}

void showPopupMenu(int32_t id) {
    if (lastBuiltInstance == 0 || lastBuiltInstance != id) {
        lastBuiltInstance = id;
        if (popupHostAlive()) closePopupHost();
        splitMenuText(pluginState().instances.record(id).menuText);
        destroyMenuTree();
        resetMenuTables();
    }
    if (popupHostAlive()) {
        placeAtPointer(popupHost);
        trackMenuAtPointer();
        return;
    }
    HWND window = createPopupHost();
    popupHost = window;
    if (!window) return;
    placeAtPointer(window);
    popupHostHandler(window, WM_INITDIALOG, 0, 0);
    // Tracking ran a nested message loop: the window may have been ended meanwhile.
    if (popupHost != window || !IsWindow(window)) {
        if (IsWindow(window)) endPopupWindow(window);
        return;
    }
    popupHostHandler(window, WM_SIZE, 0, 0);
    handlerAttached = true;
    ShowWindow(window, SW_SHOW);
}

void endPopupHost() {
    if (popupHostAlive()) endPopupWindow(popupHost);
    popupHost = nullptr;
}

void releasePopupState() {
    if (popupHostAlive()) endPopupWindow(popupHost);
    popupHost = nullptr;
    destroyMenuTree();
    lastBuiltInstance = 0;
    closeRequested = 0;
}

} // namespace lauvik
