// Live folder submenus: the folder line that ends in a pattern, and how a folder's contents become entries
// (order, filter, captions, the entry cap) and command ids that never meet a line's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "menu/menu_tree.h"
#include "menu/variables.h"

namespace lauvik {

// A folder submenu whose folder ends in a pattern: the folder to read, and what its files must match.
struct LiveFolder {
    std::string folder;                // without the pattern part and the backslash before it
    std::vector<std::string> patterns; // one or more, none empty
};

// The live folder a folder text names (">" removed, variables expanded): the part after its last "\" holds
// "*" or "?"; ";" separates several patterns. Nothing for any other folder.
std::optional<LiveFolder> liveFolderOf(const std::string& folder);
// The folder that opens and that ".\" commands join: a live folder without its pattern, any other unchanged.
std::string folderWithoutPattern(const std::string& folder);

// The live folder of folder submenu k as its open-folder entry names it (leading backslashes kept, leading
// spaces and ">" removed, variables expanded); nothing when menu k is not a live folder submenu.
std::optional<LiveFolder> liveFolderOfMenu(const MenuTree& tree, size_t menu, const VariableLookup& variables);

// Names as the disk stores them: UTF-16 on Windows.
using WideText = std::u16string;

// A character folded for comparisons without regard to case: ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic capitals become small letters; every other character stays.
char16_t foldCase(char16_t c);

// Whether a name matches a pattern as Windows matches wildcards, without regard to case: "*" any run of
// characters, "?" any one; a pattern ending in ".*" also matches names without a dot ("*.*" matches all),
// one ending in "." names without an extension.
bool matchesPattern(const WideText& name, const WideText& pattern);
bool matchesAnyPattern(const WideText& name, const std::vector<WideText>& patterns);

// Explorer's default order: without regard to case, runs of digits compared by their value, punctuation
// before digits before letters. Negative, zero or positive as a sorts before, with or after b.
int compareNatural(const WideText& a, const WideText& b);

// One name found in a folder.
struct FolderItem {
    WideText name;
    bool folder = false;
    bool hidden = false;
    bool system = false;
    WideText shortPath; // the whole path in 8.3 form, found only for a path too long to start
};

// The items a live folder shows, in its order: hidden and system items and "." and ".." left out,
// subfolders first, then files, each group in natural order.
std::vector<FolderItem> arrangeFolderItems(std::vector<FolderItem> items);

// Longest path the shell starts (MAX_PATH less its terminating NUL).
constexpr size_t longestStartablePath = 259;

enum class LiveEntryKind { Folder, File, Empty };

// One entry of an opened live folder.
struct LiveEntry {
    LiveEntryKind kind = LiveEntryKind::Empty;
    WideText caption;    // as the menu takes it: "&" doubled
    WideText path;       // the folder or file, joined to the live folder
    WideText launchPath; // what the shell is given; empty when the path cannot be started (shown grayed)
};

// What an opening of a live folder shows below its written lines.
struct LiveContents {
    std::vector<LiveEntry> entries; // subfolders, then matching files; one "(empty)" entry when none
    size_t notShown = 0;            // items past the room, counted in the entry that ends the menu
};

// The caption of an item as Explorer shows it: ".lnk" and ".url" without their extension, "&" doubled.
WideText liveCaption(const WideText& name, bool folder);
// A folder and a name joined with one backslash.
WideText joinPath(const WideText& folder, const WideText& name);

// The entries of arranged items: subfolders always, files matching a pattern; at most room entries.
LiveContents liveContents(const std::vector<FolderItem>& arranged, const WideText& folder,
                          const std::vector<WideText>& patterns, size_t room);

constexpr const char* emptyFolderCaption = "(empty)";
constexpr const char* folderNotRespondingCaption = "(folder not responding)";

// Command ids for live entries, handed out per opening of a menu: 1000 to 5999 and every id above the last
// line's (6000 + line count) up to 65534, so never a line's id. A freed id goes to the back of the queue:
// an id chosen in a menu that has since been read again opens what it showed, or nothing once freed, and
// is handed out again only after every other free id.
class LiveCommandIds {
public:
    static constexpr int32_t firstLow = 1000;
    static constexpr int32_t lastLow = 5999;
    static constexpr int32_t lastHigh = 65534;

    explicit LiveCommandIds(size_t lineCount = 0);

    // An id for a target of one opening (owner); 0 when every id is taken.
    int32_t add(uint32_t owner, const WideText& target);
    // The ids of an opening go back to the queue; their targets are forgotten.
    void release(uint32_t owner);
    // The target an id stands for now; null when the id is not handed out.
    const WideText* target(int32_t id) const;
    size_t freeCount() const;

private:
    void fillQueue() const;

    struct Slot {
        uint32_t owner = 0;
        WideText target;
    };
    size_t lineCount_ = 0;
    // Taken at the front, given back at the end; filled at the first use, so a menu without live folders
    // pays nothing for it.
    mutable std::deque<int32_t> free_;
    mutable bool filled_ = false;
    std::unordered_map<int32_t, Slot> taken_;
    std::unordered_map<uint32_t, std::vector<int32_t>> byOwner_;
};

} // namespace lauvik
