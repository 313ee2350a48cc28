// Small icons beside the popup menu's entries: one cache per build, loaded menu by menu as each opens.
#pragma once

#include "common/win32/handles.h"
#include "menu/menu_tree.h"

#include <windows.h>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lauvik {

// The side of a menu icon in pixels: the system's small-icon width (16 at 96 dpi).
int menuIconSize();

// The icons of one build. The bitmaps live as long as this value; the menus that show them must be
// destroyed first.
class MenuIcons {
public:
    // handles: the realised menu of tree index k at k (null where none was made).
    MenuIcons(const std::vector<HMENU>& handles, int size);
    MenuIcons() = default;
    MenuIcons(MenuIcons&&) = default;
    MenuIcons& operator=(MenuIcons&&) = default;

    // Gives the entries of a menu of this build their icons, once: at its first opening. Captions, ids,
    // states and submenus are left alone; only hbmpItem is set, and only for entries with a target found.
    void decorate(HMENU menu, const MenuTree& tree);

private:
    HBITMAP bitmapFor(const std::string& target);
    // What files that show one icon share: "\\" for a plain folder, the upper-cased extension of a
    // document whose type gives its icon; empty for a file or folder with an icon of its own.
    std::string sharedIconKey(const std::string& path, DWORD attributes);

    int size_ = 16;
    bool searched_ = false;
    std::vector<std::string> searchFolders_;                   // read at the build's first lookup
    std::unordered_map<HMENU, size_t> menuIndex_;              // handle -> index in the tree
    std::unordered_set<HMENU> decorated_;                      // menus whose icons are set
    std::vector<Bitmap> bitmaps_;                              // every bitmap of this build
    std::unordered_map<std::string, HBITMAP> byTarget_;        // upper-cased target -> its bitmap (null: none)
    std::unordered_map<std::string, HBITMAP> shared_;          // shared key -> its bitmap
    std::unordered_map<std::string, bool> typeWithIconPerFile_; // extension -> files have icons of their own
};

} // namespace lauvik
