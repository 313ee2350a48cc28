// Which file or folder a menu entry's icon shows: the one its launch would start.
#include "menu/icons.h"
#include "menu/menu_tree.h"
#include "options/sample_menu.h"

#include <gtest/gtest.h>

#include <string>

using namespace lauvik;

namespace {

// One variable, so that the icon follows the launch's expansion.
struct OneVariable : VariableLookup {
    // Only TOOLS is known and expands to C:\Tools, so a row can see whether the icon follows the
    // launch's expansion.
    std::optional<std::string> find(const std::string& name) const override {
        if (name == "TOOLS") return std::string("C:\\Tools");
        return std::nullopt;
    }
};

struct CommandCase {
    const char* name;
    std::string text;
    int32_t line; // the line whose entry shows the icon
    // The file or folder the icon shows, or empty when the entry shows none.
    std::string target;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class CommandIcon : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandIcon, IsWhatTheLaunchStarts) {
    const CommandCase& c = GetParam();
    const MenuTree tree = buildMenuTree(c.text, "Open Folder");
    // Command ids count from firstCommandId, and the test adds the row's line to it, so each id
    // names the entry from that line.
    EXPECT_EQ(iconTargetOfCommand(tree, firstCommandId + c.line, OneVariable()), c.target);
}

// The sample menu text is built once at namespace scope so every row below can copy it.
const std::string sample = sampleMenuText();

// Parameters are cut from the program, and a quoted program keeps its inner space. A folder
// submenu's relative items are joined to its folder. Lines without '=', separators and plain
// submenu lines give no target. At the root, .\t.exe loses its dot but keeps its backslash.
INSTANTIATE_TEST_SUITE_P(
    Entries, CommandIcon,
    ::testing::Values(CommandCase{"program", sample, 17, "notepad.exe"},
                      CommandCase{"program_without_its_parameters", sample, 40, "client.exe"},
                      CommandCase{"relative_in_folder", sample, 4, "C:\\Program Files\\prog.exe"},
                      CommandCase{"document_in_folder", sample, 6, "C:\\Program Files\\textfile.txt"},
                      CommandCase{"open_folder_entry", sample, 3, "C:\\Program Files"},
                      CommandCase{"without_equals", sample, 1, ""},
                      CommandCase{"separator_line", sample, 2, ""},
                      CommandCase{"plain_submenu_line", sample, 8, ""},
                      CommandCase{"quoted_program", "A=\"C:\\P F\\a.exe\" -x", 1, "C:\\P F\\a.exe"},
                      CommandCase{"variable_expanded", "A=%TOOLS%\\t.exe -q", 1, "C:\\Tools\\t.exe"},
                      CommandCase{"relative_at_root", "A=.\\t.exe", 1, "\\t.exe"}),
    [](const auto& info) { return std::string(info.param.name); });

struct MenuCase {
    const char* name;
    std::string text;
    // The caption given to buildMenuTree for the open-folder entry. A dash gives the menu no
    // open-folder entry.
    const char* openFolderText;
    size_t menu;
    std::string target;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class SubmenuIcon : public ::testing::TestWithParam<MenuCase> {};

TEST_P(SubmenuIcon, IsItsFolderOrNone) {
    const MenuCase& c = GetParam();
    const MenuTree tree = buildMenuTree(c.text, c.openFolderText);
    // Menus are indexed from 0 for the root. Only a folder submenu has a target, and an index
    // outside the tree, such as 99, gives empty instead of failing.
    EXPECT_EQ(iconTargetOfMenu(tree, c.menu, OneVariable()), c.target);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, SubmenuIcon,
    ::testing::Values(MenuCase{"folder_submenu", sample, "Open Folder", 1, "C:\\Program Files"},
                      MenuCase{"plain_submenu", sample, "Open Folder", 2, ""},
                      MenuCase{"root", sample, "Open Folder", 0, ""},
                      MenuCase{"outside_the_tree", sample, "Open Folder", 99, ""},
                      // As the open-folder entry starts it: leading backslashes kept.
                      MenuCase{"network_folder", "<F=\\\\srv\\share>\r\nA=a", "Open Folder", 1, "\\\\srv\\share"},
                      MenuCase{"variable_folder", "<F=%TOOLS%\\bin>", "Open Folder", 1, "C:\\Tools\\bin"},
                      // No open-folder entry: the folder its relative items are joined to.
                      MenuCase{"open_folder_caption_dash", "<F=C:\\Dir>\r\nA=a", "-", 1, "C:\\Dir"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
