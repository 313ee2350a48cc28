// The live folder submenus of one build: their contents put in at every opening, and the start of a chosen
// live entry through the shell.
#pragma once

#include "menu/live_folder.h"
#include "menu/live_listing_win32.h"
#include "menu/menu_tree.h"
#include "menu/menu_win32.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace lauvik {

class LiveMenus {
public:
    LiveMenus() = default;
    // lineCount: the build's lines, whose ids live entries never take; openFolderText heads every subfolder.
    LiveMenus(size_t lineCount, std::string openFolderText)
        : ids_(lineCount), openFolderText_(std::move(openFolderText)) {}
    LiveMenus(LiveMenus&&) = default;
    LiveMenus& operator=(LiveMenus&&) = default;

    // At WM_INITMENUPOPUP: a live folder submenu of the build, or a subfolder menu of one, gets the folder's
    // contents as they are now, in place of what an earlier opening put in. Any other menu is left alone.
    void open(HMENU menu, const MenuTree& tree, const BuiltMenus& built, FolderListings& listings,
              const MenuLimits& limits, DWORD wait = FolderListings::defaultWait);

    // The file or folder a live entry's command id starts (its icon's target); null for any other id.
    const WideText* targetOf(int32_t commandId) const { return ids_.target(commandId); }
    // The folder a live subfolder menu reads (its entry's icon target); null for any other menu.
    const WideText* folderOf(HMENU menu) const {
        auto found = menus_.find(menu);
        return found == menus_.end() ? nullptr : &found->second.folder;
    }
    // The opening whose contents a live menu shows now (changes whenever they are put in again); 0 for a
    // menu that is not live or not opened yet.
    uint32_t openingOf(HMENU menu) const {
        auto found = menus_.find(menu);
        return found == menus_.end() ? 0 : found->second.owner;
    }
    // Starts the live entry of the command id with the shell, in its own folder; false for any other id.
    bool launch(int32_t commandId) const;

private:
    struct LiveMenu {
        WideText folder;
        std::vector<WideText> patterns;
        UINT fixedCount = 0;          // entries before the contents: open-folder entry, separator, lines
        bool separatorBefore = false; // written lines stand between: a separator before the contents
        uint32_t owner = 0;           // the opening whose command ids the contents hold
        std::vector<HMENU> children;  // subfolder menus of the contents
    };

    void clearContents(HMENU menu, LiveMenu& live);
    void forget(HMENU menu);
    void fill(HMENU menu, const FolderListing* listing, const BuiltMenus& built, const MenuLimits& limits);

    std::unordered_map<HMENU, LiveMenu> menus_;
    LiveCommandIds ids_;
    std::string openFolderText_;
    uint32_t nextOwner_ = 1;
    size_t childMenus_ = 0; // subfolder menus alive
};

} // namespace lauvik
