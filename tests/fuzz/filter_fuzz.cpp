// Fuzz target: the generator's file-type filter, the lines it generates over an in-memory folder tree, and
// the progress hook's counts and stops.
// Input: an option byte (bits 0-1: the folder text, bit 2: folders have identities, their names, so that a
// link to a folder named like one the walk is inside leads back into it; bits 3-7: the entry at which a second
// walk is stopped, taken modulo the number of entries), the file-types text up to the first NUL, then
// NUL-separated entries, each a flag byte (bit 0 folder, bit 1 hidden, bit 2 system, bit 3 link) and a name.
// Every folder of the tree lists the same entries, down to three levels.
#include "menu/generator.h"
#include "tests/fuzz/fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

using namespace lauvik;

namespace {

constexpr int maxDepth = 3;
constexpr size_t maxEntries = 24;
constexpr size_t maxFolders = 3;
const char* const folderTexts[] = {"  C:\\Tools\\  ", "\\\\server\\share\\\\", " \\ ", "C:\\"};

struct Entry {
    std::string name;
    bool folder, hidden, system, link;
};

std::string trimChars(const std::string& s, const std::string& chars) {
    size_t b = 0, e = s.size();
    while (b < e && chars.find(s[b]) != std::string::npos) ++b;
    while (e > b && chars.find(s[e - 1]) != std::string::npos) --e;
    return s.substr(b, e - b);
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return s;
}

// What a line shows for a name: "&" doubled, "=" as "_".
std::string caption(const std::string& name) {
    std::string out;
    for (char c : name) out += c == '&' ? std::string("&&") : std::string(1, c == '=' ? '_' : c);
    return out;
}

std::string lastName(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The filter's rule: the extension (after the last ".", or the whole name without one) equals an entry in
// a to z case, or entry 1 is exactly "*.*".
std::vector<std::string> expectedTypes(const std::string& text) {
    const std::string t = trimChars(text.empty() ? std::string("*.*") : text, " |");
    std::vector<std::string> types(1);
    for (char c : t) {
        if (c == '|')
            types.emplace_back();
        else
            types.back() += c;
    }
    return types;
}

bool expectedPass(const std::vector<std::string>& types, const std::string& name) {
    if (types[0] == "*.*") return true;
    const size_t dot = name.rfind('.');
    const std::string extension = upper(dot == std::string::npos ? name : name.substr(dot + 1));
    return std::any_of(types.begin(), types.end(), [&](const std::string& t) { return upper(t) == extension; });
}

// Folders known by path; each lists the same entries until the depth limit.
struct TreeLister : DirectoryLister {
    const std::vector<Entry>& entries;
    bool identities;
    std::map<std::string, int> folderDepth;

    TreeLister(const std::vector<Entry>& e, bool ids) : entries(e), identities(ids) {}

    std::vector<DirEntry> list(const std::string& pattern) override {
        FUZZ_CHECK(pattern.size() >= 4 && pattern.compare(pattern.size() - 4, 4, "\\*.*") == 0,
                   "a listing pattern is a folder path followed by \\*.*");
        const std::string folder = pattern.substr(0, pattern.size() - 4);
        std::vector<DirEntry> listed;
        listed.push_back({".", false, false});
        listed.push_back({"..", false, false});
        auto found = folderDepth.find(folder);
        if (found == folderDepth.end() || found->second >= maxDepth) return listed;
        for (const Entry& e : entries) {
            listed.push_back({e.name, e.hidden, e.system});
            if (e.folder) folderDepth[folder + "\\" + e.name] = found->second + 1;
        }
        return listed;
    }
    PathAttributes attributes(const std::string& path) override {
        const std::string name = lastName(path);
        FUZZ_CHECK(name != "." && name != "..", "\".\" and \"..\" are left out");
        PathAttributes result;
        result.directory = folderDepth.count(path) != 0;
        for (const Entry& e : entries)
            if (e.name == name) result.link = result.directory && e.link;
        return result;
    }
    bool folderIdentity(const std::string& folderPart, std::string& identity) override {
        if (!identities) return false;
        identity = lastName(folderPart.substr(0, folderPart.size() - 1));
        return true;
    }
};

// A folder is not entered again when the walk is inside a folder of the same identity, which is asked only
// once a link is on the way down.
// Every entry taken (not hidden or system) counts, files whether or not they pass.
void expectedWalk(const std::string& folder, int depth, const std::vector<Entry>& entries,
                  const std::vector<std::string>& types, bool identities, std::vector<std::string>& inside,
                  int linksInside, std::vector<std::string>& lines, WalkCounts& counts) {
    if (depth >= maxDepth) return;
    for (const Entry& e : entries)
        if (!e.hidden && !e.system) ++(e.folder ? counts.folders : counts.files);
    for (const Entry& e : entries)
        if (!e.folder && !e.hidden && !e.system && expectedPass(types, e.name))
            lines.push_back(caption(e.name) + "=.\\" + e.name);
    for (const Entry& e : entries) {
        if (!e.folder || e.hidden || e.system) continue;
        const std::string path = folder + "\\" + e.name;
        lines.push_back("<" + caption(e.name) + "=" + path + ">");
        const bool guarded = identities && (e.link || linksInside > 0);
        if (!guarded || std::find(inside.begin(), inside.end(), e.name) == inside.end()) {
            inside.push_back(e.name);
            expectedWalk(path, depth + 1, entries, types, identities, inside, linksInside + e.link, lines, counts);
            inside.pop_back();
        }
        lines.push_back("</" + caption(e.name) + ">");
    }
}

// Checks what the walk tells it; stops the walk at the given entry (1-based; 0 never).
struct CheckingProgress : WalkProgress {
    explicit CheckingProgress(size_t stop) : stopAt(stop) {}
    size_t stopAt;
    size_t calls = 0;
    bool ended = false;
    WalkCounts last;

    bool proceed(const WalkCounts& counts, const std::string& folderPart) override {
        FUZZ_CHECK(stopAt == 0 || calls < stopAt, "the hook is not asked again once it said stop");
        FUZZ_CHECK(counts.folders + counts.files == calls + 1, "every entry is counted once, as it is taken");
        FUZZ_CHECK(!folderPart.empty() && folderPart.back() == '\\', "the folder being read ends in \\");
        ++calls;
        last = counts;
        return calls != stopAt;
    }
    bool walkEnded(const WalkCounts& counts) override {
        FUZZ_CHECK(stopAt == 0 && !ended, "the end is told once, to a walk that was not stopped");
        FUZZ_CHECK(counts.folders == last.folders && counts.files == last.files, "the end tells the last counts");
        ended = true;
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t options = data[0];
    const std::string folderText = folderTexts[options & 3];
    const bool identities = (options & 4) != 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t typesEnd = std::min(rest.find('\0'), rest.size());
    const std::string typesText = rest.substr(0, typesEnd);

    // Entries with unique names without "\" (a name never holds one), at most three of them folders.
    std::vector<Entry> entries;
    size_t folders = 0;
    for (size_t at = typesEnd + 1; at < rest.size() && entries.size() < maxEntries;) {
        size_t end = std::min(rest.find('\0', at), rest.size());
        const uint8_t flags = uint8_t(rest[at]);
        std::string name = rest.substr(at + 1, end - at - 1);
        std::replace(name.begin(), name.end(), '\\', '_');
        at = end + 1;
        const bool folder = (flags & 1) != 0 && folders < maxFolders;
        if (name == "." || name == ".." ||
            std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; }))
            continue;
        folders += folder;
        entries.push_back({name, folder, (flags & 2) != 0, (flags & 4) != 0, folder && (flags & 8) != 0});
    }

    const std::vector<std::string> types = expectedTypes(typesText);
    FUZZ_CHECK(fileTypeList(typesText) == types, "the file-types text trimmed of spaces and bars, split at every bar");
    for (const Entry& e : entries)
        FUZZ_CHECK(passesFileTypeFilter(types, e.name) == expectedPass(types, e.name),
                   "the filter's answer for a name");

    TreeLister lister(entries, identities);
    const std::string top = trimChars(folderText, " \\");
    lister.folderDepth[top] = 0;
    const std::vector<std::string> generated = generateFolderMenu(folderText, typesText, lister);

    std::vector<std::string> lines{"<" + caption(top) + "=" + top + ">"};
    std::vector<std::string> inside{lastName(top)};
    WalkCounts counts;
    expectedWalk(top, 0, entries, types, identities, inside, 0, lines, counts);
    lines.push_back("</" + caption(top) + ">");
    FUZZ_CHECK(generated == lines, "files first, then one block per folder, in listing order");

    TreeLister watchedLister(entries, identities);
    watchedLister.folderDepth[top] = 0;
    CheckingProgress watching(0);
    FUZZ_CHECK(generateFolderMenu(folderText, typesText, watchedLister, &watching) == lines,
               "a hook that never stops changes no line");
    FUZZ_CHECK(watching.ended && watching.last.folders == counts.folders && watching.last.files == counts.files,
               "the counts at the end are the tree's");
    const size_t entriesTaken = counts.folders + counts.files;
    if (entriesTaken > 0) {
        TreeLister stoppedLister(entries, identities);
        stoppedLister.folderDepth[top] = 0;
        const size_t stop = 1 + size_t(options >> 3) % entriesTaken;
        CheckingProgress stopping(stop);
        FUZZ_CHECK(generateFolderMenu(folderText, typesText, stoppedLister, &stopping).empty(),
                   "a stopped walk gives no lines");
        FUZZ_CHECK(stopping.calls == stop && !stopping.ended, "the walk stops at the entry the hook said so");
    }

    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    FUZZ_CHECK(generatedText(generated) == text, "every generated line followed by CR LF");
    return 0;
}
