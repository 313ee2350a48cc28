// Small icons beside the popup menu's entries, loaded menu by menu as each opens, within a time budget per
// opening; the library keeps what the shell said about paths and file types, each build its bitmaps.
#pragma once

#include "common/win32/handles.h"
#include "menu/icon_rules.h"
#include "menu/live_folder.h"
#include "menu/menu_tree.h"

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace lauvik {

class LiveMenus;

// The side of a menu icon in pixels: the system's small-icon width (16 at 96 dpi).
int menuIconSize();

// What the shell said, kept as long as the library is loaded so that a rebuild (another meter shown in
// between) asks nothing again: the image of each full path looked at (bounded, least recently used first
// out), the image of each file type, and which types give each file an icon of its own. Images are indexes
// into the system's small-icon list, which lives as long as the process.
class IconLookups {
public:
    IconCache paths{4096};
    std::unordered_map<std::string, int> typeImages;          // typeIconKey -> image, -1: none
    std::unordered_map<std::string, bool> typeWithIconPerFile; // upper-cased extension -> ...
    HIMAGELIST imageList = nullptr;                            // the system's, never destroyed here
};

// The icons of one build. The bitmaps live as long as this value; the menus that show them must be
// destroyed first.
class MenuIcons {
public:
    // At most this many bitmaps per build, one per distinct image: entries of further images show none.
    static constexpr size_t maxBitmaps = 96;

    // handles: the realised menu of tree index k at k (null where none was made).
    MenuIcons(const std::vector<HMENU>& handles, int size);
    MenuIcons() = default;
    MenuIcons(MenuIcons&&) = default;
    MenuIcons& operator=(MenuIcons&&) = default;

    // At an opening of a menu of this build: its entries get their icons within the time budget. An entry
    // that the budget left out shows its type's icon, and the next opening goes on with it. Captions, ids,
    // states and submenus are left alone; only hbmpItem is set. live: the build's live folder menus, whose
    // entries are decorated the same way, afresh whenever their contents were read again (after live->open).
    void decorate(HMENU menu, const MenuTree& tree, IconLookups& lookups, const LiveMenus* live = nullptr);

    // While menus are up: looks at further files of the menus opened so far, for sliceMs at most. True when
    // an entry's icon changed (the menus shown should be drawn again).
    // Live menus whose contents have changed since are left (their progress forgotten).
    bool goOn(IconLookups& lookups, uint32_t sliceMs, const LiveMenus* live = nullptr);
    // Whether an opened menu still has entries to look at.
    bool pending() const;

    // Bitmaps this build holds.
    size_t bitmapCount() const { return bitmaps_.size(); }

private:
    // The state of one opened menu: per position, what is still to do.
    struct Progress {
        std::vector<uint8_t> marks;        // Mark values
        std::vector<std::string> targets;  // what each entry starts, read at the first opening
        std::vector<WideText> wideTargets; // the same for a live entry, as the disk names it
        std::vector<uint8_t> folders;      // 1 where that is a folder submenu's folder
        size_t left = 0;                   // positions not Done
        size_t next = 0;                   // where the files are looked at next
        bool live = false;                 // a live menu: its entries belong to one opening
        uint32_t liveOpening = 0;          // that opening (LiveMenus::openingOf)
        bool opened = false;               // opened before (a live menu's later readings get the short budget)
    };
    // The file a target names, as far as it was looked for: its full path and attributes.
    struct Found {
        std::string path;
        DWORD attributes = INVALID_FILE_ATTRIBUTES;
        bool touchable = false; // the path may be handed to the file system and the shell
    };
    struct Choice {
        int image = -1;     // -1: no icon
        bool final = false; // false: a type icon or none for now, the real one at a later opening
    };

    class Session;
    // mayTouchDisk false: only what is known without the disk (a path looked at before, a remote path's or
    // any other entry's type icon, the latter not final).
    Choice choose(Session& session, const std::string& target, bool folder, bool mayTouchDisk);
    // The same for a live entry's wide path, which is full as listed: asked of the shell with the wide calls.
    Choice chooseWide(Session& session, const WideText& target, bool folder, bool mayTouchDisk);
    Choice chooseAt(Session& session, const Progress& progress, size_t position, bool mayTouchDisk);
    // Reads what each entry of an opening menu starts. False when the menu has no entries.
    bool readTargets(HMENU menu, Progress& progress, const MenuTree& tree, Session& session, const LiveMenus* live);
    // Drops the progress of live menus (but keep) whose contents are no longer the ones it was made for.
    void forgetStaleLiveMenus(const LiveMenus* live, HMENU keep = nullptr);
    // Sets the entry's icon as chosen; true when its bitmap changed.
    bool show(HMENU menu, int position, Progress& progress, IconLookups& lookups, const Choice& choice);
    // Looks at files of the menu from where the last look stopped, while the session's time lasts.
    bool lookAtFiles(HMENU menu, Progress& progress, Session& session);
    Choice typeChoice(Session& session, const std::string& typeKey, bool final);
    int typeImage(Session& session, const std::string& key);
    int imageOfFile(Session& session, const Found& file);
    int imageOfWideFile(Session& session, const WideText& path, DWORD attributes);
    bool typeHasIconPerFile(IconLookups& lookups, const std::string& extension);
    HBITMAP bitmapOf(IconLookups& lookups, int image);

    int size_ = 16;
    bool searched_ = false;
    std::vector<std::string> searchFolders_;            // read at the build's first lookup of a bare name
    std::unordered_map<HMENU, size_t> menuIndex_;       // handle -> index in the tree
    std::unordered_map<HMENU, Progress> progress_;      // menus opened so far
    std::unordered_map<std::string, Found> found_;      // upper-cased target -> where it is
    ImageCap cap_{maxBitmaps};                          // the images that get a bitmap
    std::unordered_map<int, Bitmap> bitmaps_;           // image -> its bitmap (null: could not be drawn)
};

} // namespace lauvik
