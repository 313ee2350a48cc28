// Splitting, classification and the one-pass tree build of menu definition text.
#include "menu/menu_tree.h"

#include "common/text.h"

#include <utility>

namespace lauvik {

// The single empty element fills index 0, so the first line split off lands at index 1 and line j
// sits at index j.
std::vector<std::string> splitMenuText(const std::string& menuText) {
    std::vector<std::string> lines(1);
    appendPieces(menuText, "\r\n", lines);
    return lines;
}

// The order of tests matters: "<LINE>" is taken before the general bracket test, and "</...>"
// before the submenu tests. The empty check comes first, so t[0] is always in range. For example,
// "<Tools=D:\x>" is a FolderSubmenu and "<Tools>" is a PlainSubmenu.
LineKind classifyLine(const std::string& t) {
    if (t.empty()) return LineKind::EndOfMenu;
    if (equalsIgnoringCase(t, "<LINE>")) return LineKind::Separator;
    if (t.size() >= 2 && t[0] == '<' && t[1] == '/' && t.back() == '>') return LineKind::Closer;
    if (t[0] == '<' && t.back() == '>')
        return t.find('=') != std::string::npos ? LineKind::FolderSubmenu : LineKind::PlainSubmenu;
    return LineKind::Item;
}

namespace {

int32_t commandIdOfLine(size_t line) {
    const int64_t id = int64_t(firstCommandId) + int64_t(line);
    return id <= lastCommandId ? int32_t(id) : 0;
}

// Appends an entry to a menu; a caption of exactly "-" always becomes a separator.
void addEntry(Menu& menu, EntryKind kind, const char* caption, size_t length, int32_t commandId, int32_t submenu) {
    menu.entries.emplace_back();
    MenuEntry& entry = menu.entries.back();
    // This check comes before the kind is set, so a submenu or command line captioned "-" keeps
    // the default Separator kind and loses its id or submenu index.
    if (length == 1 && caption[0] == '-') {
        entry.caption.assign(1, '-');
        return;
    }
    entry.kind = kind;
    entry.caption.assign(caption, length);
    if (kind == EntryKind::Command) entry.commandId = commandId;
    if (kind == EntryKind::Submenu) entry.submenu = submenu;
}

void addEntry(Menu& menu, EntryKind kind, const std::string& caption, int32_t commandId, int32_t submenu) {
    addEntry(menu, kind, caption.data(), caption.size(), commandId, submenu);
}

void addSeparator(Menu& menu) { addEntry(menu, EntryKind::Separator, "-", 1, 0, 0); }

} // namespace

MenuTree buildMenuTree(std::vector<std::string> menuLines, const std::string& openFolderText) {
    MenuTree tree;
    // The placeholder for index 0 makes lineCount 0 for empty input, so the loop does nothing.
    if (menuLines.empty()) menuLines.emplace_back();
    tree.menuLines = std::move(menuLines);
    std::vector<Menu>& menus = tree.menus;
    const size_t lineCount = tree.menuLines.size() - 1;
    menus[0].entries.reserve(lineCount < 64 ? lineCount : 64);
    // One slot per line while building; cut after the last item line at the end.
    std::vector<int32_t>& itemSubmenus = tree.itemSubmenus;
    itemSubmenus.assign(lineCount + 1, 0);
    size_t lastItemLine = 0;
    int32_t current = 0;
    for (size_t j = 1; j <= lineCount; ++j) {
        std::string& line = tree.menuLines[j];
        trimInPlace(line);
        const LineKind kind = classifyLine(line);
        // Parsing stops at the first empty line, and the lines after it are left untrimmed.
        if (kind == LineKind::EndOfMenu) break;
        switch (kind) {
        case LineKind::EndOfMenu:
            break;
        case LineKind::Separator:
            addSeparator(menus[size_t(current)]);
            break;
        case LineKind::Closer:
            // At the root the parent is 0, so a surplus closer leaves current at the root.
            current = menus[size_t(current)].parent;
            break;
        case LineKind::FolderSubmenu:
        case LineKind::PlainSubmenu: {
            const int32_t n = int32_t(menus.size());
            // The parent is indexed afresh after this call, because emplace_back can reallocate
            // menus and leave earlier references dangling.
            menus.emplace_back();
            Menu& submenu = menus.back();
            submenu.parent = current;
            submenu.entries.reserve(8);
            const size_t eq = line.find('=');
            if (eq != std::string::npos) {
                // The folder submenu opens with an open-folder command carrying this line's id,
                // followed by a separator, so its written lines come after these two entries.
                addEntry(menus[size_t(current)], EntryKind::Submenu, trimmed(line.substr(0, eq), "<>"), 0, n);
                submenu.folder = folderForRelativeCommands(line.substr(eq + 1));
                addEntry(submenu, EntryKind::Command, openFolderText, commandIdOfLine(j), 0);
                addSeparator(submenu);
            } else {
                addEntry(menus[size_t(current)], EntryKind::Submenu, trimmed(line, "<>"), 0, n);
            }
            current = n;
            break;
        }
        case LineKind::Item: {
            const size_t eq = line.find('=');
            // The caption is the text before the first "=". The slot records the menu the item
            // stands in directly.
            addEntry(menus[size_t(current)], EntryKind::Command, line.data(),
                     eq == std::string::npos ? line.size() : eq, commandIdOfLine(j), 0);
            itemSubmenus[j] = current;
            lastItemLine = j;
            break;
        }
        }
    }
    // With no item lines, lastItemLine stays 0 and one slot remains.
    itemSubmenus.resize(lastItemLine + 1);
    return tree;
}

MenuTree buildMenuTree(const std::string& menuText, const std::string& openFolderText) {
    return buildMenuTree(splitMenuText(menuText), openFolderText);
}

// " \\srv\share>" keeps its two backslashes and gives "\\srv\share>". " \data>" gives "data>", and
// " \\>" gives ">". Text of only spaces gives an empty string.
std::string folderForRelativeCommands(const std::string& afterEquals) {
    const size_t start = afterEquals.find_first_not_of(' ');
    if (start == std::string::npos) return std::string();
    // A ">" there is the line's closing one: two backslashes alone are no network path.
    const char third = afterEquals.size() > start + 2 ? afterEquals[start + 2] : ' ';
    const bool network = afterEquals.compare(start, 2, "\\\\") == 0 && third != ' ' && third != '\\' && third != '>';
    if (network) return afterEquals.substr(start);
    const size_t folderStart = afterEquals.find_first_not_of(" \\", start);
    return folderStart == std::string::npos ? std::string() : afterEquals.substr(folderStart);
}

size_t lineOfCommand(const MenuTree& tree, int32_t commandId) {
    if (commandId <= firstCommandId) return 0;
    const size_t line = size_t(commandId - firstCommandId);
    return line < tree.menuLines.size() ? line : 0;
}

std::string entriesNotShownCaption(size_t count) {
    return "(" + std::to_string(count) + (count == 1 ? " more entry not shown)" : " more entries not shown)");
}

// Line numbers past the last item line fall back to the root.
int32_t menuOfLine(const MenuTree& tree, size_t line) {
    return line < tree.itemSubmenus.size() ? tree.itemSubmenus[line] : 0;
}

} // namespace lauvik
