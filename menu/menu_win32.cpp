// Turns the built menu tree into popup menus with CreatePopupMenu and InsertMenuItemA.
#include "menu/menu_win32.h"

#include "menu/menu_tree.h"

#include <cstddef>

namespace lauvik {

std::vector<HMENU> submenuHandles(1);

// Menus that no entry opens: they are not destroyed with the root, so they are kept here.
static std::vector<HMENU> detachedMenus;

// The item record as the plug-in has always passed it: 44 bytes, without hbmpItem.
static const UINT itemInfoSize = offsetof(MENUITEMINFOA, hbmpItem);

void realizeMenuTree() {
    const size_t count = menuEntries.size();
    submenuHandles.assign(count, nullptr);
    std::vector<bool> opened(count, false);
    for (size_t k = 0; k < count; ++k) submenuHandles[k] = CreatePopupMenu();

    MENUITEMINFOA info = {};
    info.cbSize = itemInfoSize;
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_TYPE | MIIM_DATA;
    for (size_t k = 0; k < count; ++k) {
        HMENU menu = submenuHandles[k];
        UINT position = 0;
        for (const MenuEntry& entry : menuEntries[k]) {
            info.fState = 0;
            info.wID = 0;
            info.hSubMenu = nullptr;
            info.fType = MFT_STRING;
            switch (entry.kind) {
            case EntryKind::Separator:
                info.fType = MFT_SEPARATOR;
                break;
            case EntryKind::Command:
                info.wID = UINT(entry.commandId);
                if (entry.commandId == 0) info.fState = MFS_GRAYED; // its id would not survive WM_COMMAND
                break;
            case EntryKind::Submenu:
                info.hSubMenu = submenuHandles[size_t(entry.submenu)];
                opened[size_t(entry.submenu)] = true;
                break;
            }
            info.dwTypeData = const_cast<char*>(entry.caption.c_str());
            info.cch = UINT(entry.caption.size());
            InsertMenuItemA(menu, position++, TRUE, &info);
        }
    }
    for (size_t k = 1; k < count; ++k)
        if (!opened[k]) detachedMenus.push_back(submenuHandles[k]);
}

void destroyMenuTree() {
    if (!submenuHandles.empty() && submenuHandles[0] && IsMenu(submenuHandles[0])) DestroyMenu(submenuHandles[0]);
    for (HMENU menu : detachedMenus)
        if (IsMenu(menu)) DestroyMenu(menu);
    detachedMenus.clear();
    submenuHandles.assign(1, nullptr);
}

} // namespace lauvik
