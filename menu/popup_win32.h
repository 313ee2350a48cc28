// The popup menu of an instance at the mouse pointer, and the launch of the chosen entry.
#pragma once

#include "menu/icons_win32.h"
#include "menu/live_listing_win32.h"
#include "menu/live_menu_win32.h"
#include "menu/menu_source.h"
#include "menu/menu_tree.h"
#include "menu/menu_win32.h"
#include "records/instance_table.h"

#include <windows.h>

#include <cstdint>

namespace lauvik {

// The popup part: the PopupHost window (a zero-size modeless dialog that owns the popup menu and receives the
// chosen entry's WM_COMMAND), the tree and menus it shows, and what they were built from. Lives from load
// to unload; ending it ends the window before the menus.
class PopupMenu {
public:
    PopupMenu() = default;
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // The body of action: shows the menu of instance `id`, whose record is `record`, at the pointer, with
    // `owner` (the host's window) owning the popup window; returns once the menu is dismissed.
    void show(int32_t id, const InstanceRecord& record, HWND owner);
    // dllshutdown: the popup window goes, its handle is forgotten.
    void end();

    // The popup window's messages, once it is made (its procedure finds this object in its window data).
    void handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool handleIconMessage(HWND window, UINT message, WPARAM wParam);
    bool windowAlive() const;
    HWND createWindow(HWND owner);
    void buildFrom(const InstanceRecord& record);
    void trackAt(POINT at);
    void endWindow(HWND window);
    void closeWindow();

    HWND window_ = nullptr;       // the current popup window; every use first asks IsWindow
    MenuSource built_;            // what the shown tree and menus were built from
    bool closeRequested_ = false; // set only while closeWindow runs
    bool ending_ = false;         // the window is being destroyed; no second end
    bool attached_ = false;       // chosen entries reach the handler only after the first show
    MenuTree tree_;               // the built tree of built_.instance
    BuiltMenus menus_;            // its popup menus
    LiveMenus live_;              // the build's live folder submenus and their entries' ids (go before menus_)
    IconLookups iconLookups_;     // what the shell said about icons, kept across builds
    FolderListings listings_;     // folder readings, kept across builds: a slow one shows at a later opening
};

} // namespace lauvik
