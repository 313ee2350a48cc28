// Menu definition text: splitting into lines, classifying them, and building the menu tree.
// The tree stands without any windowing system; the platform side only realises it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lauvik {

constexpr int32_t firstCommandId = 6000; // the command id of line j is firstCommandId + j
constexpr int32_t lastCommandId = 65535; // WM_COMMAND carries ids in 16 bits

enum class LineKind { EndOfMenu, Separator, Closer, FolderSubmenu, PlainSubmenu, Item };

enum class EntryKind { Separator, Command, Submenu };

struct MenuEntry {
    EntryKind kind = EntryKind::Separator;
    std::string caption;   // "-" for separators
    int32_t commandId = 0; // command entries; 0 for a line whose id would not fit in 16 bits (shown grayed)
    int32_t submenu = 0;   // submenu entries: index of the menu they open
};

// How much of a tree one build turns into platform menus. Menus are objects of the host's process, which has
// only so many, and a platform may insert entries in time that grows with the square of a menu's length.
struct MenuLimits {
    size_t maxMenus = 4096;          // menus created by one build, the root included
    size_t maxEntriesPerMenu = 2000; // entries shown in one menu, before the entry that counts the rest
};

// The caption of the grayed entry that ends a menu whose last `count` entries are left out.
std::string entriesNotShownCaption(size_t count);

// One menu of a tree.
struct Menu {
    std::vector<MenuEntry> entries; // in the order of the lines that made them
    int32_t parent = 0;             // the menu that was current at the opening line (0 for the root itself)
    std::string folder; // folder submenus only: folderForRelativeCommands of the text after the first "="
};

// What a build makes of menu definition text.
struct MenuTree {
    // Line j at index j (index 0 holds no line), trimmed by the build up to the end of the menu.
    std::vector<std::string> menuLines = std::vector<std::string>(1);
    // Menu 0 is the root, then one menu per submenu line in the order of the lines.
    std::vector<Menu> menus = std::vector<Menu>(1);
    // For each item line j, the menu it stands in directly; 0 for other lines. Ends at the last item line.
    std::vector<int32_t> itemSubmenus = std::vector<int32_t>(1);
};

// The lines of a text: N lines for N - 1 CR LF pairs, line j at index j (index 0 holds no line).
std::vector<std::string> splitMenuText(const std::string& menuText);

LineKind classifyLine(const std::string& trimmedLine);

// The folder that a folder submenu's ".\" commands are joined to, from the text after its line's first "=":
// without its leading spaces and backslashes, except that a network path (two backslashes and then a
// character other than a space or a backslash) keeps its two backslashes. Its closing ">" stays on it.
std::string folderForRelativeCommands(const std::string& afterEquals);

// Builds the tree of the lines (line j at index j), with openFolderText heading every folder submenu.
MenuTree buildMenuTree(std::vector<std::string> menuLines, const std::string& openFolderText);
// The same from the text, split first.
MenuTree buildMenuTree(const std::string& menuText, const std::string& openFolderText);

// The number of the line a command id leads back to, or 0 when it names no line of the tree.
size_t lineOfCommand(const MenuTree& tree, int32_t commandId);
// The menu an item line stands in directly; 0 (the root) for any other line number.
int32_t menuOfLine(const MenuTree& tree, size_t line);

} // namespace lauvik
