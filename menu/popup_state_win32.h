// The popup part's one state: the PopupHost window, the tree and menus it shows, and what they were built from.
#pragma once

#include "menu/live_listing_win32.h"
#include "menu/live_menu_win32.h"
#include "menu/menu_tree.h"
#include "menu/menu_win32.h"

#include <windows.h>

#include <cstdint>

namespace lauvik {

struct PopupState {
    HWND host = nullptr;            // the current PopupHost; every use first asks IsWindow
    int32_t lastBuiltInstance = 0;  // the instance whose menu is built; 0: none yet
    uint64_t builtRevision = 0;     // that instance's record revision when its menu was built
    bool closeRequested = false;    // set only while closePopupHost runs
    bool ending = false;            // the window is being destroyed; no second end
    bool handlerAttached = false;   // messages reach the handler only after the first show
    MenuTree tree;                  // the built tree of lastBuiltInstance
    BuiltMenus menus;               // its popup menus
    MenuLimits limits;              // how much of a tree one build realises
    LiveMenus live;                 // the build's live folder submenus and their entries' ids
    FolderListings listings;        // folder readings, kept across builds: a slow one shows at a later opening
};

// The one state of the popup part while the library is loaded.
PopupState& popupState();

} // namespace lauvik
