// The launch's rules for commands as users write them: a quoted program, scripts with parameters, the working
// folder, and the network folder of a folder submenu.
#include "menu/command.h"
#include "menu/menu_tree.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace lauvik;

namespace {

// Paths that exist, and code page 932's lead bytes when asked for.
class StandInPlatform : public LaunchPlatform {
public:
    // These are the paths reported as existing. Each exists call bumps asked, which is mutable
    // because exists is const.
    std::set<std::string> paths;
    bool doubleByte = false;
    mutable int asked = 0;
    bool exists(const std::string& path) const override {
        ++asked;
        return paths.count(path) != 0;
    }
    // Only when doubleByte is set do bytes 0x81 to 0x9F and 0xE0 to 0xFC count as lead bytes.
    // Otherwise every byte is a single character.
    bool isLeadByte(unsigned char byte) const override {
        return doubleByte && ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
    }
};

// Each case holds the command as written, the paths that exist while it is split, and the expected
// file and parameters.
struct SplitCase {
    const char* name;
    std::string command;
    std::set<std::string> existing;
    std::string file;
    std::string parameters;
};

// gtest prints a failing case by its name instead of dumping its fields.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class Split : public ::testing::TestWithParam<SplitCase> {};

// Each case gets its own platform whose existing paths are that case's set, so existence answers
// never leak between cases.
TEST_P(Split, GivesFileAndParameters) {
    const SplitCase& c = GetParam();
    StandInPlatform platform;
    platform.paths = c.existing;
    const LaunchParts parts = splitLaunchCommand(c.command, platform);
    EXPECT_EQ(parts.file, c.file);
    EXPECT_EQ(parts.parameters, c.parameters);
}

// 1000 characters is more than the 999 kept for a file or for parameters, so the cut cases show
// where the split truncates.
const std::string long1000(1000, 'x');

// A closing quote after a leading quote makes the quoted text the file, with the rest after any
// spaces as parameters. An unclosed quote, an empty pair or a quote that is not first falls
// through to the unquoted rules. Next, an .exe or .vbs marker followed by a space splits, even
// where the whole command exists. Only after that do .bat, .cmd and .com (any case) split at the
// first marker, and only when the whole command is not an existing path. Anything else is wholly
// the file.
INSTANTIATE_TEST_SUITE_P(
    Commands, Split,
    ::testing::Values(
        // Quoted programs.
        SplitCase{"quoted_program_with_parameters", "\"C:\\Program Files\\App\\app.exe\" /min", {},
                  "C:\\Program Files\\App\\app.exe", "/min"},
        SplitCase{"quoted_program_alone", "\"C:\\P F\\app.exe\"", {}, "C:\\P F\\app.exe", ""},
        SplitCase{"spaces_after_the_quote_skipped", "\"C:\\a.exe\"    x  y ", {}, "C:\\a.exe", "x  y "},
        SplitCase{"nothing_between_quote_and_parameters", "\"C:\\a.exe\"/x", {}, "C:\\a.exe", "/x"},
        SplitCase{"quoted_script", "\"C:\\P F\\run.bat\" a b", {}, "C:\\P F\\run.bat", "a b"},
        SplitCase{"quoted_document", "\"C:\\P F\\notes.txt\"", {}, "C:\\P F\\notes.txt", ""},
        SplitCase{"quote_wins_over_a_later_exe", "\"C:\\a b\\x.vbs\" y.exe z", {}, "C:\\a b\\x.vbs", "y.exe z"},
        SplitCase{"quoted_parameters_kept", "\"C:\\a.exe\" \"C:\\my file.txt\"", {}, "C:\\a.exe",
                  "\"C:\\my file.txt\""},
        SplitCase{"no_closing_quote_split_as_before", "\"C:\\P F\\a.txt -x", {}, "\"C:\\P F\\a.txt -x", ""},
        SplitCase{"no_closing_quote_exe_still_splits", "\"C:\\a.exe x", {}, "\"C:\\a.exe", "x"},
        SplitCase{"empty_quotes_split_as_before", "\"\" x.exe y", {}, "\"\" x.exe", "y"},
        SplitCase{"quote_not_first_split_as_before", " \"C:\\a.exe\" x", {}, " \"C:\\a.exe\" x", ""},
        SplitCase{"lone_quote", "\"", {}, "\"", ""},
        SplitCase{"quoted_file_cut", "\"" + long1000 + "\" p", {}, long1000.substr(0, 999), "p"},
        // Unquoted: .EXE and .VBS exactly as before.
        SplitCase{"exe", "client.exe edit", {}, "client.exe", "edit"},
        SplitCase{"vbs", "script.vbs arg", {}, "script.vbs", "arg"},
        SplitCase{"exe_path_with_spaces", "C:\\Program Files\\App\\app.exe /min", {}, "C:\\Program Files\\App\\app.exe",
                  "/min"},
        SplitCase{"exe_wins_over_earlier_vbs", "x.vbs y.exe z", {}, "x.vbs y.exe", "z"},
        SplitCase{"exe_wins_over_earlier_bat", "run.bat tool.exe z", {}, "run.bat tool.exe", "z"},
        SplitCase{"vbs_wins_over_earlier_cmd", "a.cmd b.vbs c", {}, "a.cmd b.vbs", "c"},
        SplitCase{"exe_split_even_where_the_whole_exists", "C:\\a.exe b", {"C:\\a.exe b"}, "C:\\a.exe", "b"},
        // Scripts, when neither .EXE nor .VBS is there.
        SplitCase{"bat", "C:\\Tools\\build.bat release x86", {}, "C:\\Tools\\build.bat", "release x86"},
        SplitCase{"cmd_any_case", "Setup.CmD /q", {}, "Setup.CmD", "/q"},
        SplitCase{"com", "C:\\Dos\\edit.com readme.txt", {}, "C:\\Dos\\edit.com", "readme.txt"},
        SplitCase{"script_path_with_spaces", "C:\\My Scripts\\go.bat now", {}, "C:\\My Scripts\\go.bat", "now"},
        SplitCase{"first_script_marker_wins", "tool.com x.bat y", {}, "tool.com", "x.bat y"},
        SplitCase{"first_script_marker_wins_bat_then_com", "a.bat b.com c", {}, "a.bat", "b.com c"},
        SplitCase{"script_without_space_is_whole", "C:\\Tools\\build.bat", {}, "C:\\Tools\\build.bat", ""},
        SplitCase{"script_trailing_space", "build.cmd ", {}, "build.cmd", ""},
        SplitCase{"existing_document_under_a_dot_com_folder_is_whole",
                  "C:\\Sites\\example.com files\\index.html",
                  {"C:\\Sites\\example.com files\\index.html"},
                  "C:\\Sites\\example.com files\\index.html",
                  ""},
        SplitCase{"missing_whole_splits", "C:\\Sites\\example.com files\\index.html", {}, "C:\\Sites\\example.com",
                  "files\\index.html"},
        SplitCase{"script_parameters_cut", "a.bat " + long1000, {}, "a.bat", long1000.substr(0, 999)},
        // Neither.
        SplitCase{"document", "C:\\Docs\\letter.doc", {}, "C:\\Docs\\letter.doc", ""},
        SplitCase{"web_address", "https://lauvik.example.org/", {}, "https://lauvik.example.org/", ""},
        SplitCase{"web_address_with_dot_com_and_a_space", "www.example.com/ x", {}, "www.example.com/ x", ""},
        SplitCase{"empty", "", {}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// exists is called only when a script marker is followed by more text. Exe and vbs splits, quoted
// programs, marker-free text and a script at the very end never call it, and "a.bat b" calls it
// once, for the whole command.
TEST(Split, ExistenceIsAskedOnlyWhereAScriptMarkerWouldSplit) {
    StandInPlatform platform;
    for (const char* command : {"a.exe b", "a.vbs b", "\"a b.bat\" c", "plain.txt", "a.bat"})
        splitLaunchCommand(command, platform);
    EXPECT_EQ(platform.asked, 0);
    splitLaunchCommand("a.bat b", platform);
    EXPECT_EQ(platform.asked, 1);
}

// Each case holds a file as the split gives it, the code page switch for the platform, and the
// working folder expected.
struct FolderCase {
    const char* name;
    std::string file;
    bool doubleByte;
    std::string workingFolder;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class WorkingFolder : public ::testing::TestWithParam<FolderCase> {};

// doubleByte changes only the lead-byte answers, so the same bytes can read as one character or
// two when the last backslash is searched.
TEST_P(WorkingFolder, IsTheFolderOfAFileSystemPath) {
    const FolderCase& c = GetParam();
    StandInPlatform platform;
    platform.doubleByte = c.doubleByte;
    EXPECT_EQ(workingFolderOf(c.file, platform), c.workingFolder);
}

// In code page 932, "\x83\x5C" is one character whose second byte is a backslash.
INSTANTIATE_TEST_SUITE_P(
    Files, WorkingFolder,
    ::testing::Values(
        FolderCase{"program_on_a_drive", "C:\\Program Files\\App\\app.exe", false, "C:\\Program Files\\App"},
        FolderCase{"document_on_a_drive", "D:\\Docs\\letter.doc", false, "D:\\Docs"},
        FolderCase{"lower_case_drive", "c:\\tools\\t.exe", false, "c:\\tools"},
        FolderCase{"file_at_a_drive_root", "C:\\app.exe", false, "C:\\"},
        FolderCase{"forward_slashes", "C:/Tools/t.exe", false, "C:/Tools"},
        FolderCase{"network_share", "\\\\server\\share\\app.exe", false, "\\\\server\\share"},
        FolderCase{"deeper_in_a_share", "\\\\server\\share\\bin\\app.exe", false, "\\\\server\\share\\bin"},
        FolderCase{"a_share_itself", "\\\\server\\share", false, ""},
        FolderCase{"a_server_alone", "\\\\server", false, ""},
        FolderCase{"three_backslashes", "\\\\\\server\\share\\a.exe", false, ""},
        FolderCase{"root_of_the_current_drive", "\\tool.exe", false, "\\"},
        FolderCase{"folder_on_the_current_drive", "\\Tools\\tool.exe", false, "\\Tools"},
        FolderCase{"bare_name", "notepad.exe", false, ""},
        FolderCase{"relative_path", "Tools\\t.exe", false, ""},
        FolderCase{"drive_relative", "C:t.exe", false, ""},
        FolderCase{"drive_relative_with_folder", "C:Tools\\t.exe", false, ""},
        FolderCase{"web_address", "https://lauvik.example.org/x/y.html", false, ""},
        FolderCase{"file_url", "file:///C:/x/y.txt", false, ""},
        FolderCase{"shell_namespace", "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", false, ""},
        FolderCase{"empty", "", false, ""},
        FolderCase{"folder_with_its_backslash", "C:\\Dir\\", false, "C:\\Dir"},
        FolderCase{"double_byte_name_ending_in_a_trail_backslash", "C:\\Dir\\\x83\x5C.txt", true, "C:\\Dir"},
        FolderCase{"double_byte_folder_ending_in_a_trail_backslash", "C:\\\x95\x5C\\a.txt", true, "C:\\\x95\x5C"},
        FolderCase{"same_bytes_single_byte_code_page", "C:\\Dir\\\x83\x5C.txt", false, "C:\\Dir\\\x83"}),
    [](const auto& info) { return std::string(info.param.name); });

// The working folder comes from the file part alone. A path in the parameters gives nothing when
// the file is a bare name, and a quoted program gives the folder inside the quotes.
TEST(WorkingFolder, TheSplitGivesItForTheFileItStarts) {
    StandInPlatform platform;
    EXPECT_EQ(splitLaunchCommand("\"C:\\P F\\a.exe\" -x", platform).workingFolder, "C:\\P F");
    EXPECT_EQ(splitLaunchCommand("C:\\Tools\\go.bat now", platform).workingFolder, "C:\\Tools");
    EXPECT_EQ(splitLaunchCommand("notepad.exe C:\\Docs\\a.txt", platform).workingFolder, "");
    EXPECT_EQ(splitLaunchCommand("C:\\Docs\\a.txt", platform).workingFolder, "C:\\Docs");
}

struct NetworkCase {
    const char* name;
    std::string afterEquals; // the text after a folder submenu line's first "="
    std::string folder;
};

void PrintTo(const NetworkCase& c, std::ostream* os) { *os << c.name; }

class RelativeFolder : public ::testing::TestWithParam<NetworkCase> {};

// The expected folder still carries its closing '>', so it is stripped from both ends before
// checking the ".\" item. Item a resolves to that folder, one backslash, then "a.exe".
TEST_P(RelativeFolder, KeepsANetworkPathsBackslashes) {
    const NetworkCase& c = GetParam();
    EXPECT_EQ(folderForRelativeCommands(c.afterEquals), c.folder);
    // And the ".\" join of an item in that folder submenu.
    const MenuTree tree = buildMenuTree("<F=" + c.afterEquals + "\r\nA=.\\a.exe", "Open Folder");
    std::string folder = c.folder;
    while (!folder.empty() && folder.back() == '>') folder.pop_back();
    while (!folder.empty() && folder.front() == '>') folder.erase(0, 1);
    // firstCommandId + 1 is the submenu's open-folder entry, as the test below shows, so + 2 is
    // the A line.
    EXPECT_EQ(resolveCommand(tree, firstCommandId + 2), folder + "\\a.exe");
}

// Leading spaces and backslashes are dropped unless the text starts with exactly two backslashes
// followed by a character other than a space, a backslash or '>'. That marks a network path and
// keeps both. Three backslashes, a space after two, or '>' right after two all lose every
// backslash.
INSTANTIATE_TEST_SUITE_P(
    Folders, RelativeFolder,
    ::testing::Values(NetworkCase{"share", "\\\\server\\share>", "\\\\server\\share>"},
                      NetworkCase{"share_after_spaces", "   \\\\server\\share>", "\\\\server\\share>"},
                      NetworkCase{"long_path_prefix", "\\\\?\\C:\\Dir>", "\\\\?\\C:\\Dir>"},
                      NetworkCase{"three_backslashes", "\\\\\\server\\share>", "server\\share>"},
                      NetworkCase{"space_after_two", "\\\\ server>", "server>"},
                      NetworkCase{"two_backslashes_alone", "\\\\>", ">"},
                      NetworkCase{"one_backslash", "\\Dir>", "Dir>"},
                      NetworkCase{"drive", "  C:\\Dir>", "C:\\Dir>"},
                      NetworkCase{"spaces_and_backslashes_mixed", " \\ \\\\server>", "server>"},
                      NetworkCase{"only_spaces", "   >", ">"},
                      // Found by fuzzing: any character but a space, a backslash or the closing ">" counts.
                      NetworkCase{"nul_after_two", std::string("\\\\\0x>", 5), std::string("\\\\\0x>", 5)}),
    [](const auto& info) { return std::string(info.param.name); });

// The open-folder entry of a network folder submenu resolves to the folder without '>', with both
// leading backslashes kept.
TEST(RelativeFolder, TheOpenFolderEntryIsUnchanged) {
    const MenuTree tree = buildMenuTree("<F=\\\\server\\share>\r\nA=.\\a.exe", "Open Folder");
    EXPECT_EQ(resolveCommand(tree, firstCommandId + 1), "\\\\server\\share");
}

} // namespace
