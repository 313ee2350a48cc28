// Fuzz target: menu definition text to menu tree, checking the tree's invariants after every build.
// Input: one option byte (bits 0-1 choose the open-folder caption, bits 2-7 all set put 59530 closers at the
// root in front, so that the text reaches the end of the 16-bit command ids), then the menu text itself.
#include "menu/menu_tree.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/menu_reference.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace lauvik;

namespace {

// Picked by option bits 0-1: "-" makes each folder submenu's first entry a separator (checked in
// checkTree), "" gives an empty caption, and the last one holds "<", "=" and ">" so that a caption
// shaped like a tag line must still come back exactly as given.
const char* const openFolderCaptions[] = {"Open Folder", "-", "", "&Open <Folder=x>"};
constexpr size_t fillerLines = 59530;

// Closers at the root add no entry, so the lines that follow them cost no more than they would at the top.
const std::string& fillerText() {
    // Built once per process rather than on every input: 59530 copies of "</>\r\n" make 297650
    // characters.
    static const std::string text = [] {
        std::string t;
        for (size_t i = 0; i < fillerLines; ++i) t += "</>\r\n";
        return t;
    }();
    return text;
}

// Unread falls through to Item, but the caller classifies only lines the reference read, so that
// case is never compared.
LineKind lineKindOf(fuzzref::Kind kind) {
    switch (kind) {
    case fuzzref::Kind::End: return LineKind::EndOfMenu;
    case fuzzref::Kind::Separator: return LineKind::Separator;
    case fuzzref::Kind::Closer: return LineKind::Closer;
    case fuzzref::Kind::FolderSubmenu: return LineKind::FolderSubmenu;
    case fuzzref::Kind::PlainSubmenu: return LineKind::PlainSubmenu;
    default: return LineKind::Item;
    }
}

void checkTree(const MenuTree& tree, const fuzzref::MenuText& ref, const std::string& openFolderText) {
    const size_t menus = tree.menus.size();
    const std::vector<std::string>& menuLines = tree.menuLines;
    const std::vector<int32_t>& itemSubmenus = tree.itemSubmenus;
    const auto parentOf = [&](size_t k) { return tree.menus[k].parent; };
    // The reference's per-menu vectors start with the root's entry, so both counts include it.
    FUZZ_CHECK(menus == ref.parent.size(), "one menu per submenu line, plus the root");
    FUZZ_CHECK(parentOf(0) == 0, "the root's parent entry is 0");
    for (size_t k = 1; k < menus; ++k) {
        // Menus are numbered in the order their lines open them, so every chain of parents
        // descends to the root.
        FUZZ_CHECK(parentOf(k) >= 0 && size_t(parentOf(k)) < k, "a parent index below its child's");
        FUZZ_CHECK(parentOf(k) == ref.parent[k], "the parent is the menu open at the submenu line");
        FUZZ_CHECK(tree.menus[k].folder == ref.folderText[k], "folder text of a submenu");
    }
    FUZZ_CHECK(tree.menus[0].folder.empty(), "the root has no folder");

    // Folder submenus begin with the open-folder entry and a separator.
    for (size_t k = 1; k < menus; ++k) {
        if (!ref.folder[k]) continue;
        const std::vector<MenuEntry>& entries = tree.menus[k].entries;
        FUZZ_CHECK(entries.size() >= 2, "a folder submenu holds at least its first two entries");
        if (openFolderText == "-") {
            FUZZ_CHECK(entries[0].kind == EntryKind::Separator, "an open-folder caption \"-\" is a separator");
        } else {
            FUZZ_CHECK(entries[0].kind == EntryKind::Command, "a folder submenu begins with the open-folder entry");
            FUZZ_CHECK(entries[0].caption == openFolderText, "the open-folder entry's caption");
            FUZZ_CHECK(entries[0].commandId == fuzzref::commandIdOf(ref.openingLine[k]),
                       "the open-folder entry carries the opening line's id");
        }
        FUZZ_CHECK(entries[1].kind == EntryKind::Separator, "the open-folder entry is followed by a separator");
    }

    // Every nonzero id seen, used to catch duplicates here and to confirm below that each item
    // line got its entry.
    std::set<int32_t> ids;
    // How many submenu entries point at each menu, compared afterwards with the one-entry rule.
    std::vector<int> references(menus, 0);
    for (size_t k = 0; k < menus; ++k) {
        for (size_t i = 0; i < tree.menus[k].entries.size(); ++i) {
            const MenuEntry& e = tree.menus[k].entries[i];
            switch (e.kind) {
            case EntryKind::Separator:
                FUZZ_CHECK(e.caption == "-" && e.commandId == 0 && e.submenu == 0, "a separator is bare");
                break;
            case EntryKind::Submenu:
                FUZZ_CHECK(e.caption != "-" && e.commandId == 0, "a submenu entry has a caption and no id");
                FUZZ_CHECK(e.submenu >= 1 && size_t(e.submenu) < menus, "a submenu index in range");
                FUZZ_CHECK(parentOf(size_t(e.submenu)) == int32_t(k), "a submenu entry stands in its parent");
                ++references[size_t(e.submenu)];
                break;
            case EntryKind::Command: {
                FUZZ_CHECK(e.caption != "-" && e.submenu == 0, "a command entry has a caption and no submenu");
                // An id of 0 means the line lay beyond the 16-bit range, so there is nothing to
                // map back.
                if (e.commandId == 0) break;
                FUZZ_CHECK(ids.insert(e.commandId).second, "two entries share a command id");
                FUZZ_CHECK(e.commandId > firstCommandId && e.commandId <= lastCommandId, "a 16-bit command id");
                const size_t line = lineOfCommand(tree, e.commandId);
                FUZZ_CHECK(line >= 1 && line <= ref.lineCount, "a command id maps back to a line");
                FUZZ_CHECK(int32_t(firstCommandId + line) == e.commandId, "the id is 6000 plus the line number");
                if (ref.kinds[line] == fuzzref::Kind::Item) {
                    FUZZ_CHECK(fuzzref::beforeFirstEquals(menuLines[line]) == e.caption,
                               "an item's caption is its line's text before the first \"=\"");
                    FUZZ_CHECK(ref.itemMenu[line] == int(k), "an item stands in the menu open at its line");
                } else {
                    FUZZ_CHECK(ref.kinds[line] == fuzzref::Kind::FolderSubmenu, "only items and folder lines have ids");
                    FUZZ_CHECK(i == 0 && e.caption == openFolderText, "a folder line's id is its open-folder entry's");
                }
                break;
            }
            }
        }
    }
    for (size_t k = 1; k < menus; ++k) {
        // A submenu whose caption strips to "-" is opened by no entry: "<-=C:\x>" gives "<-"
        // before the "=", and "<->" gives "<->"; both strip to "-".
        const bool dashed = fuzzref::stripRuns(fuzzref::beforeFirstEquals(ref.trimmedLines[ref.openingLine[k]]),
                                               "<>") == "-";
        FUZZ_CHECK(references[k] == (dashed ? 0 : 1), "every shown submenu is opened by exactly one entry");
    }

    // Every item line with an id that fits has its entry.
    for (size_t j = 1; j <= ref.lineCount; ++j) {
        if (ref.kinds[j] != fuzzref::Kind::Item) continue;
        // An item captioned "-" becomes a separator, and an id of 0 gives no entry, so both are
        // exempt.
        const bool dashed = fuzzref::beforeFirstEquals(ref.trimmedLines[j]) == "-";
        const int id = fuzzref::commandIdOf(j);
        FUZZ_CHECK(dashed || id == 0 || ids.count(id) == 1, "an item line has its command entry");
    }

    // Index 0 is unused, so a text without items leaves lastItemLine at 0 and a size of 1.
    FUZZ_CHECK(itemSubmenus.size() == ref.lastItemLine + 1, "itemSubmenus ends at the last item line");
    for (size_t j = 1; j < itemSubmenus.size(); ++j) {
        // Non-item lines hold 0, the same value as an item in the root, so only the reference's
        // kinds tell them apart.
        const int expected = ref.kinds[j] == fuzzref::Kind::Item ? ref.itemMenu[j] : 0;
        FUZZ_CHECK(itemSubmenus[j] == expected, "itemSubmenus holds each item's menu and 0 elsewhere");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without the option byte there is nothing to choose from.
    if (size == 0) return 0;
    const uint8_t options = data[0];
    const std::string openFolderText = openFolderCaptions[options & 3];
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Only when bits 2-7 are all set, that is an option byte of 252 or more.
    if ((options >> 2) == 63) text.insert(0, fillerText());

    // Read before the split is moved into buildMenuTree, which then owns it.
    const fuzzref::MenuText ref = fuzzref::readMenuText(text);
    std::vector<std::string> split = splitMenuText(text);
    // Slot 0 is unused, as in the reference: "a\r\nb" splits into 3 entries for its 2 lines.
    FUZZ_CHECK(split.size() == ref.lineCount + 1, "N lines for N - 1 CR LF pairs");
    for (size_t j = 1; j <= ref.lineCount; ++j) FUZZ_CHECK(split[j] == ref.rawLines[j], "a line as split");

    const MenuTree tree = buildMenuTree(std::move(split), openFolderText);
    const std::vector<std::string>& menuLines = tree.menuLines;
    FUZZ_CHECK(menuLines.size() == ref.lineCount + 1, "the build keeps the number of lines");
    for (size_t j = 1; j <= ref.lineCount; ++j) {
        FUZZ_CHECK(menuLines[j] == ref.trimmedLines[j], "lines are trimmed up to the end of the menu, no further");
        // Lines after the end of the menu are never classified by the builder, so only lines it
        // read are compared.
        if (ref.kinds[j] != fuzzref::Kind::Unread)
            FUZZ_CHECK(classifyLine(menuLines[j]) == lineKindOf(ref.kinds[j]), "a line's kind");
    }
    checkTree(tree, ref, openFolderText);

    const int32_t strayIds[] = {0, -1, firstCommandId, int32_t(firstCommandId + ref.lineCount + 1), INT32_MIN};
    for (int32_t id : strayIds) FUZZ_CHECK(lineOfCommand(tree, id) == 0, "an id outside the lines maps to no line");
    return 0;
}
