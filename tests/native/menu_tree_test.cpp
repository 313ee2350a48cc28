// Splitting, classification and tree building of menu definition text.
#include "menu/menu_tree.h"
#include "options/sample_menu.h"
#include "tests/common/sample_tree.h"

#include <gtest/gtest.h>

#include <string>

using namespace lauvik;

namespace {

// Wraps buildMenuTree with "Open Folder" as the default open-folder caption. That caption is the
// first entry of every folder submenu in the expected trees below.
MenuTree build(const std::string& text, const std::string& openFolder = "Open Folder") {
    return buildMenuTree(text, openFolder);
}

// The whole tree in one line: menus separated by " / ", each "k<parent:" followed by its entries,
// a command as "Caption#id" (or "Caption#grayed"), a separator as "-", a submenu as "Caption>k".
std::string render(const MenuTree& tree) {
    std::string out;
    for (size_t k = 0; k < tree.menus.size(); ++k) {
        if (k) out += " / ";
        // Each menu prints its own index and then its parent's index. The root also reports parent
        // 0, so an empty tree renders as "0<0:".
        out += std::to_string(k) + "<" + std::to_string(tree.menus[k].parent) + ":";
        bool first = true;
        for (const MenuEntry& e : tree.menus[k].entries) {
            out += first ? "" : "|";
            first = false;
            switch (e.kind) {
            case EntryKind::Separator: out += "-"; break;
            case EntryKind::Command:
                // An id of 0 prints as "grayed". The tests below expect id 0 for a command whose
                // line number would push its id past 65535.
                out += e.caption + "#" + (e.commandId ? std::to_string(e.commandId) : "grayed");
                break;
            case EntryKind::Submenu: out += e.caption + ">" + std::to_string(e.submenu); break;
            }
        }
    }
    return out;
}

// A named table row: the menu definition text, and the render() form of the tree it must build.
struct TreeCase {
    const char* name;
    std::string text;
    std::string tree;
};

// Makes gtest print only the case name, so a failing row's long text is not dumped as the
// parameter.
void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class TreeTable : public ::testing::TestWithParam<TreeCase> {};

TEST_P(TreeTable, BuildsTree) {
    EXPECT_EQ(render(build(GetParam().text)), GetParam().tree) << "text: " << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TreeTable,
    ::testing::Values(
        TreeCase{"empty", "", "0<0:"},
        TreeCase{"one_item", "Notepad=notepad.exe", "0<0:Notepad#6001"},
        TreeCase{"item_without_equals", "MenuTitle", "0<0:MenuTitle#6001"},
        TreeCase{"blank_line_ends_menu", "A=a\r\n\r\nB=b", "0<0:A#6001"},
        TreeCase{"spaces_only_line_ends_menu", "A=a\r\n   \r\nB=b", "0<0:A#6001"},
        TreeCase{"trailing_crlf", "A=a\r\n", "0<0:A#6001"},
        TreeCase{"line_tag_any_case", "<LINE>\r\n<line>\r\n<LiNe>", "0<0:-|-|-"},
        TreeCase{"line_tag_going_on_is_item", "<LINE>x=y.exe\r\n<LINE>", "0<0:<LINE>x#6001|-"},
        TreeCase{"line_tag_with_spaces_is_submenu", "< LINE >", "0<0: LINE >1 / 1<0:"},
        TreeCase{"tab_is_not_trimmed", "\t<Sub>", "0<0:\t<Sub>#6001"},
        TreeCase{"empty_brackets", "<>\r\nA=a\r\n</>\r\nB=b", "0<0:>1|B#6004 / 1<0:A#6002"},
        TreeCase{"dash_item_is_separator", "-\r\n-=x\r\nA=a", "0<0:-|-|A#6003"},
        TreeCase{"spaces_around_equals_kept", "A b = c", "0<0:A b #6001"},
        TreeCase{"ids_count_every_line", "<S>\r\n<LINE>\r\n</S>\r\nX\r\n<T>\r\nY=y",
                 "0<0:S>1|X#6004|T>2 / 1<0:- / 2<0:Y#6006"},
        TreeCase{"closer_at_root_changes_nothing", "</A>\r\n</B>\r\nA=a", "0<0:A#6003"},
        TreeCase{"missing_closer_keeps_submenu_open", "<S>\r\nA=a\r\nB=b", "0<0:S>1 / 1<0:A#6002|B#6003"},
        TreeCase{"closer_with_equals", "<S>\r\n</S=x>\r\nA=a", "0<0:S>1|A#6003 / 1<0:"},
        TreeCase{"folder_submenu", "<Tools=C:\\Tools>\r\nA=.\\a.exe\r\n</Tools>",
                 "0<0:Tools>1 / 1<0:Open Folder#6001|-|A#6002"},
        TreeCase{"angle_runs_stripped_from_caption", "<<>a<b>><=x>", "0<0:a<b>1 / 1<0:Open Folder#6001|-"},
        TreeCase{"dash_submenu_hangs_nowhere", "<->\r\nA=a\r\n</->\r\nB=b", "0<0:-|B#6004 / 1<0:A#6002"},
        TreeCase{"broken_tags_are_items", "<\r\n<abc\r\nabc>", "0<0:<#6001|<abc#6002|abc>#6003"},
        TreeCase{"nested", "<A>\r\n<B>\r\nx=1\r\n</B>\r\ny=2\r\n</A>\r\nz=3",
                 "0<0:A>1|z#6007 / 1<0:B>2|y#6005 / 2<1:x#6003"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuTree, OpenFolderCaptionDashIsSeparator) {
    EXPECT_EQ(render(build("<F=C:\\x>\r\nA=a", "-")), "0<0:F>1 / 1<0:-|-|A#6002");
}

TEST(MenuTree, SplitCountsCrLfPairsOnly) {
    // Only CR LF pairs split the text; a lone CR or LF stays inside the line. Slot 0 holds no
    // line, so each index equals its line number. The trailing CR LF leaves an empty last line.
    const std::vector<std::string> lines = splitMenuText("a\rb\nc\r\nd\r\n");
    ASSERT_EQ(lines.size(), 4u); // slot 0 and three lines
    EXPECT_EQ(lines[1], "a\rb\nc");
    EXPECT_EQ(lines[2], "d");
    EXPECT_EQ(lines[3], "");
    // Empty text still gives slot 0 plus one empty line.
    EXPECT_EQ(splitMenuText("").size(), 2u);
}

TEST(MenuTree, BuildTrimsLinesInPlaceUpToTheEnd) {
    const MenuTree tree = build("  A=a  \r\n  \r\n  B=b  ");
    const std::vector<std::string>& menuLines = tree.menuLines;
    EXPECT_EQ(menuLines[1], "A=a");
    EXPECT_EQ(menuLines[2], "");
    EXPECT_EQ(menuLines[3], "  B=b  ");
}

TEST(MenuTree, FolderTextAndItemMenus) {
    // Three backslashes are no network path: all go, with the spaces before them.
    const MenuTree tree = build("<F=  \\\\\\C:\\Dir\\ >\r\nA=.\\a\r\n</F>\r\nB=b\r\n<P>\r\nC=c");
    // Three menus: the root, the folder submenu F, and the plain submenu P.
    ASSERT_EQ(tree.menus.size(), 3u);
    EXPECT_EQ(tree.menus[0].folder, "");
    EXPECT_EQ(tree.menus[1].folder, "C:\\Dir\\ >");
    // A submenu tag without "=" has no folder text, like the root.
    EXPECT_EQ(tree.menus[2].folder, "");
    // itemSubmenus ends at the last item line; non-item lines hold 0.
    EXPECT_EQ(tree.itemSubmenus, (std::vector<int32_t>{0, 0, 1, 0, 0, 0, 2}));
}

TEST(MenuTree, SampleGivesTheExpectedTree) {
    const MenuTree tree = build(sampleMenuText());
    ASSERT_EQ(tree.menus.size(), 8u);
    // position[k] counts the entries of menu k matched so far, so the rows are checked against
    // each menu in order.
    size_t position[8] = {};
    for (const sample_tree::Row& row : sample_tree::rows) {
        SCOPED_TRACE(std::string("menu ") + std::to_string(row.menu) + " entry " + row.caption);
        const auto& entries = tree.menus[size_t(row.menu)].entries;
        ASSERT_LT(position[row.menu], entries.size());
        const MenuEntry& e = entries[position[row.menu]++];
        EXPECT_EQ(e.caption, row.caption);
        switch (row.kind) {
        case sample_tree::Command:
            EXPECT_EQ(e.kind, EntryKind::Command);
            EXPECT_EQ(e.commandId, row.id);
            break;
        case sample_tree::Separator: EXPECT_EQ(e.kind, EntryKind::Separator); break;
        case sample_tree::Submenu:
            EXPECT_EQ(e.kind, EntryKind::Submenu);
            EXPECT_EQ(e.submenu, row.id);
            break;
        }
    }
    for (size_t k = 0; k < 8; ++k) {
        // Every entry must have been matched, so a menu with extra entries fails here.
        EXPECT_EQ(position[k], tree.menus[k].entries.size()) << "menu " << k;
        EXPECT_EQ(tree.menus[k].parent, sample_tree::parents[k]) << "menu " << k;
    }
    EXPECT_EQ(tree.menus[1].folder, "C:\\Program Files>");
    EXPECT_EQ(tree.itemSubmenus[4], 1);
    EXPECT_EQ(tree.menuLines[4], "Program1=.\\prog.exe");
}

TEST(MenuTree, IdsBeyondSixteenBitsAreGrayedNotWrapped) {
    // Line 59535 is the last whose id (65535) fits; line 59536 would wrap to 0.
    std::string text;
    for (int i = 1; i < 59535; ++i) text += "<LINE>\r\n";
    text += "Last=last.exe\r\nBeyond=beyond.exe\r\n<F=C:\\x>";
    const MenuTree tree = build(text);
    const auto& root = tree.menus[0].entries;
    // The root holds 59534 separators plus Last, Beyond and the submenu entry for F.
    ASSERT_EQ(root.size(), 59534u + 3u);
    EXPECT_EQ(root[59534].commandId, 65535);
    EXPECT_EQ(root[59535].caption, "Beyond");
    EXPECT_EQ(root[59535].kind, EntryKind::Command);
    EXPECT_EQ(root[59535].commandId, 0);
    EXPECT_EQ(tree.menus[1].entries[0].commandId, 0); // the open-folder entry of line 59537
    // Maps the id back by subtracting 6000: 65535 - 6000 = 59535.
    EXPECT_EQ(lineOfCommand(tree, 65535), 59535u);
}

TEST(MenuTree, LineOfCommandStaysInsideTheLines) {
    const MenuTree tree = build("A=a\r\nB=b");
    EXPECT_EQ(lineOfCommand(tree, 6001), 1u);
    EXPECT_EQ(lineOfCommand(tree, 6002), 2u);
    EXPECT_EQ(lineOfCommand(tree, 6003), 0u);
    EXPECT_EQ(lineOfCommand(tree, 6000), 0u);
    EXPECT_EQ(lineOfCommand(tree, 2), 0u);
    EXPECT_EQ(lineOfCommand(tree, -1), 0u);
}

TEST(MenuTree, TwoBuildsShareNothing) {
    // If state carried over between builds, the second render would show the first text's submenu
    // or its ids.
    const MenuTree first = build("<S>\r\nA=a");
    const MenuTree second = build("B=b");
    EXPECT_EQ(render(first), "0<0:S>1 / 1<0:A#6002");
    EXPECT_EQ(render(second), "0<0:B#6001");
}

TEST(MenuTree, NotShownCaptionCountsTheEntries) {
    // One entry takes the singular word "entry"; any other count takes "entries".
    EXPECT_EQ(entriesNotShownCaption(1), "(1 more entry not shown)");
    EXPECT_EQ(entriesNotShownCaption(57535), "(57535 more entries not shown)");
}

} // namespace
