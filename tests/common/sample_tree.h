// The menu tree that the built-in sample text must give, with "Open Folder" as the open-folder caption.
// Shared by the native tree tests and the Wine test that walks the real menus.
#pragma once

namespace sample_tree {

enum Kind { Command, Separator, Submenu };

struct Row {
    int menu;            // index of the menu holding the entry
    Kind kind;
    const char* caption; // "-" for separators
    int id;              // command id, or the submenu's index for submenu entries
};

inline const Row rows[] = {
    {0, Command, "MenuTitle", 6001},
    {0, Separator, "-", 0},
    {0, Submenu, "Installed Programs", 1},
    {0, Submenu, "System", 2},
    {0, Command, "Notepad", 6017},
    {0, Command, "Calc", 6018},
    {0, Command, "Word", 6019},
    {0, Submenu, "Programs", 3},
    {0, Submenu, "GauntryStuff", 7},
    {0, Command, "blahblah", 6038},
    {0, Separator, "-", 0},
    {0, Command, "Edit Config", 6040},
    {0, Command, "Exit Config", 6041},
    {1, Command, "Open Folder", 6003},
    {1, Separator, "-", 0},
    {1, Command, "Program1", 6004},
    {1, Command, "Program2", 6005},
    {1, Command, "TextFile", 6006},
    {2, Command, "My Computer", 6009},
    {2, Command, "My Network Places", 6010},
    {2, Command, "Recycle Bin", 6011},
    {2, Command, "Task Manager", 6012},
    {2, Command, "System Properties", 6013},
    {2, Command, "Volume", 6014},
    {2, Command, "Date and Time", 6015},
    {3, Submenu, "AnythingYouWant", 4},
    {4, Command, "anything1", 6022},
    {4, Command, "anything2", 6023},
    {4, Submenu, "SubMenu", 5},
    {4, Command, "anything3", 6030},
    {5, Submenu, "AnotherOne", 6},
    {5, Command, "subitem", 6028},
    {6, Command, "Lauvik", 6026},
    {7, Command, "Client", 6034},
    {7, Command, "Config", 6035},
    {7, Command, "Help", 6036},
};

inline const int parents[] = {0, 0, 0, 0, 3, 4, 5, 0};

} // namespace sample_tree
