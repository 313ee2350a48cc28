// The menu tree realised as Win32 popup menus, owned for as long as the build is shown.
#pragma once

#include "menu/icons_win32.h"
#include "menu/menu_tree.h"

#include <windows.h>

#include <cstddef>
#include <vector>

namespace lauvik {

// The popup menus of one build: the root, with every submenu attached to it, and the menus that hang nowhere
// (opened by a line whose caption is "-"). Destroys them all; replacing the value frees the old build.
class BuiltMenus {
public:
    BuiltMenus() = default;
    ~BuiltMenus() { release(); }
    BuiltMenus(BuiltMenus&& other) noexcept;
    BuiltMenus& operator=(BuiltMenus&& other) noexcept;
    BuiltMenus(const BuiltMenus&) = delete;
    BuiltMenus& operator=(const BuiltMenus&) = delete;

    // The root menu, null before a build.
    HMENU root() const { return handles_.empty() ? nullptr : handles_[0]; }
    // The menu of tree index k, null when it was not created (left out by the limits, or creation failed).
    HMENU menu(size_t k) const { return k < handles_.size() ? handles_[k] : nullptr; }
    // The tree index of a menu of this build, or -1 (a live folder asks which submenu is opening).
    ptrdiff_t indexOf(HMENU menu) const;
    // Menus created by the build (a live folder's subfolder menus count against the same cap).
    size_t createdCount() const { return created_; }

    // Turns on icons for this build's entries; each menu gets them when it is about to open (showIcons).
    void enableIcons(int size) { icons_ = MenuIcons(handles_, size); }
    // At WM_INITMENUPOPUP: the entries of a menu of this build get their icons, within the time of one
    // opening (MenuIcons::decorate); a live menu's after its contents are in. Nothing when icons are off or
    // the menu is neither this build's nor one of its live menus.
    void showIcons(HMENU menu, const MenuTree& tree, IconLookups& lookups, const LiveMenus* live = nullptr) {
        icons_.decorate(menu, tree, lookups, live);
    }
    // While menus are up: further icons for the menus opened so far (MenuIcons::goOn); true when one changed.
    bool goOnWithIcons(IconLookups& lookups, uint32_t sliceMs, const LiveMenus* live = nullptr) {
        return icons_.goOn(lookups, sliceMs, live);
    }
    bool iconsPending() const { return icons_.pending(); }
    // Bitmaps the build holds for its icons.
    size_t iconBitmapCount() const { return icons_.bitmapCount(); }

private:
    friend BuiltMenus realizeMenuTree(const MenuTree& tree, const MenuLimits& limits);
    void release();

    std::vector<HMENU> handles_;  // by tree index
    std::vector<HMENU> detached_; // created, but attached to no menu
    size_t created_ = 0;
    MenuIcons icons_;             // freed after the menus that show them
};

// Creates the popup menus of the tree with CreatePopupMenu and appends their entries in order with
// InsertMenuItemA, within the limits; what a menu leaves out is counted in one grayed entry at its end.
// A submenu that could not be created or attached is left out the same way, with everything below it.
BuiltMenus realizeMenuTree(const MenuTree& tree, const MenuLimits& limits = MenuLimits());

} // namespace lauvik
