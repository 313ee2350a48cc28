// Where an entry's icon is looked for: the search folders in the shell's order, and the first place that
// holds the target, against a stand-in file system that records what it was asked.
#include "menu/icon_lookup.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace lauvik;

namespace {

class StandInFiles : public FileChecker {
public:
    std::map<std::string, uint32_t> files;
    std::map<std::string, std::string> appPaths;
    std::vector<std::string> asked;
    // On a hit, attributes is overwritten with the stored value. On a miss, attributes is left
    // untouched and false is returned.
    bool exists(const std::string& path, uint32_t& attributes) override {
        asked.push_back(path);
        auto found = files.find(path);
        if (found == files.end()) return false;
        attributes = found->second;
        return true;
    }
    // An unregistered name yields an empty string, which a caller must read as not registered.
    std::string registeredAppPath(const std::string& name) override {
        asked.push_back("AppPaths:" + name);
        auto found = appPaths.find(name);
        return found == appPaths.end() ? std::string() : found->second;
    }
};

TEST(IconLookup, AProgramRegisteredOnAPlaceThatMayNotBeTouchedIsNotLookedAt) {
    class NoShares : public StandInFiles {
    public:
        // rfind with position 0 is a prefix test, so any path that starts with two backslashes is
        // refused.
        bool mayTouch(const std::string& path) override { return path.rfind("\\\\", 0) != 0; }
    } fs;
    fs.appPaths = {{"far.exe", "\\\\server\\share\\far.exe"}};
    const IconFile file = findIconFile("far.exe", {"C:\\windows"}, fs);
    EXPECT_FALSE(file.found);
    EXPECT_TRUE(file.untouchable);
    // The registered share path never reaches exists: only the folder probe and the App Paths
    // query are logged. The result is flagged untouchable, not merely not found.
    const std::vector<std::string> asked = {"C:\\windows\\far.exe", "AppPaths:far.exe"};
    EXPECT_EQ(fs.asked, asked) << "the share was handed to the file system";
}

TEST(IconLookup, SearchFoldersComeInTheShellsOrderEachOnce) {
    const SearchPlaces places{"C:\\Host", "C:\\Work\\", "C:\\windows", "C:\\windows\\system32",
                              "\"C:\\Tools\";c:\\WINDOWS;;  C:\\Bin\\ ;C:\\host"};
    const std::vector<std::string> expected = {"C:\\Host", "C:\\Work", "C:\\windows", "C:\\windows\\system32",
                                               "C:\\Tools", "C:\\Bin"};
    EXPECT_EQ(programSearchFolders(places), expected);
}

TEST(IconLookup, EmptyPlacesAreLeftOut) {
    const std::vector<std::string> expected = {"C:\\windows"};
    // Every empty place, the separated list included, contributes no folder at all.
    EXPECT_EQ(programSearchFolders(SearchPlaces{"", "", "C:\\windows", "", ""}), expected);
}

struct LookupRow {
    const char* name;
    std::string target;
    std::string foundPath; // empty: nothing found
    std::vector<std::string> asked;
};

TEST(IconLookup, ATargetIsFoundWhereALaunchWouldFindIt) {
    StandInFiles fs;
    // notepad.exe sits in both C:\windows and C:\windows\system32, so the bare-name row can show
    // that the earlier folder wins and the later one is never probed.
    fs.files = {{"C:\\Work\\tool.exe", 0x20},
                {"C:\\windows\\notepad.exe", 0x20},
                {"C:\\windows\\system32\\notepad.exe", 0x20},
                {"D:\\Docs\\a.txt", 0x20},
                {"C:\\Apps\\reg.exe", 0x20}};
    // The registered value is quoted so the App Paths row can check that the quotes are stripped
    // before the file is probed.
    fs.appPaths = {{"reg.exe", "\"C:\\Apps\\reg.exe\""}};
    const std::vector<std::string> folders = {"C:\\Host", "C:\\Work", "C:\\windows", "C:\\windows\\system32"};
    // A full path is probed once. A bare name is tried in each folder in order, and an
    // extensionless name gets .exe first. App Paths is consulted only after every folder misses,
    // and its answer is then probed. Empty and 260-character targets are rejected before any
    // query.
    const LookupRow rows[] = {
        {"a path is taken as it is", "D:\\Docs\\a.txt", "D:\\Docs\\a.txt", {"D:\\Docs\\a.txt"}},
        {"a missing path finds nothing", "D:\\Docs\\b.txt", "", {"D:\\Docs\\b.txt"}},
        {"a bare name: the first folder that holds it",
         "notepad.exe",
         "C:\\windows\\notepad.exe",
         {"C:\\Host\\notepad.exe", "C:\\Work\\notepad.exe", "C:\\windows\\notepad.exe"}},
        {"no extension: .exe added", "tool", "C:\\Work\\tool.exe", {"C:\\Host\\tool.exe", "C:\\Work\\tool.exe"}},
        {"App Paths last, its quotes removed",
         "reg.exe",
         "C:\\Apps\\reg.exe",
         {"C:\\Host\\reg.exe", "C:\\Work\\reg.exe", "C:\\windows\\reg.exe", "C:\\windows\\system32\\reg.exe",
          "AppPaths:reg.exe", "C:\\Apps\\reg.exe"}},
        {"an empty target asks nothing", "", "", {}},
        {"a target of 260 characters asks nothing", std::string(260, 'a'), "", {}},
    };
    for (const LookupRow& row : rows) {
        SCOPED_TRACE(row.name);
        fs.asked.clear();
        const IconFile file = findIconFile(row.target, folders, fs);
        EXPECT_EQ(file.found, !row.foundPath.empty());
        if (file.found) {
            EXPECT_EQ(file.path, row.foundPath);
        }
        // Comparing the whole log checks both what was probed and that nothing was probed after
        // the first hit.
        EXPECT_EQ(fs.asked, row.asked);
    }
}

} // namespace
