// Splitting, classification and the one-pass tree build of menu definition text.
#include "menu/menu_tree.h"

namespace lauvik {

std::vector<std::string> menuLines(1);
std::vector<int32_t> submenuParents(1);
std::vector<std::string> submenuFolders(1);
std::vector<int32_t> itemSubmenus(1);
std::vector<std::vector<MenuEntry>> menuEntries(1);

void splitMenuText(const std::string& menuText) {
    menuLines.clear();
    menuLines.emplace_back();
    size_t start = 0;
    for (;;) {
        size_t pos = menuText.find("\r\n", start);
        if (pos == std::string::npos) {
            menuLines.emplace_back(menuText, start);
            return;
        }
        menuLines.emplace_back(menuText, start, pos - start);
        start = pos + 2;
    }
}

void resetMenuTables() {
    submenuParents.assign(1, 0);
    submenuFolders.assign(1, std::string());
    itemSubmenus.assign(1, 0);
    menuEntries.assign(1, std::vector<MenuEntry>());
}

void releaseMenuTables() {
    std::vector<std::string>().swap(menuLines);
    std::vector<int32_t>().swap(submenuParents);
    std::vector<std::string>().swap(submenuFolders);
    std::vector<int32_t>().swap(itemSubmenus);
    std::vector<std::vector<MenuEntry>>().swap(menuEntries);
}

std::string trimSpaces(const std::string& text) {
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

static void trimSpacesInPlace(std::string& text) {
    size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    size_t begin = 0;
    while (begin < end && text[begin] == ' ') ++begin;
    if (end < text.size()) text.resize(end);
    if (begin > 0) text.erase(0, begin);
}

static bool equalsLineTag(const std::string& s) {
    static const char tag[] = "<LINE>";
    if (s.size() != 6) return false;
    for (size_t i = 0; i < 6; ++i) {
        char c = s[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != tag[i]) return false;
    }
    return true;
}

LineKind classifyLine(const std::string& t) {
    if (t.empty()) return LineKind::EndOfMenu;
    if (equalsLineTag(t)) return LineKind::Separator;
    if (t.size() >= 2 && t[0] == '<' && t[1] == '/' && t.back() == '>') return LineKind::Closer;
    if (t[0] == '<' && t.back() == '>')
        return t.find('=') != std::string::npos ? LineKind::FolderSubmenu : LineKind::PlainSubmenu;
    return LineKind::Item;
}

// A submenu caption: whole runs of '<' and '>' removed at both ends, nothing else.
static std::string stripAngles(const std::string& text) {
    size_t begin = text.find_first_not_of("<>");
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_last_not_of("<>");
    return text.substr(begin, end - begin + 1);
}

static int32_t commandIdOfLine(size_t line) {
    int64_t id = int64_t(firstCommandId) + int64_t(line);
    return id <= lastCommandId ? int32_t(id) : 0;
}

// Appends an entry; a caption of exactly "-" always becomes a separator.
static void addEntry(int32_t menu, EntryKind kind, const char* caption, size_t length, int32_t commandId,
                     int32_t submenu) {
    std::vector<MenuEntry>& entries = menuEntries[size_t(menu)];
    entries.emplace_back();
    MenuEntry& entry = entries.back();
    if (length == 1 && caption[0] == '-') {
        entry.caption.assign(1, '-');
        return;
    }
    entry.kind = kind;
    entry.caption.assign(caption, length);
    if (kind == EntryKind::Command) entry.commandId = commandId;
    if (kind == EntryKind::Submenu) entry.submenu = submenu;
}

static void addEntry(int32_t menu, EntryKind kind, const std::string& caption, int32_t commandId, int32_t submenu) {
    addEntry(menu, kind, caption.data(), caption.size(), commandId, submenu);
}

static void addSeparator(int32_t menu) { addEntry(menu, EntryKind::Separator, "-", 1, 0, 0); }

void buildMenuTree(const std::string& openFolderText) {
    int32_t current = 0;
    const size_t lineCount = menuLines.size() - 1;
    menuEntries[0].reserve(lineCount < 64 ? lineCount : 64);
    for (size_t j = 1; j <= lineCount; ++j) {
        std::string& line = menuLines[j];
        trimSpacesInPlace(line);
        switch (classifyLine(line)) {
        case LineKind::EndOfMenu:
            return;
        case LineKind::Separator:
            addSeparator(current);
            break;
        case LineKind::Closer:
            current = submenuParents[size_t(current)];
            break;
        case LineKind::FolderSubmenu:
        case LineKind::PlainSubmenu: {
            const int32_t n = int32_t(menuEntries.size());
            submenuParents.push_back(current);
            submenuFolders.emplace_back();
            menuEntries.emplace_back();
            menuEntries.back().reserve(8);
            size_t eq = line.find('=');
            if (eq != std::string::npos) {
                addEntry(current, EntryKind::Submenu, stripAngles(line.substr(0, eq)), 0, n);
                size_t folderStart = line.find_first_not_of(" \\", eq + 1);
                if (folderStart != std::string::npos) submenuFolders[size_t(n)] = line.substr(folderStart);
                addEntry(n, EntryKind::Command, openFolderText, commandIdOfLine(j), 0);
                addSeparator(n);
            } else {
                addEntry(current, EntryKind::Submenu, stripAngles(line), 0, n);
            }
            current = n;
            break;
        }
        case LineKind::Item: {
            size_t eq = line.find('=');
            addEntry(current, EntryKind::Command, line.data(), eq == std::string::npos ? line.size() : eq,
                     commandIdOfLine(j), 0);
            if (j >= itemSubmenus.size()) {
                if (itemSubmenus.capacity() < menuLines.size()) itemSubmenus.reserve(menuLines.size());
                itemSubmenus.resize(j + 1, 0);
            }
            itemSubmenus[j] = current;
            break;
        }
        }
    }
}

size_t lineOfCommand(int32_t commandId) {
    if (commandId <= firstCommandId) return 0;
    size_t line = size_t(commandId - firstCommandId);
    return line < menuLines.size() ? line : 0;
}

} // namespace lauvik
