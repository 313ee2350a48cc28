// Live folders: the line, patterns, Explorer's order, captions, the entry cap and the command ids.
#include "menu/command.h"
#include "menu/live_folder.h"
#include "menu/menu_tree.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace lauvik;

namespace {

// ---- the line ----

struct FolderCase {
    // Each case holds the text after a folder line's "=", whether it is live, the folder left
    // without its patterns, and the patterns in order.
    const char* name;
    std::string folder;
    bool live;
    std::string base;
    std::vector<std::string> patterns;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class LiveLine : public ::testing::TestWithParam<FolderCase> {};

// folderWithoutPattern is checked for every line: for a line that is not live it must give the
// text unchanged.
TEST_P(LiveLine, SplitsFolderAndPatterns) {
    const FolderCase& c = GetParam();
    std::optional<LiveFolder> live = liveFolderOf(c.folder);
    ASSERT_EQ(live.has_value(), c.live);
    EXPECT_EQ(folderWithoutPattern(c.folder), c.base);
    if (live) {
        EXPECT_EQ(live->patterns, c.patterns);
    }
}

// A line is live when its last backslash-separated part holds '*' or '?'. That part splits on ';'
// with each piece trimmed and empty pieces dropped. A wildcard in an earlier part leaves the line
// plain, and a line without a backslash is all pattern with an empty folder.
INSTANTIATE_TEST_SUITE_P(
    Folders, LiveLine,
    ::testing::Values(
        FolderCase{"star", "C:\\Users\\me\\Documents\\*", true, "C:\\Users\\me\\Documents", {"*"}},
        FolderCase{"two_patterns", "C:\\Tools\\*.exe;*.lnk", true, "C:\\Tools", {"*.exe", "*.lnk"}},
        FolderCase{"question_mark", "D:\\Logs\\day?.txt", true, "D:\\Logs", {"day?.txt"}},
        FolderCase{"spaces_and_empty_pieces", "C:\\T\\ *.exe ;; *.bat", true, "C:\\T", {"*.exe", "*.bat"}},
        FolderCase{"plain_folder", "C:\\Program Files", false, "C:\\Program Files", {}},
        FolderCase{"star_in_an_earlier_part", "C:\\A*\\B", false, "C:\\A*\\B", {}},
        FolderCase{"network_folder", "\\\\srv\\share\\*.txt", true, "\\\\srv\\share", {"*.txt"}},
        FolderCase{"no_backslash", "*.txt", true, "", {"*.txt"}},
        FolderCase{"empty", "", false, "", {}}));

// Both the Tools open-folder entry and its ".\" item use C:\Tools with the patterns dropped. The
// Docs entry keeps %HOME% unexpanded, since resolving a command does no variable lookup. The tree
// holds the root and two submenus.
TEST(LiveLineCommands, OpenFolderEntryAndRelativeItemsUseTheFolderWithoutItsPattern) {
    const MenuTree tree = buildMenuTree("<Tools=C:\\Tools\\*.exe;*.lnk>\r\n  Notes=.\\notes.txt\r\n</Tools>\r\n"
                                        "<Docs=%HOME%\\*>\r\n</Docs>",
                                        "Open Folder");
    EXPECT_EQ(resolveCommand(tree, firstCommandId + 1), "C:\\Tools");
    EXPECT_EQ(resolveCommand(tree, firstCommandId + 2), "C:\\Tools\\notes.txt");
    EXPECT_EQ(resolveCommand(tree, firstCommandId + 4), "%HOME%");
    ASSERT_EQ(tree.menus.size(), 3u);
    EXPECT_EQ(tree.menus[1].entries.size(), 3u) << "open-folder entry, separator, the written line";
}

// This lookup knows only HOME; every other name is unknown.
class Table : public VariableLookup {
public:
    std::optional<std::string> find(const std::string& name) const override {
        if (name == "HOME") return std::string("C:\\Users\\me");
        return std::nullopt;
    }
};

// Menus are looked up by index. Menus 1 and 2 are live, with HOME expanded and the space before
// the network path trimmed. The plain folder, the non-folder menu, the root and an index past the
// end give nothing.
TEST(LiveLineCommands, TheMenuKnowsItsLiveFolder) {
    const MenuTree tree = buildMenuTree("<Docs=%HOME%\\*>\r\n</Docs>\r\n<Net= \\\\srv\\share\\*.txt>\r\n</Net>\r\n"
                                        "<Plain=C:\\Dir>\r\n</Plain>\r\n<Menu>\r\n</Menu>",
                                        "Open Folder");
    const Table variables;
    std::optional<LiveFolder> docs = liveFolderOfMenu(tree, 1, variables);
    ASSERT_TRUE(docs);
    EXPECT_EQ(docs->folder, "C:\\Users\\me");
    std::optional<LiveFolder> net = liveFolderOfMenu(tree, 2, variables);
    ASSERT_TRUE(net);
    EXPECT_EQ(net->folder, "\\\\srv\\share") << "a network folder keeps its leading backslashes";
    EXPECT_EQ(net->patterns, std::vector<std::string>{"*.txt"});
    EXPECT_FALSE(liveFolderOfMenu(tree, 3, variables));
    EXPECT_FALSE(liveFolderOfMenu(tree, 4, variables));
    EXPECT_FALSE(liveFolderOfMenu(tree, 0, variables));
    EXPECT_FALSE(liveFolderOfMenu(tree, 9, variables));
}

// A folder line without a wildcard resolves exactly as it did before live folders.
TEST(LiveLineCommands, PlainFolderLinesAreUnchanged) {
    const MenuTree tree = buildMenuTree("<F=C:\\Dir>\r\nA=.\\a.exe", "Open Folder");
    EXPECT_EQ(resolveCommand(tree, firstCommandId + 1), "C:\\Dir");
    EXPECT_EQ(resolveCommand(tree, firstCommandId + 2), "C:\\Dir\\a.exe");
}

// ---- patterns ----

struct MatchCase {
    // Names and patterns are wide, so case-blind matching is tested beyond ASCII.
    const char* name;
    WideText file;
    WideText pattern;
    bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class Pattern : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Pattern, MatchesAsWindowsDoes) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(matchesPattern(c.file, c.pattern), c.matches);
}

// '*' matches any run, backtracking as "*X*c" needs, and '?' matches exactly one character. Case
// is ignored for Greek and Cyrillic too. "*.*" and "name.*" also match a name with no dot, while a
// trailing '.' matches only names without an extension.
INSTANTIATE_TEST_SUITE_P(
    Wildcards, Pattern,
    ::testing::Values(MatchCase{"star_all", u"anything.txt", u"*", true},
                      MatchCase{"extension", u"tool.exe", u"*.exe", true},
                      MatchCase{"extension_case_blind", u"TOOL.EXE", u"*.exe", true},
                      MatchCase{"other_extension", u"tool.exe.txt", u"*.exe", false},
                      MatchCase{"question_one_character", u"day1.txt", u"day?.txt", true},
                      MatchCase{"question_not_zero", u"day.txt", u"day?.txt", false},
                      MatchCase{"question_not_two", u"day12.txt", u"day?.txt", false},
                      MatchCase{"star_in_the_middle", u"report-2024-final.doc", u"report*final.doc", true},
                      MatchCase{"star_backtracks", u"aXbXc", u"*X*c", true},
                      MatchCase{"star_dot_star_without_dot", u"README", u"*.*", true},
                      MatchCase{"name_dot_star_without_dot", u"readme", u"readme.*", true},
                      MatchCase{"trailing_dot_no_extension", u"Makefile", u"*.", true},
                      MatchCase{"trailing_dot_with_extension", u"make.txt", u"*.", false},
                      MatchCase{"greek_case_blind", u"\u03A9MEGA.txt", u"\u03C9mega.*", true},
                      MatchCase{"cyrillic_case_blind", u"\u0424\u0430\u0439\u043B.txt", u"\u0444*.txt", true},
                      MatchCase{"literal_mismatch", u"abc", u"abd", false}));

// A name is kept when any one of the patterns matches it.
TEST(Patterns, AnyOfSeveral) {
    const std::vector<WideText> patterns = {u"*.exe", u"*.lnk"};
    EXPECT_TRUE(matchesAnyPattern(u"a.lnk", patterns));
    EXPECT_TRUE(matchesAnyPattern(u"b.EXE", patterns));
    EXPECT_FALSE(matchesAnyPattern(u"c.txt", patterns));
}

// ---- order ----

TEST(NaturalOrder, DigitRunsByValueAndCaseBlind) {
    // Digit runs compare by value, so 2 < 10 and "file2b" < "file10a". Case is ignored, and a name
    // that is a prefix of another sorts first.
    EXPECT_LT(compareNatural(u"2.txt", u"10.txt"), 0);
    EXPECT_GT(compareNatural(u"10.txt", u"9.txt"), 0);
    EXPECT_LT(compareNatural(u"file2b", u"file10a"), 0);
    EXPECT_EQ(compareNatural(u"Apple", u"apple"), 0);
    EXPECT_LT(compareNatural(u"apple", u"Banana"), 0);
    EXPECT_LT(compareNatural(u"a", u"ab"), 0);
    EXPECT_EQ(compareNatural(u"x007", u"x7"), 0) << "leading zeros do not change the value";
    // The order between classes is punctuation, then digits, then ASCII letters, then letters
    // outside ASCII.
    EXPECT_LT(compareNatural(u"_notes", u"1.txt"), 0) << "punctuation before digits";
    EXPECT_LT(compareNatural(u"9", u"a"), 0) << "digits before letters";
    EXPECT_LT(compareNatural(u"zeta", u"\u03A9"), 0) << "letters outside ASCII after the ASCII letters";
}

TEST(NaturalOrder, FoldersFirstHiddenAndSystemLeftOut) {
    // The fields are name, folder, hidden and system. The last field stays empty here; the
    // long-path test fills it with a short path.
    std::vector<FolderItem> items = {
        {u"10.txt", false, false, false, {}}, {u"b", true, false, false, {}},   {u"2.txt", false, false, false, {}},
        {u"A", true, false, false, {}},       {u".", true, false, false, {}},   {u"..", true, false, false, {}},
        {u"secret", false, true, false, {}},  {u"boot", false, false, true, {}}, {u"Hidden dir", true, true, false, {}},
        {u"a.TXT", false, false, false, {}},
    };
    std::vector<WideText> names;
    for (const FolderItem& item : arrangeFolderItems(items)) names.push_back(item.name);
    // "." and ".." are dropped, as are hidden or system items, folders included. Folders come
    // first, then files, each in natural order, so A before b and 2.txt before 10.txt before
    // a.TXT.
    EXPECT_EQ(names, (std::vector<WideText>{u"A", u"b", u"2.txt", u"10.txt", u"a.TXT"}));
}

// ---- captions and entries ----

struct CaptionCase {
    const char* name;
    WideText file;
    bool folder;
    WideText caption;
};

void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.name; }

class Caption : public ::testing::TestWithParam<CaptionCase> {};

// The caption depends only on the name and whether it is a folder.
TEST_P(Caption, AsExplorerShowsIt) {
    const CaptionCase& c = GetParam();
    EXPECT_EQ(liveCaption(c.file, c.folder), c.caption);
}

// The .lnk and .url extensions are dropped in any case, except for a folder or a name that is only
// the extension. Every '&' is doubled so the menu shows it rather than an underline.
INSTANTIATE_TEST_SUITE_P(Names, Caption,
                         ::testing::Values(CaptionCase{"shortcut", u"Editor.lnk", false, u"Editor"},
                                           CaptionCase{"shortcut_upper", u"Editor.LNK", false, u"Editor"},
                                           CaptionCase{"internet_shortcut", u"Site.url", false, u"Site"},
                                           CaptionCase{"document", u"notes.txt", false, u"notes.txt"},
                                           CaptionCase{"only_an_extension", u".lnk", false, u".lnk"},
                                           CaptionCase{"folder_named_like_a_shortcut", u"x.lnk", true, u"x.lnk"},
                                           CaptionCase{"ampersand", u"Tom & Jerry.txt", false, u"Tom && Jerry.txt"},
                                           CaptionCase{"ampersand_shortcut", u"R&D.lnk", false, u"R&&D"}));

// Names are "f" plus the last digit of k, so they repeat after ten. Only the counts matter to the
// callers.
std::vector<FolderItem> files(size_t count) {
    std::vector<FolderItem> items;
    for (size_t k = 1; k <= count; ++k)
        items.push_back({u"f" + WideText(1, char16_t(u'0' + k % 10)), false, false, false, {}});
    return items;
}

// The folder shows although no pattern matches it, and b.txt is left out. c.lnk has the caption
// "c" but launches its full path joined under the folder.
TEST(Contents, FilesMatchAPatternFoldersAlwaysShow) {
    const std::vector<FolderItem> items =
        arrangeFolderItems({{u"sub", true, false, false, {}}, {u"a.exe", false, false, false, {}},
                            {u"b.txt", false, false, false, {}}, {u"c.lnk", false, false, false, {}}});
    const LiveContents contents = liveContents(items, u"C:\\T", {u"*.exe", u"*.lnk"}, 2000);
    ASSERT_EQ(contents.entries.size(), 3u);
    EXPECT_EQ(contents.entries[0].kind, LiveEntryKind::Folder);
    EXPECT_EQ(contents.entries[0].path, u"C:\\T\\sub");
    EXPECT_EQ(contents.entries[1].caption, u"a.exe");
    EXPECT_EQ(contents.entries[2].caption, u"c");
    EXPECT_EQ(contents.entries[2].launchPath, u"C:\\T\\c.lnk");
    EXPECT_EQ(contents.notShown, 0u);
}

// An empty listing, and a listing where nothing matches, each give one Empty entry captioned
// "(empty)".
TEST(Contents, NothingMatchingShowsOneEmptyEntry) {
    const LiveContents none = liveContents({}, u"C:\\T", {u"*"}, 2000);
    ASSERT_EQ(none.entries.size(), 1u);
    EXPECT_EQ(none.entries[0].kind, LiveEntryKind::Empty);
    EXPECT_EQ(none.entries[0].caption, u"(empty)");
    const LiveContents unmatched = liveContents(files(3), u"C:\\T", {u"*.exe"}, 2000);
    ASSERT_EQ(unmatched.entries.size(), 1u);
    EXPECT_EQ(unmatched.entries[0].kind, LiveEntryKind::Empty);
}

// With room for 1997 out of 2500 files, the first 1997 are listed and 503 are counted. With no
// room, nothing is listed and all 4 are counted.
TEST(Contents, TheRoomCapsTheEntriesAndCountsTheRest) {
    const LiveContents contents = liveContents(files(2500), u"C:\\T", {u"*"}, 1997);
    EXPECT_EQ(contents.entries.size(), 1997u);
    EXPECT_EQ(contents.notShown, 503u);
    EXPECT_EQ(entriesNotShownCaption(contents.notShown), "(503 more entries not shown)");
    const LiveContents noRoom = liveContents(files(4), u"C:\\T", {u"*"}, 0);
    EXPECT_EQ(noRoom.entries.size(), 0u);
    EXPECT_EQ(noRoom.notShown, 4u);
}

// The folder is 253 characters. With "\" and a 24-character name the path reaches 278, past
// longestStartablePath, so the launch path falls back to the item's short path. When there is
// none, the launch path is empty.
TEST(Contents, APathTooLongToStartIsListedWithoutALaunchPath) {
    const WideText folder = u"C:\\" + WideText(250, u'd');
    FolderItem withShort{WideText(20, u'n') + u".txt", false, false, false, u"C:\\DDDDDD~1\\NNNNNN~1.TXT"};
    FolderItem without{WideText(21, u'n') + u".txt", false, false, false, {}};
    const LiveContents contents = liveContents(arrangeFolderItems({withShort, without}), folder, {u"*"}, 2000);
    ASSERT_EQ(contents.entries.size(), 2u);
    EXPECT_GT(contents.entries[0].path.size(), longestStartablePath);
    EXPECT_EQ(contents.entries[0].launchPath, u"C:\\DDDDDD~1\\NNNNNN~1.TXT");
    EXPECT_EQ(contents.entries[1].launchPath, u"") << "listed, but nothing to start: grayed";
    EXPECT_EQ(liveContents(files(1), u"C:\\T", {u"*"}, 5).entries[0].launchPath, u"C:\\T\\f1");
}

// A backslash is added only when the folder does not already end with one.
TEST(Contents, JoinAddsOneBackslash) {
    EXPECT_EQ(joinPath(u"C:\\", u"a"), u"C:\\a");
    EXPECT_EQ(joinPath(u"C:\\T", u"a"), u"C:\\T\\a");
}

// ---- command ids ----

TEST(LiveIds, NeverALineIdAndNeverZeroOrADialogId) {
    // With 50 lines, the ids from firstCommandId through firstCommandId + 50 belong to the lines,
    // and live ids must avoid them.
    const size_t lineCount = 50;
    LiveCommandIds ids(lineCount);
    std::set<int32_t> seen;
    // add returns 0 once no free id is left, which ends the loop. Every id before that must be
    // new, outside the line range, and within firstLow to lastHigh.
    for (;;) {
        const int32_t id = ids.add(1, u"x");
        if (id == 0) break;
        EXPECT_TRUE(seen.insert(id).second) << id;
        EXPECT_FALSE(id >= firstCommandId && id <= firstCommandId + int32_t(lineCount)) << id;
        EXPECT_GE(id, LiveCommandIds::firstLow);
        EXPECT_LE(id, LiveCommandIds::lastHigh);
    }
    EXPECT_EQ(seen.size(), size_t(5000 + (65534 - 6050)));
}

// With this many lines, only the 5000 ids of the low range stay free.
TEST(LiveIds, ALongTextLeavesTheLowRange) {
    LiveCommandIds ids(59535);
    EXPECT_EQ(ids.freeCount(), 5000u);
}

// release(7) frees the ids of opening 7. The next add avoids the ids just freed, and asking for a
// freed, unknown or line id gives null rather than some other file.
TEST(LiveIds, AStaleIdOpensWhatItShowedOrNothingNeverAnotherFile) {
    LiveCommandIds ids(10);
    const int32_t a = ids.add(7, u"C:\\T\\a.txt");
    const int32_t b = ids.add(7, u"C:\\T\\b.txt");
    ASSERT_NE(a, 0);
    ASSERT_NE(a, b);
    // The menu is read again: a new opening of the same menu gets other ids, the old ones are freed.
    ids.release(7);
    const int32_t c = ids.add(8, u"C:\\T\\new.txt");
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(ids.target(a), nullptr) << "a freed id opens nothing";
    ASSERT_NE(ids.target(c), nullptr);
    EXPECT_EQ(*ids.target(c), u"C:\\T\\new.txt");
    // While its opening lasts, an id keeps its target whatever else is handed out.
    for (int k = 0; k < 3000; ++k) ids.add(9, u"other");
    EXPECT_EQ(*ids.target(c), u"C:\\T\\new.txt");
    EXPECT_EQ(ids.target(999), nullptr);
    EXPECT_EQ(ids.target(firstCommandId + 3), nullptr);
}

// A freed id goes to the back of the free order. The next total - 1 adds give other ids, and only
// the add after them returns it.
TEST(LiveIds, FreedIdsComeBackOnlyAfterEveryOtherFreeId) {
    LiveCommandIds ids(0);
    const size_t total = ids.freeCount();
    const int32_t first = ids.add(1, u"a");
    ids.release(1);
    for (size_t k = 1; k < total; ++k) EXPECT_NE(ids.add(2, u"b"), first);
    EXPECT_EQ(ids.add(2, u"b"), first);
}

} // namespace
