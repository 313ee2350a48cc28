// The folder-to-menu generator against an in-memory folder tree: lines, trims, filter, walk order, links,
// the progress hook and stopping a walk.
#include "menu/generator.h"
#include "menu/command.h"
#include "menu/menu_tree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace lauvik;

namespace {

// An in-memory tree: folders by full path, each with its entries in listing order; links map a folder
// path onto another folder path, as junctions and symbolic links do.
class FakeTree : public DirectoryLister {
public:
    // One listed entry; form tells the generator which way the name could be written, so tests can
    // feed short and left-out names without any encoding.
    struct Entry {
        std::string name;
        bool folder = false;
        bool hidden = false;
        bool system = false;
        NameForm form = NameForm::AsListed;
    };
    // Keyed by full path without a trailing backslash; a folder absent from the map lists as
    // empty.
    std::map<std::string, std::vector<Entry>> folders;
    std::map<std::string, std::string> links;
    // Every pattern passed to list, including ones it could not answer, so tests can check listing
    // order and that nothing is listed after a stop.
    std::vector<std::string> listed; // patterns in the order they were listed
    int identitiesAsked = 0;
    int attributesAsked = 0;

    // Only patterns ending in "\*.*" are answered; the folder part is resolved through links
    // first, and "." and ".." are returned ahead of the entries as a real listing returns them, so
    // the generator has to skip them.
    std::vector<DirEntry> list(const std::string& pattern) override {
        listed.push_back(pattern);
        std::vector<DirEntry> out;
        const std::string suffix = "\\*.*";
        if (pattern.size() < suffix.size() || pattern.compare(pattern.size() - 4, 4, suffix) != 0) return out;
        auto it = folders.find(resolve(pattern.substr(0, pattern.size() - 4)));
        if (it == folders.end()) return out;
        out.push_back({".", false, false});
        out.push_back({"..", false, false});
        // DirEntry is filled in the order name, hidden, system, form, folder.
        for (const Entry& e : it->second) out.push_back({e.name, e.hidden, e.system, e.form, e.folder});
        return out;
    }
    PathAttributes attributes(const std::string& path) override {
        ++attributesAsked;
        PathAttributes a;
        // A path counts as a directory through links, but link is set only for a path that is
        // itself a link key, so entries under a followed link are not reported as links.
        a.directory = folders.count(resolve(path)) != 0;
        a.link = links.count(path) != 0;
        return a;
    }
    // folderPart ends in a backslash, dropped before resolving; the identity is the resolved path,
    // so a link and the folder it reaches share one identity, which is how the walk finds it is
    // already inside a folder.
    bool folderIdentity(const std::string& folderPart, std::string& identity) override {
        ++identitiesAsked;
        std::string path = resolve(folderPart.substr(0, folderPart.size() - 1));
        if (!folders.count(path)) return false;
        identity = "id:" + path;
        return true;
    }

    // Adds a folder (and its entry in the parent's listing, when the parent is known).
    void folder(const std::string& path, std::vector<Entry> entries = {}) {
        // Each subfolder entry gets an empty listing of its own so the walk can enter it; a later
        // folder() call for that path replaces it with real entries, as toolsTree does for Bin.
        for (const Entry& e : entries)
            if (e.folder && !folders.count(path + "\\" + e.name)) folders[path + "\\" + e.name];
        folders[path] = std::move(entries);
    }

private:
    // Replaces a matching link prefix with its target, round after round, so a link reached
    // through another link resolves too; the 64-round limit ends loops of links. The prefix must
    // be followed by a backslash, so a link "T\Sub" leaves "T\Subway" alone. Example: "P\A\Up\A"
    // with Up mapped to P becomes "P\A".
    std::string resolve(std::string path) const {
        for (int round = 0; round < 64; ++round) {
            bool changed = false;
            for (const auto& [link, target] : links) {
                if (path == link || path.compare(0, link.size() + 1, link + "\\") == 0) {
                    path = target + path.substr(link.size());
                    changed = true;
                }
            }
            if (!changed) break;
        }
        return path;
    }
};

FakeTree::Entry file(const char* name) { return {name, false, false, false}; }
FakeTree::Entry dir(const char* name) { return {name, true, false, false}; }

// No progress hook and no name counts.
std::vector<std::string> generate(FakeTree& tree, const std::string& folderText, const std::string& types = "") {
    return generateFolderMenu(folderText, types, tree);
}

using Lines = std::vector<std::string>;

FakeTree toolsTree() {
    FakeTree t;
    t.folder("C:\\Tools", {file("a.exe"), dir("Bin"), file("readme.txt")});
    t.folder("C:\\Tools\\Bin", {file("b.exe")});
    return t;
}

// The outermost block's caption and path are the trimmed folder text, items are "name=.\name"
// relative to their block, a nested block carries its full path, and a folder's files come before
// its subfolders.
TEST(GenerateFolderMenu, WorkedExample) {
    FakeTree tree = toolsTree();
    const Lines lines = generate(tree, "C:\\Tools\\");
    EXPECT_EQ(lines, (Lines{"<C:\\Tools=C:\\Tools>", "a.exe=.\\a.exe", "readme.txt=.\\readme.txt",
                            "<Bin=C:\\Tools\\Bin>", "b.exe=.\\b.exe", "</Bin>", "</C:\\Tools>"}));
    // generatedText ends every line with CRLF, the last one included.
    EXPECT_EQ(generatedText(lines), "<C:\\Tools=C:\\Tools>\r\na.exe=.\\a.exe\r\nreadme.txt=.\\readme.txt\r\n"
                               "<Bin=C:\\Tools\\Bin>\r\nb.exe=.\\b.exe\r\n</Bin>\r\n</C:\\Tools>\r\n");
}

// Identities are asked for only once a link has been entered, so a tree without links needs none.
TEST(GenerateFolderMenu, NoIdentitiesAskedWithoutLinks) {
    FakeTree tree = toolsTree();
    generate(tree, "C:\\Tools");
    EXPECT_EQ(tree.identitiesAsked, 0);
}

// The filter drops files only; a folder whose files all fail it still gets its open and close
// lines.
TEST(GenerateFolderMenu, WorkedExampleFilteredKeepsFolderBlocks) {
    FakeTree tree = toolsTree();
    EXPECT_EQ(generate(tree, "C:\\Tools\\", "txt"),
              (Lines{"<C:\\Tools=C:\\Tools>", "readme.txt=.\\readme.txt", "<Bin=C:\\Tools\\Bin>", "</Bin>",
                     "</C:\\Tools>"}));
}

// A missing folder still yields its two block lines, and the earlier "txt" filter is not carried
// into later calls.
TEST(GenerateFolderMenu, SecondGenerationOwesNothingToTheFirst) {
    FakeTree tree = toolsTree();
    generate(tree, "C:\\Tools", "txt");
    EXPECT_EQ(generate(tree, "C:\\Missing"), (Lines{"<C:\\Missing=C:\\Missing>", "</C:\\Missing>"}));
    EXPECT_EQ(generate(tree, "C:\\Tools\\Bin"), (Lines{"<C:\\Tools\\Bin=C:\\Tools\\Bin>", "b.exe=.\\b.exe",
                                                     "</C:\\Tools\\Bin>"}));
}

struct TrimCase {
    const char* name;
    const char* folderText;
    const char* top;     // F: the caption and path of the outermost block
    const char* pattern; // the first listing asked for
};

TEST(GenerateFolderMenu, FolderTextTrims) {
    const TrimCase cases[] = {
        {"one trailing backslash", "C:\\Tools\\", "C:\\Tools", "C:\\Tools\\*.*"},
        {"surrounding spaces", "  C:\\Tools  ", "C:\\Tools", "C:\\Tools\\*.*"},
        {"two trailing backslashes", "C:\\Tools\\\\", "C:\\Tools", "C:\\Tools\\*.*"},
        {"inner doubled backslash kept", "C:\\\\Tools", "C:\\\\Tools", "C:\\\\Tools\\*.*"},
        {"drive root", "C:\\", "C:", "C:\\*.*"},
        {"leading backslashes of a share", "\\\\server\\share", "server\\share", "server\\share\\*.*"},
        {"backslashes only", "\\\\\\", "", "\\*.*"},
        {"backslashes and spaces", " \\ \\ ", "", "\\*.*"},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTree tree;
        const std::string top = c.top;
        EXPECT_EQ(generate(tree, c.folderText), (Lines{"<" + top + "=" + top + ">", "</" + top + ">"}));
        ASSERT_FALSE(tree.listed.empty());
        EXPECT_EQ(tree.listed.front(), c.pattern);
    }
}

struct FilterCase {
    const char* name;
    const char* types;
    Lines passing; // of the files in filterTree, in listing order
};

// Extensions compare without regard to case; a name with no dot is matched whole, "trailing." has
// an empty extension that only an empty entry matches, and "e. exe" has " exe", which the trimmed
// entry "exe" does not match.
TEST(GenerateFolderMenu, FileTypeFilter) {
    FakeTree tree;
    const char* files[] = {"a.EXE", "b.txt", "c.jpg", "Makefile", "d.Exe", "trailing.", "e. exe"};
    std::vector<FakeTree::Entry> entries;
    for (const char* f : files) entries.push_back(file(f));
    entries.push_back(dir("Sub"));
    tree.folder("T", entries);

    // "*.*" lets every file through only as the first entry; later in the list it is an ordinary
    // entry that matches nothing here.
    const FilterCase cases[] = {
        {"no types: all files", "", {"a.EXE", "b.txt", "c.jpg", "Makefile", "d.Exe", "trailing.", "e. exe"}},
        {"exe|TXT in any case", "exe|TXT", {"a.EXE", "b.txt", "d.Exe"}},
        {"default text", "exe|txt|jpg", {"a.EXE", "b.txt", "c.jpg", "d.Exe"}},
        {"name without a dot is its own extension", "MAKEFILE", {"Makefile"}},
        {"bars and spaces trimmed at the ends", "| exe |", {"a.EXE", "d.Exe"}},
        {"inner spaces kept", "exe | txt", {}},
        {"only spaces and bars: one empty entry", " | || ", {"trailing."}},
        {"star-dot-star first lets all through", "*.*|txt",
         {"a.EXE", "b.txt", "c.jpg", "Makefile", "d.Exe", "trailing.", "e. exe"}},
        {"star-dot-star later counts for nothing", "txt|*.*", {"b.txt"}},
        {"entry with its dot matches nothing", ".exe", {}},
        {"entry with leading space after the dot", " exe", {"a.EXE", "d.Exe"}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        Lines expected{"<T=T>"};
        for (const std::string& f : c.passing) expected.push_back(f + "=.\\" + f);
        // Sub is an empty folder, so every row ends with its empty block.
        expected.insert(expected.end(), {"<Sub=T\\Sub>", "</Sub>", "</T>"});
        EXPECT_EQ(generate(tree, "T", c.types), expected);
    }
}

// The text is trimmed of spaces and bars at both ends, then split at every bar with inner spaces
// kept; empty text becomes the single entry "*.*", while " | || " trims to one empty entry.
TEST(FileTypeList, SplitAtEveryBar) {
    EXPECT_EQ(fileTypeList("exe | txt"), (Lines{"exe ", " txt"}));
    EXPECT_EQ(fileTypeList(" | || "), (Lines{""}));
    EXPECT_EQ(fileTypeList(""), (Lines{"*.*"}));
    EXPECT_EQ(fileTypeList("a||b"), (Lines{"a", "", "b"}));
}

TEST(GenerateFolderMenu, HiddenAndSystemEntriesLeftOut) {
    FakeTree tree;
    tree.folder("T", {{"h.txt", false, true, false},
                      {"s.txt", false, false, true},
                      {"HiddenDir", true, true, false},
                      {"SystemDir", true, false, true},
                      file("v.txt")});
    tree.folder("T\\HiddenDir", {file("x.txt")});
    tree.folder("T\\SystemDir", {file("y.txt")});
    EXPECT_EQ(generate(tree, "T"), (Lines{"<T=T>", "v.txt=.\\v.txt", "</T>"}));
}

TEST(GenerateFolderMenu, EmptySubfolderAndFilesBeforeFolders) {
    FakeTree tree;
    // Files are gathered from the whole listing first, then the folders follow in listing order,
    // each walked in full before the next.
    tree.folder("T", {dir("Empty"), file("1.txt"), dir("Full"), file("2.txt")});
    tree.folder("T\\Full", {dir("Deeper"), file("3.txt")});
    EXPECT_EQ(generate(tree, "T"),
              (Lines{"<T=T>", "1.txt=.\\1.txt", "2.txt=.\\2.txt", "<Empty=T\\Empty>", "</Empty>", "<Full=T\\Full>",
                     "3.txt=.\\3.txt", "<Deeper=T\\Full\\Deeper>", "</Deeper>", "</Full>", "</T>"}));
    // Each folder is listed whole before its subfolders, in listing order.
    EXPECT_EQ(tree.listed, (Lines{"T\\*.*", "T\\Empty\\*.*", "T\\Full\\*.*", "T\\Full\\Deeper\\*.*"}));
}

// Back resolves to T and Side to T\Sub, both folders the walk is inside, so each gets an empty
// block instead of being walked again.
TEST(GenerateFolderMenu, LinkBackIntoTheTreeIsWrittenButNotEntered) {
    FakeTree tree;
    tree.folder("T", {file("t.txt"), dir("Sub")});
    tree.folder("T\\Sub", {dir("Back"), dir("Side")});
    tree.links["T\\Sub\\Back"] = "T";     // to an ancestor
    tree.links["T\\Sub\\Side"] = "T\\Sub"; // to itself
    EXPECT_EQ(generate(tree, "T"),
              (Lines{"<T=T>", "t.txt=.\\t.txt", "<Sub=T\\Sub>", "<Back=T\\Sub\\Back>", "</Back>",
                     "<Side=T\\Sub\\Side>", "</Side>", "</Sub>", "</T>"}));
}

// Below a link even an ordinary folder can be one the walk is already inside.
TEST(GenerateFolderMenu, PlainFolderBelowALinkIsCheckedToo) {
    FakeTree tree;
    tree.folder("P", {dir("A")});
    tree.folder("P\\A", {dir("Up")});
    tree.links["P\\A\\Up"] = "P";
    // The walk starts in P\A; Up leads to P, which the walk is not inside, so it is entered; there
    // A resolves to P\A, the start folder, and is written without being entered although A itself
    // is no link.
    EXPECT_EQ(generate(tree, "P\\A"), (Lines{"<P\\A=P\\A>", "<Up=P\\A\\Up>", "<A=P\\A\\Up\\A>", "</A>",
                                             "</Up>", "</P\\A>"}));
}

TEST(GenerateFolderMenu, LinkToAnotherBranchIsFollowed) {
    FakeTree tree;
    tree.folder("T", {dir("A"), dir("B")});
    tree.folder("T\\A", {file("a.txt")});
    tree.folder("T\\B", {dir("ToA")});
    tree.links["T\\B\\ToA"] = "T\\A"; // not a folder the walk is inside: no cycle
    // a.txt appears twice because ToA is walked as a second copy of T\A.
    EXPECT_EQ(generate(tree, "T"), (Lines{"<T=T>", "<A=T\\A>", "a.txt=.\\a.txt", "</A>", "<B=T\\B>",
                                          "<ToA=T\\B\\ToA>", "a.txt=.\\a.txt", "</ToA>", "</B>", "</T>"}));
}

// folderList[ownedCount] is the folder being walked; its subfolders are written from the next slot
// on and anything after is dropped. Walking T puts A and B at 1 and 2; A then writes A1 and A2 at
// 3 and 4, and B writes B1 at 3, cutting the list to four.
TEST(WalkFolder, LaterSiblingsChildrenOverwriteFolderList) {
    FakeTree tree;
    tree.folder("T", {dir("A"), dir("B")});
    tree.folder("T\\A", {dir("A1"), dir("A2")});
    tree.folder("T\\B", {dir("B1")});
    std::vector<std::string> folderList{"T"};
    FolderWalk walk(tree, fileTypeList(""));
    walkFolder("T\\*.*", folderList, 0, walk);
    EXPECT_EQ(folderList, (Lines{"T", "T\\A", "T\\B", "T\\B\\B1"}));

    // A caller's own entries below ownedCount stay; everything after them is this walk's.
    folderList = {"X", "Y", "Z", "left", "over", "more"};
    // With ownedCount 2, "Z" at index 2 is kept as the walked slot, so X, Y and Z survive and A1
    // and A2 follow them.
    walkFolder("T\\A\\*.*", folderList, 2, walk);
    EXPECT_EQ(folderList, (Lines{"X", "Y", "Z", "T\\A\\A1", "T\\A\\A2"}));
}

// What the walk tells its progress hook, and what the lister had been asked when it was told.
class RecordingProgress : public WalkProgress {
public:
    // listings and attributes snapshot the lister's counters, letting a test prove no listing or
    // attribute lookup happened after the hook said stop.
    struct Call {
        size_t folders, files;
        std::string folderPart;
        size_t listings, attributes; // of the lister, when the call came
    };
    RecordingProgress(const FakeTree& tree, size_t stopAtCall, bool keepAtEnd = true)
        : tree_(tree), stopAtCall_(stopAtCall), keepAtEnd_(keepAtEnd) {}

    std::vector<Call> calls;
    int endsTold = 0;
    WalkCounts atEnd;

    bool proceed(const WalkCounts& counts, const std::string& folderPart) override {
        calls.push_back({counts.folders, counts.files, folderPart, tree_.listed.size(),
                         size_t(tree_.attributesAsked)});
        // False only on the stopAtCall-th call; calls.size() is at least 1 here, so stopAtCall 0
        // never stops.
        return calls.size() != stopAtCall_;
    }
    // Told once after a walk that was not stopped; returning false makes the generator return no
    // lines.
    bool walkEnded(const WalkCounts& counts) override {
        ++endsTold;
        atEnd = counts;
        return keepAtEnd_;
    }

private:
    const FakeTree& tree_;
    size_t stopAtCall_; // 1-based; 0 never stops
    bool keepAtEnd_;
};

// Five folders and seven files below T, one hidden file and one hidden folder that do not count, and files
// that the filter leaves out but that count all the same.
FakeTree countedTree() {
    // Counted folders: A, A1, B, Empty, B2; counted files: a.txt, b.jpg, c.txt, d.exe, e.txt,
    // f.txt, g.jpg.
    FakeTree tree;
    tree.folder("T", {file("a.txt"), dir("A"), {"h.txt", false, true, false}, file("b.jpg"), dir("B"),
                      {"Hidden", true, true, false}});
    tree.folder("T\\A", {file("c.txt"), dir("A1"), file("d.exe")});
    tree.folder("T\\A\\A1", {file("e.txt")});
    tree.folder("T\\B", {dir("Empty"), file("f.txt"), dir("B2")});
    tree.folder("T\\B\\B2", {file("g.jpg")});
    tree.folder("T\\Hidden", {file("x.txt")});
    return tree;
}

// The hook is called once per counted entry, with counts that include that entry, in walk order:
// a.txt, A, b.jpg, B in T, then c.txt, A1, d.exe in A, e.txt in A1, Empty, f.txt, B2 in B, and
// g.jpg in B2. The "txt" filter does not stop jpg and exe files from counting, and Empty, holding
// nothing, adds no call.
TEST(WalkProgress, ToldOfEveryEntryWithCountsThatMatchTheTree) {
    FakeTree tree = countedTree();
    const Lines unhooked = generate(tree, "T", "txt");
    RecordingProgress progress(tree, 0);
    // The hook must not change the lines.
    EXPECT_EQ(generateFolderMenu("T", "txt", tree, &progress), unhooked);

    struct Expected {
        size_t folders, files;
        const char* folderPart;
    };
    const Expected expected[] = {
        {0, 1, "T\\"},       {1, 1, "T\\"},      {1, 2, "T\\"},     {2, 2, "T\\"},        {2, 3, "T\\A\\"},
        {3, 3, "T\\A\\"},    {3, 4, "T\\A\\"},   {3, 5, "T\\A\\A1\\"}, {4, 5, "T\\B\\"},  {4, 6, "T\\B\\"},
        {5, 6, "T\\B\\"},    {5, 7, "T\\B\\B2\\"},
    };
    ASSERT_EQ(progress.calls.size(), std::size(expected));
    for (size_t i = 0; i < progress.calls.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i + 1));
        EXPECT_EQ(progress.calls[i].folders, expected[i].folders);
        EXPECT_EQ(progress.calls[i].files, expected[i].files);
        EXPECT_EQ(progress.calls[i].folderPart, expected[i].folderPart);
    }
    EXPECT_EQ(progress.endsTold, 1);
    EXPECT_EQ(progress.atEnd.folders, 5u);
    EXPECT_EQ(progress.atEnd.files, 7u);
}

TEST(WalkProgress, StoppedWalkGivesNoLinesAndAsksNothingMore) {
    const size_t entries = 12; // five folders and seven files
    struct StopCase {
        const char* name;
        size_t call;
    };
    // entries / 2 is call 6.
    const StopCase cases[] = {{"first entry", 1}, {"a middle entry", entries / 2}, {"last entry", entries}};
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTree tree = countedTree();
        RecordingProgress progress(tree, c.call);
        EXPECT_TRUE(generateFolderMenu("T", "", tree, &progress).empty());
        ASSERT_EQ(progress.calls.size(), c.call) << "the hook is not asked again once it said stop";
        const RecordingProgress::Call& last = progress.calls.back();
        // At the k-th call the folders and files seen sum to k, since each call follows exactly
        // one entry.
        EXPECT_EQ(last.folders + last.files, c.call);
        EXPECT_EQ(tree.listed.size(), last.listings) << "no folder listed after the stop";
        EXPECT_EQ(size_t(tree.attributesAsked), last.attributes) << "no entry looked at after the stop";
        EXPECT_EQ(progress.endsTold, 0);
    }
}

TEST(WalkProgress, WalkWhoseReaderIsGoneAtTheEndGivesNoLines) {
    FakeTree tree = countedTree();
    RecordingProgress progress(tree, 0, false);
    EXPECT_TRUE(generateFolderMenu("T", "", tree, &progress).empty());
    // All 12 entries were reported and the walk finished, yet the false from walkEnded empties the
    // result.
    EXPECT_EQ(progress.calls.size(), 12u);
    EXPECT_EQ(progress.endsTold, 1);
}

TEST(WalkProgress, NextGenerationStartsAfresh) {
    FakeTree tree = countedTree();
    RecordingProgress stopping(tree, 3);
    EXPECT_TRUE(generateFolderMenu("T", "", tree, &stopping).empty());
    RecordingProgress going(tree, 0);
    EXPECT_EQ(generateFolderMenu("T", "", tree, &going), generate(tree, "T"));
    // One file at the first call: the counts of the stopped walk are not carried over.
    EXPECT_EQ(going.calls.front().files, 1u) << "counts start again from zero";
}

struct CaptionCase {
    const char* name;
    std::string listed;
    std::string caption;
};

// Each "&" becomes "&&" and each "=" becomes "_", so "a&&b" gives "a&&&&b"; the caption then holds
// no "=" that would end it early in a "caption=command" line.
TEST(MenuCaption, AmpersandsDoubledEqualsReplaced) {
    const CaptionCase cases[] = {
        {"plain", "readme.txt", "readme.txt"},
        {"ampersand", "R&D.txt", "R&&D.txt"},
        {"two_ampersands_in_a_row", "a&&b", "a&&&&b"},
        {"equals", "a=b.txt", "a_b.txt"},
        {"equals_alone", "=", "_"},
        {"both", "x&y=z&.txt", "x&&y_z&&.txt"},
        {"path_of_the_top_folder", "C:\\R&D=2", "C:\\R&&D_2"},
        // Code page 932: neither "&" nor "=" is ever the second byte of a character.
        {"double_byte_kept", "\x83\x5C\x95\x5C.txt", "\x83\x5C\x95\x5C.txt"},
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(menuCaptionOf(c.listed), c.caption);
    }
}

FakeTree::Entry named(const char* name, bool folder, NameForm form) { return {name, folder, false, false, form}; }

// Names with form Short are already the short names the lister reports; LeftOut entries have no
// writable name and must not appear at all.
FakeTree oddNamesTree() {
    FakeTree t;
    t.folder("C:\\T", {file("R&D.txt"), file("a=b.txt"), named("OMEGA~1.TXT", false, NameForm::Short),
                       named("?.txt", false, NameForm::LeftOut), named("?.jpg", false, NameForm::LeftOut),
                       dir("X&Y=Z"), named("FOLDER~1", true, NameForm::Short), named("?", true, NameForm::LeftOut)});
    t.folder("C:\\T\\X&Y=Z", {file("in.txt")});
    t.folder("C:\\T\\FOLDER~1", {named("SHORT~2.TXT", false, NameForm::Short)});
    return t;
}

TEST(GenerateFolderMenu, CaptionsShowNamesThatCommandsKeepWhole) {
    FakeTree tree = oddNamesTree();
    NameCounts names;
    const Lines lines = generateFolderMenu("C:\\T", "", tree, nullptr, &names);
    // Commands keep the listed name whole after the first "=", so "a_b.txt=.\a=b.txt" still starts
    // a=b.txt; a block's path is also kept unescaped.
    EXPECT_EQ(lines, (Lines{"<C:\\T=C:\\T>", "R&&D.txt=.\\R&D.txt", "a_b.txt=.\\a=b.txt", "OMEGA~1.TXT=.\\OMEGA~1.TXT",
                            "<X&&Y_Z=C:\\T\\X&Y=Z>", "in.txt=.\\in.txt", "</X&&Y_Z>", "<FOLDER~1=C:\\T\\FOLDER~1>",
                            "SHORT~2.TXT=.\\SHORT~2.TXT", "</FOLDER~1>", "</C:\\T>"}));
    // OMEGA~1.TXT, FOLDER~1 and SHORT~2.TXT.
    EXPECT_EQ(names.writtenShort, 3u);
    EXPECT_EQ(names.leftOut, 3u) << "two files and a folder";
    EXPECT_EQ(tree.listed, (std::vector<std::string>{"C:\\T\\*.*", "C:\\T\\X&Y=Z\\*.*", "C:\\T\\FOLDER~1\\*.*"}))
        << "a folder left out is not entered";
}

TEST(GenerateFolderMenu, NamesLeftOutCountOnlyWhereTheFilterWouldHaveWrittenThem) {
    FakeTree tree = oddNamesTree();
    NameCounts names;
    // With the "jpg" filter, OMEGA~1.TXT, ?.txt and SHORT~2.TXT are filtered out before counting;
    // folders pass regardless, so FOLDER~1 and the left-out "?" still count, along with ?.jpg.
    generateFolderMenu("C:\\T", "jpg", tree, nullptr, &names);
    EXPECT_EQ(names.writtenShort, 1u) << "the short folder only";
    EXPECT_EQ(names.leftOut, 2u) << "the .jpg file and the folder";
}

TEST(GenerateFolderMenu, TopFolderCaptionFollowsTheSameRules) {
    FakeTree tree;
    tree.folder("C:\\R&D=1", {file("a.txt")});
    // Only the caption is escaped; the path after "=" stays C:\R&D=1.
    EXPECT_EQ(generate(tree, "C:\\R&D=1"), (Lines{"<C:\\R&&D_1=C:\\R&D=1>", "a.txt=.\\a.txt", "</C:\\R&&D_1>"}));
}

// The generated text read as a menu: each item shows the name and starts the very file listed.
TEST(GenerateFolderMenu, EveryGeneratedItemStartsTheFileListed) {
    FakeTree tree = oddNamesTree();
    const Lines lines = generate(tree, "C:\\T");
    const MenuTree menu = buildMenuTree(generatedText(lines), "Open Folder");
    struct Expected {
        size_t line;
        std::string caption;
        std::string command;
    };
    const Expected rows[] = {
        {2, "R&&D.txt", "C:\\T\\R&D.txt"},      {3, "a_b.txt", "C:\\T\\a=b.txt"},
        {4, "OMEGA~1.TXT", "C:\\T\\OMEGA~1.TXT"}, {5, "Open Folder", "C:\\T\\X&Y=Z"},
        {6, "in.txt", "C:\\T\\X&Y=Z\\in.txt"},    {9, "SHORT~2.TXT", "C:\\T\\FOLDER~1\\SHORT~2.TXT"},
    };
    for (const Expected& row : rows) {
        SCOPED_TRACE(lines[row.line - 1]);
        // Ids are 1-based line numbers over firstCommandId, as in the command tests.
        EXPECT_EQ(resolveCommand(menu, firstCommandId + int32_t(row.line)), row.command);
    }
    // The captions as the menu shows them.
    ASSERT_EQ(menu.menus.size(), 4u);
    // One menu for the top level and one for each block: C:\T, X&Y=Z and FOLDER~1.
    EXPECT_EQ(menu.menus[0].entries[0].caption, "C:\\T");
    // In a block's own menu the files start at index 2, so R&D.txt, a=b.txt and OMEGA~1.TXT take 2
    // to 4 and the X&Y=Z submenu takes 5.
    EXPECT_EQ(menu.menus[1].entries[2].caption, "R&&D.txt");
    EXPECT_EQ(menu.menus[1].entries[3].caption, "a_b.txt");
    EXPECT_EQ(menu.menus[1].entries[5].caption, "X&&Y_Z");
}

struct DoneCase {
    const char* name;
    NameCounts names;
    std::string extra; // after the usual text
};

// A paragraph is added for each nonzero count, worded in the singular for 1; when both counts are
// present the left-out sentence follows on the next line.
TEST(DoneMessage, AddsTheNamesWrittenShortOrLeftOut) {
    const std::string usual = "The generated menu code has been placed in the top box.\r\n\r\n"
                              "To use it, you will need to copy and paste it to the bottom box.";
    const DoneCase cases[] = {
        {"none", {0, 0}, ""},
        {"one_short",
         {1, 0},
         "\r\n\r\n1 name that this computer's code page cannot show was written by its short (8.3) name."},
        {"several_short",
         {3, 0},
         "\r\n\r\n3 names that this computer's code page cannot show were written by their short (8.3) names."},
        {"one_left_out",
         {0, 1},
         "\r\n\r\n1 name that this computer's code page cannot show was left out: it has no short name that can stand "
         "in for it."},
        {"both",
         {2, 5},
         "\r\n\r\n2 names that this computer's code page cannot show were written by their short (8.3) names."
         "\r\n5 names that this computer's code page cannot show were left out: they have no short names that can "
         "stand in for them."},
    };
    for (const DoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(doneMessage(c.names), usual + c.extra);
    }
}

} // namespace
