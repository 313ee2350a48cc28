// Live folder submenus on Win32: contents inserted with the wide menu calls at each opening, subfolders as
// live menus of their own, and the chosen entry opened with ShellExecuteW in its own folder.
#include "menu/live_menu_win32.h"

#include "common/win32/system.h"

#include "menu/variables_win32.h"

#include <shellapi.h>

#include <optional>
#include <utility>

namespace lauvik {

namespace {

const wchar_t* wide(const WideText& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// Menu text is 8-bit: it reaches the wide calls through the computer's code page.
WideText widened(const std::string& text) {
    const std::wstring wide = wideFromAnsi(text);
    return WideText(reinterpret_cast<const char16_t*>(wide.data()), wide.size());
}

bool insertWide(HMENU menu, UINT position, const WideText& caption, UINT id, HMENU submenu, bool grayed) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
    info.fType = MFT_STRING;
    info.fState = grayed ? MFS_GRAYED : 0;
    info.wID = id;
    info.hSubMenu = submenu;
    info.dwTypeData = const_cast<wchar_t*>(wide(caption));
    info.cch = UINT(caption.size());
    return InsertMenuItemW(menu, position, TRUE, &info) != FALSE;
}

bool insertSeparator(HMENU menu, UINT position) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    info.fType = MFT_SEPARATOR;
    return InsertMenuItemW(menu, position, TRUE, &info) != FALSE;
}

} // namespace

void LiveMenus::open(HMENU menu, const MenuTree& tree, const BuiltMenus& built, FolderListings& listings,
                     const MenuLimits& limits, DWORD wait) {
    auto found = menus_.find(menu);
    if (found == menus_.end()) {
        const ptrdiff_t k = built.indexOf(menu);
        if (k <= 0) return;
        const std::optional<LiveFolder> folder = liveFolderOfMenu(tree, size_t(k), ProcessEnvironment());
        if (!folder) return;
        LiveMenu live;
        live.folder = widened(folder->folder);
        for (const std::string& pattern : folder->patterns) live.patterns.push_back(widened(pattern));
        const int count = GetMenuItemCount(menu);
        live.fixedCount = count > 0 ? UINT(count) : 0;
        live.separatorBefore = tree.menus[size_t(k)].entries.size() > 2;
        found = menus_.emplace(menu, std::move(live)).first;
    }
    clearContents(menu, found->second);
    const std::wstring folder(wide(found->second.folder));
    std::shared_ptr<const FolderListing> listing = listings.read(folder, wait);
    // The wait handled messages sent from other threads: the build, or this menu, may have gone meanwhile.
    if (!IsMenu(menu) || menus_.find(menu) == menus_.end()) return;
    fill(menu, listing.get(), built, limits);
}

void LiveMenus::forget(HMENU menu) {
    auto found = menus_.find(menu);
    if (found == menus_.end()) return;
    const std::vector<HMENU> children = std::move(found->second.children);
    ids_.release(found->second.owner);
    menus_.erase(found);
    if (childMenus_ > 0) --childMenus_;
    for (HMENU child : children) forget(child);
}

void LiveMenus::clearContents(HMENU menu, LiveMenu& live) {
    const std::vector<HMENU> children = std::move(live.children);
    live.children.clear();
    for (HMENU child : children) forget(child);
    // DeleteMenu destroys the subfolder menus too; from the end, so nothing moves.
    for (int position = GetMenuItemCount(menu) - 1; position >= int(live.fixedCount); --position)
        DeleteMenu(menu, UINT(position), MF_BYPOSITION);
    ids_.release(live.owner);
    live.owner = nextOwner_++;
}

void LiveMenus::fill(HMENU menu, const FolderListing* listing, const BuiltMenus& built, const MenuLimits& limits) {
    LiveMenu& live = menus_[menu];
    UINT position = UINT(GetMenuItemCount(menu));
    if (live.separatorBefore && insertSeparator(menu, position)) ++position;
    if (!listing) {
        if (insertWide(menu, position, widened(folderNotRespondingCaption), 0, nullptr, true)) ++position;
        return;
    }
    const size_t room = limits.maxEntriesPerMenu > position ? limits.maxEntriesPerMenu - position : 0;
    const LiveContents contents = liveContents(listing->items, live.folder, live.patterns, room);
    const uint32_t owner = live.owner;
    const WideText openFolderCaption = widened(openFolderText_);
    size_t left = contents.notShown;
    for (const LiveEntry& entry : contents.entries) {
        const int32_t id = entry.launchPath.empty() ? 0 : ids_.add(owner, entry.launchPath);
        HMENU submenu = nullptr;
        if (entry.kind == LiveEntryKind::Folder && built.createdCount() + childMenus_ < limits.maxMenus)
            submenu = CreatePopupMenu();
        // A subfolder past the menu cap is an entry that opens it, like a file.
        const bool grayed = entry.kind == LiveEntryKind::Empty || (!submenu && id == 0);
        if (!insertWide(menu, position, entry.caption, submenu ? 0 : UINT(id), submenu, grayed)) {
            if (submenu) DestroyMenu(submenu);
            ++left;
            continue;
        }
        ++position;
        if (!submenu) continue;
        ++childMenus_;
        // The subfolder is a live menu of its own, read when it opens; its first entry opens it.
        LiveMenu child;
        child.folder = entry.path;
        child.patterns = live.patterns;
        UINT head = 0;
        if (openFolderText_ == "-") {
            if (insertSeparator(submenu, head)) ++head;
        } else if (insertWide(submenu, head, openFolderCaption, UINT(id), nullptr, id == 0)) {
            ++head;
        }
        if (insertSeparator(submenu, head)) ++head;
        child.fixedCount = head;
        live.children.push_back(submenu);
        menus_.emplace(submenu, std::move(child));
    }
    if (left) insertWide(menu, position, widened(entriesNotShownCaption(left)), 0, nullptr, true);
}

bool LiveMenus::launch(int32_t commandId) const {
    const WideText* target = ids_.target(commandId);
    if (!target) return false;
    const std::wstring path(wide(*target));
    // In its own folder, as a double-click in Explorer starts it.
    const size_t slash = path.find_last_of(L'\\');
    std::wstring folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
    if (!folder.empty() && folder.back() == L':') folder += L'\\';
    ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, folder.empty() ? nullptr : folder.c_str(), SW_SHOWNORMAL);
    return true;
}

} // namespace lauvik
