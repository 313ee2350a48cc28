// Menu definition text: splitting into lines, classifying them, and building the menu tree.
// The tree stands without any windowing system; the platform side only realises it.
#pragma once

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

// Module-wide tables of the menu being shown. menuLines is 1-based (slot 0 unused); the other
// tables are indexed by menu (0 the root) or, for itemSubmenus, by line number.
extern std::vector<std::string> menuLines;
extern std::vector<int32_t> submenuParents;
extern std::vector<std::string> submenuFolders;
extern std::vector<int32_t> itemSubmenus;
extern std::vector<std::vector<MenuEntry>> menuEntries; // the entries of each menu, in order

// Fills menuLines from the text: N lines for N - 1 CR LF pairs.
void splitMenuText(const std::string& menuText);
// Resets the per-menu tables to one entry each (the root), as before every build.
void resetMenuTables();
// Empties everything, as on unload.
void releaseMenuTables();

// Spaces (0x20 only) removed at both ends.
std::string trimSpaces(const std::string& text);
LineKind classifyLine(const std::string& trimmedLine);

// Builds the tree from menuLines (trimming them in place), with openFolderText heading every folder
// submenu. Starts with a fresh root; the per-menu tables must hold just the root entry.
void buildMenuTree(const std::string& openFolderText);

// The number of the line a command id leads back to, or 0 when it names no line of menuLines.
size_t lineOfCommand(int32_t commandId);

} // namespace lauvik
