// Live folders: recognising the line, matching and ordering names, the entries of one opening, their ids.
#include "menu/live_folder.h"

#include "common/text.h"

#include <algorithm>
#include <utility>

namespace lauvik {

// Splits at the last backslash and needs a "*" or "?" after it, e.g. "C:\Docs\*.txt; *.md" gives
// folder "C:\Docs" and patterns "*.txt" and "*.md", each piece trimmed and empty pieces dropped.
std::optional<LiveFolder> liveFolderOf(const std::string& folder) {
    const size_t slash = folder.find_last_of('\\');
    const size_t partStart = slash == std::string::npos ? 0 : slash + 1;
    // The search starts at the last part, so a wildcard in an earlier folder name does not make
    // the line live.
    if (folder.find_first_of("*?", partStart) == std::string::npos) return std::nullopt;
    LiveFolder live;
    // With no backslash the folder is empty and the whole text is the pattern part.
    live.folder = folder.substr(0, slash == std::string::npos ? 0 : slash);
    std::vector<std::string> pieces;
    appendPieces(folder.substr(partStart), ";", pieces);
    for (std::string& piece : pieces) {
        trimInPlace(piece);
        if (!piece.empty()) live.patterns.push_back(std::move(piece));
    }
    return live;
}

std::string folderWithoutPattern(const std::string& folder) {
    std::optional<LiveFolder> live = liveFolderOf(folder);
    return live ? live->folder : folder;
}

std::optional<LiveFolder> liveFolderOfMenu(const MenuTree& tree, size_t menu, const VariableLookup& variables) {
    // Menu 0 and a menu without folder text never give a live folder.
    if (menu == 0 || menu >= tree.menus.size() || tree.menus[menu].folder.empty()) return std::nullopt;
    // The opening line is the one the open-folder entry carries; a caption "-" left it no id: then the
    // folder text stands in, without the leading backslashes the build took off.
    std::string text = tree.menus[menu].folder;
    const std::vector<MenuEntry>& entries = tree.menus[menu].entries;
    if (!entries.empty() && entries[0].kind == EntryKind::Command) {
        const size_t line = lineOfCommand(tree, entries[0].commandId);
        const size_t eq = line ? tree.menuLines[line].find('=') : std::string::npos;
        if (eq != std::string::npos) text = tree.menuLines[line].substr(eq + 1);
    }
    // The ">" is trimmed first and then the leading spaces, and variables are expanded only after
    // that, so a variable's value is parsed as written.
    return liveFolderOf(expandVariables(trimmedStart(trimmed(text, ">"), " "), variables));
}

char16_t foldCase(char16_t c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
    // Latin-1 capitals sit 0x20 below their small letters; 0xD7, the multiplication sign, sits in
    // that run and is skipped.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 0x20);
    // Latin Extended-A pairs a capital with the small letter after it, in two runs of opposite parity.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return char16_t(c | 1);
    // In these runs the capitals are odd and each small letter follows, e.g. 0x139 becomes 0x13A
    // while 0x13A stays.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? char16_t(c + 1) : c;
    // 0x3A2 is skipped because it lies inside the Greek capital run.
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return char16_t(c + 0x20);
    if (c >= 0x410 && c <= 0x42F) return char16_t(c + 0x20);
    // The ten extra Cyrillic capitals at 0x400 have their small letters at 0x450.
    if (c >= 0x400 && c <= 0x40F) return char16_t(c + 0x50);
    return c;
}

namespace {

// Wildcard matching with backtracking to the last "*" only: starP is where that star sits and
// starN is how far the name had got when it was last tried. On a mismatch the star takes one more
// character. For example, "ab.txt" against "*.txt" retries from n=1 and then n=2, where "." meets
// "." and the rest matches.
bool globMatch(const WideText& name, const WideText& pattern) {
    size_t n = 0, p = 0;
    size_t starP = WideText::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || foldCase(pattern[p]) == foldCase(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP != WideText::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

bool hasDot(const WideText& name) { return name.find(u'.') != WideText::npos; }

} // namespace

bool matchesPattern(const WideText& name, const WideText& pattern) {
    const size_t size = pattern.size();
    // A dotless name is tried against the pattern without ".*", e.g. "readme" against "*.*" tries
    // "*"; when that fails, the full pattern is still tried below.
    if (size >= 2 && pattern[size - 2] == u'.' && pattern[size - 1] == u'*' && !hasDot(name) &&
        globMatch(name, pattern.substr(0, size - 2)))
        return true;
    // All trailing dots are stripped and names with a dot are rejected, so "*." matches "Makefile"
    // but not "a.txt"; a pattern of dots alone leaves an empty pattern, which matches no name.
    if (size >= 1 && pattern[size - 1] == u'.') {
        const size_t end = pattern.find_last_not_of(u'.');
        return !hasDot(name) && globMatch(name, pattern.substr(0, end == WideText::npos ? 0 : end + 1));
    }
    return globMatch(name, pattern);
}

bool matchesAnyPattern(const WideText& name, const std::vector<WideText>& patterns) {
    for (const WideText& pattern : patterns)
        if (matchesPattern(name, pattern)) return true;
    return false;
}

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Punctuation and symbols, then digits, then letters (every character outside ASCII counts as a letter).
int rankOf(char16_t folded) {
    if (folded >= 0x80) return 2;
    if (isDigit(folded)) return 1;
    // ASCII characters that are neither digits nor letters, such as "_" or " ", rank 0 and sort
    // first.
    return folded >= u'a' && folded <= u'z' ? 2 : 0;
}

} // namespace

int compareNatural(const WideText& a, const WideText& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            size_t endA = i, endB = j;
            while (endA < a.size() && isDigit(a[endA])) ++endA;
            while (endB < b.size() && isDigit(b[endB])) ++endB;
            while (i + 1 < endA && a[i] == u'0') ++i;
            while (j + 1 < endB && b[j] == u'0') ++j;
            // Once the zeros are gone, a longer run is the larger number: "file9" against "file10"
            // compares lengths 1 and 2 and returns -1.
            if (endA - i != endB - j) return endA - i < endB - j ? -1 : 1;
            for (; i < endA; ++i, ++j)
                if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
            // Both indices now stand past their digit runs.
            continue;
        }
        const char16_t ca = foldCase(a[i]), cb = foldCase(b[j]);
        if (ca != cb) {
            const int ra = rankOf(ca), rb = rankOf(cb);
            if (ra != rb) return ra < rb ? -1 : 1;
            return ca < cb ? -1 : 1;
        }
        ++i;
        ++j;
    }
    // When one name is a prefix of the other, the shorter one sorts first.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::vector<FolderItem> arrangeFolderItems(std::vector<FolderItem> items) {
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const FolderItem& item) {
                                   return item.hidden || item.system || item.name.empty() || item.name == u"." ||
                                          item.name == u"..";
                               }),
                items.end());
    std::sort(items.begin(), items.end(), [](const FolderItem& a, const FolderItem& b) {
        // Returning a.folder puts a first exactly when a is the folder of the two.
        if (a.folder != b.folder) return a.folder;
        const int order = compareNatural(a.name, b.name);
        // Names equal but for case or leading zeros still come in one fixed order.
        return order != 0 ? order < 0 : a.name < b.name;
    });
    return items;
}

namespace {

bool endsWithIgnoringCase(const WideText& name, const char16_t* suffix) {
    const WideText end(suffix);
    // A name no longer than the suffix is left alone, so ".lnk" keeps its caption.
    if (name.size() <= end.size()) return false;
    for (size_t k = 0; k < end.size(); ++k)
        if (foldCase(name[name.size() - end.size() + k]) != foldCase(end[k])) return false;
    return true;
}

WideText widened(const char* ascii) {
    WideText text;
    // Each byte becomes one code unit; this is correct only for the ASCII captions it is given.
    for (; *ascii; ++ascii) text += char16_t(static_cast<unsigned char>(*ascii));
    return text;
}

} // namespace

WideText liveCaption(const WideText& name, bool folder) {
    WideText shown = name;
    // Folders keep their full names, so a folder called "x.lnk" is shown as "x.lnk".
    if (!folder && (endsWithIgnoringCase(name, u".lnk") || endsWithIgnoringCase(name, u".url")))
        shown.resize(name.size() - 4);
    WideText caption;
    caption.reserve(shown.size());
    for (char16_t c : shown) {
        caption += c;
        if (c == u'&') caption += c; // a name's "&" is shown, never taken as a mnemonic
    }
    return caption;
}

WideText joinPath(const WideText& folder, const WideText& name) {
    // A folder that already ends in a backslash, such as "C:\", gets no second one.
    if (!folder.empty() && folder.back() == u'\\') return folder + name;
    return folder + u"\\" + name;
}

LiveContents liveContents(const std::vector<FolderItem>& arranged, const WideText& folder,
                          const std::vector<WideText>& patterns, size_t room) {
    LiveContents contents;
    size_t candidates = 0;
    for (const FolderItem& item : arranged) {
        // Subfolders always count, while files count only when a pattern matches.
        if (!item.folder && !matchesAnyPattern(item.name, patterns)) continue;
        ++candidates;
        // Candidates past the room are only counted: with room 2 and 5 candidates there are 2
        // entries and notShown is 3.
        if (contents.entries.size() >= room) {
            ++contents.notShown;
            continue;
        }
        LiveEntry entry;
        entry.kind = item.folder ? LiveEntryKind::Folder : LiveEntryKind::File;
        entry.caption = liveCaption(item.name, item.folder);
        entry.path = joinPath(folder, item.name);
        // The full path is used when it fits, then the 8.3 form when that fits; otherwise
        // launchPath stays empty.
        if (entry.path.size() <= longestStartablePath)
            entry.launchPath = entry.path;
        else if (!item.shortPath.empty() && item.shortPath.size() <= longestStartablePath)
            entry.launchPath = item.shortPath;
        contents.entries.push_back(std::move(entry));
    }
    // Only when nothing at all qualified is the Empty-kind "(empty)" entry added, with no path.
    // This happens even when room is 0.
    if (candidates == 0) {
        LiveEntry empty;
        empty.caption = widened(emptyFolderCaption);
        contents.entries.push_back(std::move(empty));
    }
    return contents;
}

LiveCommandIds::LiveCommandIds(size_t lineCount) : lineCount_(lineCount) {}

// The queue is filled once, lazily, and is mutable so that the const freeCount can trigger the
// fill.
void LiveCommandIds::fillQueue() const {
    if (filled_) return;
    filled_ = true;
    for (int32_t id = firstLow; id <= lastLow; ++id) free_.push_back(id);
    // firstHigh is 6001 + lineCount; with 10 lines the high ids are 6011 to 65534. When lineCount
    // pushes it past lastHigh, only the low range exists. int64 keeps the sum from overflowing.
    const int64_t firstHigh = int64_t(lastLow) + 2 + int64_t(lineCount_); // past 6000 + the last line
    for (int64_t id = firstHigh; id <= lastHigh; ++id) free_.push_back(int32_t(id));
}

size_t LiveCommandIds::freeCount() const {
    fillQueue();
    return free_.size();
}

int32_t LiveCommandIds::add(uint32_t owner, const WideText& target) {
    fillQueue();
    // 0 never enters the queue, because the lowest id is 1000, so it can mean "none left".
    if (free_.empty()) return 0;
    const int32_t id = free_.front();
    free_.pop_front();
    taken_[id] = Slot{owner, target};
    // The owner's list lets release return every id of one opening at once.
    byOwner_[owner].push_back(id);
    return id;
}

// An owner that holds no ids is ignored; freed ids go to the back, so they are reused last.
void LiveCommandIds::release(uint32_t owner) {
    auto found = byOwner_.find(owner);
    if (found == byOwner_.end()) return;
    for (int32_t id : found->second) {
        taken_.erase(id);
        free_.push_back(id);
    }
    byOwner_.erase(found);
}

const WideText* LiveCommandIds::target(int32_t id) const {
    auto found = taken_.find(id);
    // The pointer refers into taken_ and is no longer valid once release frees that id.
    return found == taken_.end() ? nullptr : &found->second.target;
}

} // namespace lauvik
