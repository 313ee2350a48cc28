// The icon rules of live folder entries: shares never looked at, type keys of wide names, cache keys.
#include "menu/live_icon_rules.h"

#include <gtest/gtest.h>

#include <string>

using namespace lauvik;

namespace {

// Drive R: is a mapped share.
struct Drives : DriveKinds {
    // Only drive letter R reports as remote. All other letters are local.
    bool isRemote(char letter) override { return letter == 'R'; }
};

// Each case holds a wide path and whether it may be looked at for an icon.
struct WidePathCase {
    const char* name;
    WideText path;
    bool touch;
};

void PrintTo(const WidePathCase& c, std::ostream* os) { *os << c.name; }

class LiveTouchPath : public ::testing::TestWithParam<WidePathCase> {};

// Only an absolute path on a local drive letter may be looked at. Shares with either slash, the
// "\\?\" form, a remote drive in either case, relative and drive-relative paths, and empty text
// are not.
TEST_P(LiveTouchPath, OnlyLocalDrives) {
    Drives drives;
    EXPECT_EQ(mayTouchPath(GetParam().path, drives), GetParam().touch);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LiveTouchPath,
    ::testing::Values(WidePathCase{"local_file", u"C:\\Docs\\a.txt", true},
                      WidePathCase{"local_name_outside_ascii", u"C:\\Docs\\\u65e5\u672c.txt", true},
                      WidePathCase{"lower_case_drive", u"d:\\x", true},
                      WidePathCase{"share", u"\\\\server\\share\\a.txt", false},
                      WidePathCase{"share_forward_slashes", u"//server/share/a.txt", false},
                      WidePathCase{"long_path_form", u"\\\\?\\C:\\a.txt", false},
                      WidePathCase{"remote_drive", u"R:\\a.txt", false},
                      WidePathCase{"remote_drive_lower_case", u"r:\\a.txt", false},
                      WidePathCase{"relative", u"Docs\\a.txt", false},
                      WidePathCase{"drive_relative", u"C:a.txt", false},
                      WidePathCase{"empty", u"", false}));

// The key is the last name's text after its last dot, upper-cased. A dot only in a folder name
// gives "", an extension outside ASCII gives "", and a folder gives "\".
TEST(LiveTypeIconKey, ExtensionOfTheLastNameOrFolder) {
    struct Row {
        WideText target;
        bool folder;
        std::string key;
    };
    const Row rows[] = {
        {u"C:\\Docs\\notes.txt", false, ".TXT"},
        {u"C:\\Docs\\Tool.Exe", false, ".EXE"},
        {u"C:\\Docs.d\\readme", false, ""},
        {u"C:\\Docs\\archive.tar.gz", false, ".GZ"},
        {u"C:\\Docs\\\u65e5\u672c.txt", false, ".TXT"},
        {u"C:\\Docs\\a.\u65e5", false, ""},
        {u"C:\\Docs\\sub.dir", true, "\\"},
        {u"\\\\server\\share\\a.lnk", false, ".LNK"},
    };
    for (const Row& row : rows) EXPECT_EQ(typeIconKey(row.target, row.folder), row.key);
}

// An ASCII path keeps its narrow bytes, and the cache finds it despite the case difference in the
// stored key.
TEST(LiveIconCacheKey, AsciiPathsMeetTheNarrowOnes) {
    EXPECT_EQ(iconCacheKey(u"C:\\Tools\\a.exe"), "C:\\Tools\\a.exe");
    IconCache cache;
    cache.put("c:\\tools\\A.EXE", 7);
    EXPECT_EQ(cache.find(iconCacheKey(u"C:\\Tools\\a.exe")), 7);
}

// A path with any character outside ASCII becomes '?' followed by its UTF-8 bytes. A surrogate
// pair becomes four bytes.
TEST(LiveIconCacheKey, OtherPathsAreUtf8AfterAMarkNoPathStartsWith) {
    EXPECT_EQ(iconCacheKey(u"C:\\\u00e9.txt"), "?C:\\\xc3\xa9.txt");
    EXPECT_EQ(iconCacheKey(u"C:\\\u65e5"), "?C:\\\xe6\x97\xa5");
    EXPECT_EQ(iconCacheKey(u"C:\\\U0001F600"), "?C:\\\xf0\x9f\x98\x80");
    // Two names that differ only outside ASCII stay apart.
    EXPECT_NE(iconCacheKey(u"C:\\\u00e9"), iconCacheKey(u"C:\\\u00e8"));
}

// A subfolder entry is a folder at any index. Any other entry counts only at index 0 and only when
// its non-empty target equals the menu's folder.
TEST(LiveEntryIsFolder, SubfolderEntriesAndTheHeadOfItsOwnFolder) {
    const WideText folder = u"C:\\Docs\\Sub";
    EXPECT_TRUE(liveEntryIsFolder(true, 5, u"", folder));
    EXPECT_TRUE(liveEntryIsFolder(false, 0, folder, folder));
    EXPECT_FALSE(liveEntryIsFolder(false, 0, u"C:\\Docs\\Sub\\a.txt", folder));
    EXPECT_FALSE(liveEntryIsFolder(false, 3, folder, folder));
    EXPECT_FALSE(liveEntryIsFolder(false, 0, u"", u""));
}

// Progress is stale whenever the two counts differ, including when the first is 0.
TEST(IconProgress, StartsOverWhenTheContentsAreReadAgain) {
    EXPECT_FALSE(iconProgressIsStale(4, 4));
    EXPECT_TRUE(iconProgressIsStale(4, 5));
    EXPECT_TRUE(iconProgressIsStale(0, 1));
}

} // namespace
