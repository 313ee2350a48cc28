// Turns the built menu tree into popup menus with CreatePopupMenu and InsertMenuItemA.
#include "menu/menu_win32.h"

#include <cstddef>
#include <utility>

namespace lauvik {

BuiltMenus::BuiltMenus(BuiltMenus&& other) noexcept
    : handles_(std::move(other.handles_)), detached_(std::move(other.detached_)), created_(other.created_),
      icons_(std::move(other.icons_)) {
    other.handles_.clear();
    other.detached_.clear();
    other.created_ = 0;
}

BuiltMenus& BuiltMenus::operator=(BuiltMenus&& other) noexcept {
    if (this != &other) {
        release();
        handles_ = std::move(other.handles_);
        detached_ = std::move(other.detached_);
        created_ = other.created_;
        icons_ = std::move(other.icons_);
        other.handles_.clear();
        other.detached_.clear();
        other.created_ = 0;
    }
    return *this;
}

void BuiltMenus::release() {
    // The root takes every attached submenu with it.
    if (root() && IsMenu(root())) DestroyMenu(root());
    for (HMENU menu : detached_)
        if (IsMenu(menu)) DestroyMenu(menu);
    handles_.clear();
    detached_.clear();
    created_ = 0;
    // Only now that no menu shows them.
    icons_ = MenuIcons();
}

ptrdiff_t BuiltMenus::indexOf(HMENU menu) const {
    if (!menu) return -1;
    for (size_t k = 0; k < handles_.size(); ++k)
        if (handles_[k] == menu) return ptrdiff_t(k);
    return -1;
}

namespace {

// The item record as the plug-in has always passed it: 44 bytes, without hbmpItem.
const UINT itemInfoSize = offsetof(MENUITEMINFOA, hbmpItem);

bool appendEntry(HMENU menu, UINT position, const MenuEntry& entry, HMENU submenu) {
    MENUITEMINFOA info = {};
    info.cbSize = itemInfoSize;
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_TYPE | MIIM_DATA;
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
        info.hSubMenu = submenu;
        break;
    }
    info.dwTypeData = const_cast<char*>(entry.caption.c_str());
    info.cch = UINT(entry.caption.size());
    return InsertMenuItemA(menu, position, TRUE, &info) != FALSE;
}

void appendNotShown(HMENU menu, UINT position, size_t count) {
    MenuEntry entry;
    entry.kind = EntryKind::Command;
    entry.caption = entriesNotShownCaption(count);
    appendEntry(menu, position, entry, nullptr); // command id 0: grayed
}

} // namespace

BuiltMenus realizeMenuTree(const MenuTree& tree, const MenuLimits& limits) {
    const size_t count = tree.menus.size();
    BuiltMenus built;
    built.handles_.assign(count, nullptr);
    built.handles_[0] = CreatePopupMenu();
    if (!built.handles_[0]) return built;
    built.created_ = 1;

    // A submenu is created when its entry is appended to its parent; every parent comes before its submenus.
    std::vector<bool> opened(count, false);
    for (const Menu& m : tree.menus)
        for (const MenuEntry& entry : m.entries)
            if (entry.kind == EntryKind::Submenu) opened[size_t(entry.submenu)] = true;
    for (size_t k = 0; k < count; ++k) {
        HMENU menu = built.handles_[k];
        if (!menu) {
            // A menu that hangs nowhere is still made (and owned) when its parent was, within the limits.
            const size_t parent = size_t(tree.menus[k].parent);
            if (k == 0 || opened[k] || !built.handles_[parent] || built.created_ >= limits.maxMenus) continue;
            menu = CreatePopupMenu();
            if (!menu) continue;
            ++built.created_;
            built.handles_[k] = menu;
            built.detached_.push_back(menu);
        }
        UINT position = 0;
        size_t left = 0;
        for (const MenuEntry& entry : tree.menus[k].entries) {
            if (position >= limits.maxEntriesPerMenu) {
                ++left;
                continue;
            }
            HMENU submenu = nullptr;
            if (entry.kind == EntryKind::Submenu) {
                if (built.created_ < limits.maxMenus) submenu = CreatePopupMenu();
                if (!submenu) {
                    ++left;
                    continue;
                }
                ++built.created_;
            }
            if (!appendEntry(menu, position, entry, submenu)) {
                if (submenu) {
                    DestroyMenu(submenu);
                    --built.created_;
                }
                ++left;
                continue;
            }
            if (submenu) built.handles_[size_t(entry.submenu)] = submenu;
            ++position;
        }
        if (left) appendNotShown(menu, position, left);
    }
    return built;
}

} // namespace lauvik
