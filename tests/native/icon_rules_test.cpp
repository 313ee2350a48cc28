// The rules that keep the popup menu's icons off the network, within their time and within their memory.
#include "menu/icon_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace lauvik;

namespace {

// Drive R: is a mapped share; every drive asked about is noted.
struct Drives : DriveKinds {
    // Every letter passed to isRemote is appended here, so a test can check which drives were
    // asked about and that no share ever reached a drive query.
    std::string asked;
    // Only upper-case R answers remote. The lower-case r rows still expect a refusal, so the
    // letter must be matched case-blind somewhere on the way to this call.
    bool isRemote(char letter) override {
        asked += letter;
        return letter == 'R';
    }
};

struct PathCase {
    const char* name;
    std::string path;
    bool touch;
};

// Names each parameter in failure output by its case name instead of its raw bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class TouchPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(TouchPath, OnlyLocalDrives) {
    Drives drives;
    EXPECT_EQ(mayTouchPath(GetParam().path, drives), GetParam().touch);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TouchPath,
    ::testing::Values(PathCase{"local_file", "C:\\Tools\\a.exe", true},
                      PathCase{"local_lower_drive", "c:\\a.exe", true},
                      PathCase{"forward_slashes", "C:/Tools/a.exe", true},
                      PathCase{"drive_root", "D:\\", true},
                      PathCase{"remote_drive", "R:\\Tools\\a.exe", false},
                      PathCase{"remote_drive_lower", "r:\\a.exe", false},
                      PathCase{"unc", "\\\\server\\share\\a.exe", false},
                      PathCase{"unc_forward", "//server/share/a.exe", false},
                      PathCase{"unc_mixed", "\\/server\\share", false},
                      PathCase{"long_unc", "\\\\?\\UNC\\server\\share\\a.exe", false},
                      PathCase{"long_local", "\\\\?\\C:\\a.exe", false},
                      PathCase{"device", "\\\\.\\pipe\\x", false},
                      PathCase{"drive_relative", "C:a.exe", false},
                      PathCase{"root_relative", "\\a.exe", false},
                      PathCase{"bare_name", "a.exe", false},
                      PathCase{"empty", "", false},
                      PathCase{"not_a_letter", "1:\\a.exe", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TouchableFolders, SharesAndRemoteDrivesLeaveTheSearchInOrder) {
    Drives drives;
    const std::vector<std::string> folders = {"C:\\Windows", "\\\\server\\bin", "R:\\tools", "D:\\bin", "C:",
                                              "relative\\bin", "//server/other", "E:\\x"};
    // Order is kept. Both share spellings, the remote R: folder and the relative folder are
    // dropped, while the bare "C:" folder is kept, unlike the drive-relative C:a.exe that
    // mayTouchPath refuses.
    EXPECT_EQ(touchableFolders(folders, drives), (std::vector<std::string>{"C:\\Windows", "D:\\bin", "C:", "E:\\x"}));
    // A share is refused before any drive question: asking about it could reach the network.
    EXPECT_EQ(drives.asked.find('\\'), std::string::npos);
}

// One shortcut: the icon location and the target it names, and whether its icon may be read as
// local.
struct ShortcutCase {
    const char* name;
    std::string iconLocation;
    std::string target;
    bool local;
};

void PrintTo(const ShortcutCase& c, std::ostream* os) { *os << c.name; }

class ShortcutIcon : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(ShortcutIcon, LocalOnlyWhenBothAre) {
    Drives drives;
    EXPECT_EQ(shortcutIconIsLocal(GetParam().iconLocation, GetParam().target, drives), GetParam().local);
}

// Local only when neither the icon location nor the target is on a share or a remote drive. An
// empty string counts as local, and a bare module name such as shell32.dll is accepted, while a
// relative path with a folder such as icons\i.ico is not.
INSTANTIATE_TEST_SUITE_P(
    Shortcuts, ShortcutIcon,
    ::testing::Values(ShortcutCase{"nothing_named", "", "", true},
                      ShortcutCase{"local_both", "C:\\i.ico", "C:\\a.exe", true},
                      ShortcutCase{"system_module", "shell32.dll", "C:\\a.exe", true},
                      ShortcutCase{"icon_on_share", "\\\\server\\share\\i.ico", "C:\\a.exe", false},
                      ShortcutCase{"target_on_share", "", "\\\\server\\share\\a.exe", false},
                      ShortcutCase{"icon_on_remote_drive", "R:\\i.ico", "", false},
                      ShortcutCase{"target_on_remote_drive", "C:\\i.ico", "r:\\a.exe", false},
                      ShortcutCase{"relative_icon", "icons\\i.ico", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UrlNamesRemoteFile, FileUrlsWithAHost) {
    struct Row {
        const char* url;
        bool remote;
    };
    for (const Row& r : {Row{"http://example.com/", false}, Row{"file:///C:/x.txt", false},
                         Row{"FILE:///c:/x.txt", false}, Row{"file://server/share/x.txt", true},
                         Row{"file:\\\\server\\share\\x.txt", true}, Row{"file:////server/share", true},
                         Row{" \"file://server/x\"", true}, Row{"", false}, Row{"files://x", false}}) {
        SCOPED_TRACE(r.url);
        EXPECT_EQ(urlNamesRemoteFile(r.url), r.remote);
    }
}

TEST(TypeIconKey, ExtensionOfTheLastNameOrFolder) {
    struct Row {
        const char* target;
        bool folder;
        const char* key;
    };
    // The key is the upper-cased extension of the last name, or a backslash for any folder
    // whatever its name. It is empty when the last name has no dot; a dot in an earlier folder
    // such as v1.2 does not count. A trailing dot alone gives ".".
    for (const Row& r : {Row{"C:\\Tools\\a.exe", false, ".EXE"}, Row{"notepad", false, ""},
                         Row{"C:\\v1.2\\tool", false, ""}, Row{"\\\\s\\x\\Doc.Txt", false, ".TXT"},
                         Row{"C:\\Tools", true, "\\"}, Row{"C:\\Tools.old", true, "\\"}, Row{"a.", false, "."},
                         Row{"", false, ""}}) {
        SCOPED_TRACE(r.target);
        EXPECT_EQ(typeIconKey(r.target, r.folder), r.key);
    }
}

// Only PROGRAMFILES is known, so any other %NAME% must stay as written.
struct Environment : VariableLookup {
    std::optional<std::string> find(const std::string& name) const override {
        if (name == "PROGRAMFILES") return std::string("C:\\Program Files");
        return std::nullopt;
    }
};

// App Paths values by (per-user, name).
struct Registry : AppPathsRegistry {
    // Keyed by the per-user flag and the name. The rows below use RegisteredText's flag to mark a
    // value as expandable.
    std::map<std::pair<bool, std::string>, RegisteredText> values;
    std::optional<RegisteredText> read(bool perUser, const std::string& name) override {
        auto v = values.find({perUser, name});
        if (v == values.end()) return std::nullopt;
        return v->second;
    }
};

TEST(RegisteredAppPath, UserBeforeMachineExpandedWithoutQuotes) {
    struct Row {
        const char* name;
        std::optional<RegisteredText> user;
        std::optional<RegisteredText> machine;
        std::string path;
    };
    // The per-user value is read first, and an empty one falls through to the machine value.
    // Variables are expanded only in a flagged value, and an unknown one stays literal.
    // Surrounding quotes are removed, even around an expanded value. With neither value the result
    // is empty.
    const std::vector<Row> rows = {
        {"machine_only", std::nullopt, RegisteredText{"C:\\m\\t.exe", false}, "C:\\m\\t.exe"},
        {"user_first", RegisteredText{"C:\\u\\t.exe", false}, RegisteredText{"C:\\m\\t.exe", false}, "C:\\u\\t.exe"},
        {"empty_user_value_falls_through", RegisteredText{"", false}, RegisteredText{"C:\\m\\t.exe", false},
         "C:\\m\\t.exe"},
        {"expandable", RegisteredText{"%PROGRAMFILES%\\t\\t.exe", true}, std::nullopt,
         "C:\\Program Files\\t\\t.exe"},
        {"plain_text_not_expanded", std::nullopt, RegisteredText{"%PROGRAMFILES%\\t.exe", false},
         "%PROGRAMFILES%\\t.exe"},
        {"quoted", std::nullopt, RegisteredText{"\"%PROGRAMFILES%\\t.exe\"", true}, "C:\\Program Files\\t.exe"},
        {"unknown_variable_stays", RegisteredText{"%NOPE%\\t.exe", true}, std::nullopt, "%NOPE%\\t.exe"},
        {"none", std::nullopt, std::nullopt, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Registry registry;
        if (r.user) registry.values[{true, "t.exe"}] = *r.user;
        if (r.machine) registry.values[{false, "t.exe"}] = *r.machine;
        EXPECT_EQ(registeredAppPath(registry, "t.exe", Environment()), r.path);
    }
}

// The test sets now by hand, so every elapsed time is exact.
struct StepClock : MilliClock {
    uint32_t now = 0;
    uint32_t nowMs() override { return now; }
};

TEST(IconBudget, TimeLeftUntilItsMillisecondsHavePassed) {
    struct Row {
        uint32_t elapsed;
        bool left;
    };
    // Starting just before the clock wraps must not end or extend the budget.
    for (uint32_t start : {0u, 1000u, 0xFFFFFFF0u}) {
        // With a budget of 10 ms, 9 ms still leaves time and 10 does not. From start 0xFFFFFFF0,
        // adding 5000 wraps the clock to 4984, yet elapsedMs must still report 5000 and timeLeft
        // false.
        for (const Row& r : {Row{0, true}, Row{9, true}, Row{10, false}, Row{11, false}, Row{5000, false}}) {
            SCOPED_TRACE("start " + std::to_string(start) + ", after " + std::to_string(r.elapsed) + " ms");
            StepClock clock;
            clock.now = start;
            IconBudget budget(clock, 10);
            // The clock is advanced only after construction. Elapsed matching r.elapsed shows that
            // the budget takes its start from the clock when it is built.
            clock.now = start + r.elapsed;
            EXPECT_EQ(budget.timeLeft(), r.left);
            EXPECT_EQ(budget.elapsedMs(), r.elapsed);
        }
    }
}

TEST(IconBudget, LaterOpeningsGetLessThanTheFirst) {
    // The first opening's budget and the later ones' come from two named constants, and the later
    // one must be strictly smaller.
    EXPECT_EQ(iconBudgetMs(true), iconBudgetFirstOpeningMs);
    EXPECT_EQ(iconBudgetMs(false), iconBudgetLaterOpeningMs);
    EXPECT_LT(iconBudgetMs(false), iconBudgetMs(true));
    StepClock clock;
    // A zero budget reports no time left even before the clock moves.
    IconBudget none(clock, 0);
    EXPECT_FALSE(none.timeLeft()) << "a budget of nothing allows nothing";
}

TEST(IconCache, CaseBlindLeastRecentlyUsedGoesFirst) {
    // Capacity 3. Lookups compare paths case-blind and make the found entry the most recent.
    IconCache cache(3);
    cache.put("C:\\a.exe", 1);
    cache.put("C:\\b.exe", 2);
    cache.put("C:\\c.exe", 3);
    EXPECT_EQ(cache.find("c:\\A.EXE"), 1); // a is now the most recent; b the least
    cache.put("C:\\d.exe", 4);
    EXPECT_EQ(cache.size(), 3u);
    // Putting d into a full cache evicted b, the least recently used, and left the refreshed a in
    // place.
    EXPECT_EQ(cache.find("C:\\b.exe"), std::nullopt);
    EXPECT_EQ(cache.find("C:\\a.exe"), 1);
    EXPECT_EQ(cache.find("C:\\c.exe"), 3);
    EXPECT_EQ(cache.find("C:\\d.exe"), 4);
    // Putting a held path again replaces its image and keeps one entry.
    cache.put("C:\\D.EXE", 7);
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.find("c:\\d.exe"), 7);
}

TEST(IconCache, NeverHoldsMoreThanItsCapacity) {
    IconCache cache(100);
    // 10000 puts into 100 slots leave only the last hundred, p9900 to p9999, so p9899 has been
    // evicted.
    for (int i = 0; i < 10000; ++i) cache.put("C:\\p" + std::to_string(i) + ".exe", i);
    EXPECT_EQ(cache.size(), 100u);
    EXPECT_EQ(cache.find("C:\\p9999.exe"), 9999);
    EXPECT_EQ(cache.find("C:\\p9899.exe"), std::nullopt);
    // A requested capacity of 0 is raised to 1, so the cache can always hold at least one icon.
    EXPECT_EQ(IconCache(0).capacity(), 1u);
}

TEST(ImageCap, HoldsTheFirstImagesUpToItsCap) {
    ImageCap cap(3);
    struct Row {
        int image;
        bool admitted;
    };
    // Distinct images are admitted until three are held. Repeats of a held image (7, 0, 42) are
    // always admitted, and new ones beyond the cap (5, 6) are refused. Image 0 counts as an
    // ordinary image. A cap of 0 admits nothing.
    for (const Row& r : {Row{7, true}, Row{7, true}, Row{0, true}, Row{42, true}, Row{5, false}, Row{0, true},
                         Row{6, false}, Row{42, true}}) {
        SCOPED_TRACE(r.image);
        EXPECT_EQ(cap.admit(r.image), r.admitted);
    }
    EXPECT_EQ(cap.size(), 3u);
    ImageCap none(0);
    EXPECT_FALSE(none.admit(1));
}

} // namespace
