// From a chosen entry to the shell's file and parameters: resolveCommand and the launch split.
#include "menu/command.h"
#include "menu/menu_tree.h"
#include "options/sample_menu.h"

#include <gtest/gtest.h>

#include <string>

using namespace lauvik;

namespace {

// Every tree here is built with "Open Folder" as the second argument; only the resolved commands
// and their split are checked in this file.
MenuTree build(const std::string& text) { return buildMenuTree(text, "Open Folder"); }

// One row per chosen line: the menu text, which line is picked, and the file and parameters the
// launch split must give; rows with started false stop after resolveCommand.
struct LaunchCase {
    const char* name;
    std::string text;  // menu definition text
    int32_t line;      // the line whose entry is chosen
    std::string file;  // what the shell gets
    std::string parameters;
    bool started;      // false: nothing is started
};

// Lets gtest print a failing row by its name instead of dumping every field.
void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class Launch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(Launch, ResolvesAndSplits) {
    const LaunchCase& c = GetParam();
    const std::string command = resolveCommand(build(c.text), firstCommandId + c.line);
    // A title without "=" or a separator line resolves to the empty string, and the row then
    // checks nothing else.
    if (!c.started) {
        EXPECT_EQ(command, "");
        return;
    }
    LaunchParts parts = splitLaunchCommand(command);
    EXPECT_EQ(parts.file, c.file) << "command: " << command;
    EXPECT_EQ(parts.parameters, c.parameters) << "command: " << command;
}

const std::string sample = sampleMenuText();
const std::string inFolder = "<F=C:\\Dir>\r\n";

INSTANTIATE_TEST_SUITE_P(
    Commands, Launch,
    ::testing::Values(
        LaunchCase{"notepad", sample, 17, "notepad.exe", "", true},
        LaunchCase{"edit_config", sample, 40, "client.exe", "edit", true},
        LaunchCase{"system_properties", sample, 13, "control.exe", "sysdm.cpl", true},
        LaunchCase{"my_computer", sample, 9, "explorer.exe", "/root,,::{20D04FE0-3AEA-1069-A2D8-08002B30309D}",
                   true},
        LaunchCase{"relative_in_folder", sample, 4, "C:\\Program Files\\prog.exe", "", true},
        LaunchCase{"open_folder_entry", sample, 3, "C:\\Program Files", "", true},
        LaunchCase{"menu_title_without_equals", sample, 1, "", "", false},
        LaunchCase{"separator_line", sample, 2, "", "", false},
        LaunchCase{"relative_at_root", ".\\tool.exe x\r\nA=.\\tool.exe", 2, "\\tool.exe", "", true},
        LaunchCase{"empty_command_at_root", "A=", 1, "\\", "", true},
        LaunchCase{"empty_command_in_folder", inFolder + "A=", 2, "C:\\Dir\\", "", true},
        LaunchCase{"folder_ending_in_backslash", "<F=C:\\Dir\\>\r\nA=.\\a.exe", 2, "C:\\Dir\\\\a.exe", "", true},
        LaunchCase{"network_folder_relative_item", "<F=\\\\srv\\share>\r\nA=.\\a.exe", 2, "\\\\srv\\share\\a.exe",
                   "", true},
        LaunchCase{"network_folder_open_entry", "<F=\\\\srv\\share>\r\nA=.\\a.exe", 1, "\\\\srv\\share", "", true},
        LaunchCase{"plain_submenu_inside_folder", inFolder + "<P>\r\nA=.\\a.exe\r\n</P>", 3, "\\a.exe", "", true},
        LaunchCase{"item_after_inner_closer", inFolder + "<P>\r\n</P>\r\nA=.\\a.exe", 4, "C:\\Dir\\a.exe", "", true},
        LaunchCase{"relative_folder_line_after_the_last_item", "A=a\r\n<F=.\\x>", 2, "\\x", "", true},
        LaunchCase{"chevrons_stripped", "A=>>x.exe p>>", 1, "x.exe", "p", true},
        LaunchCase{"chevrons_then_relative", inFolder + "A=>.\\a.exe>", 2, "C:\\Dir\\a.exe", "", true},
        LaunchCase{"lower_case_extension_splits", "A=Tool.ExE a b", 1, "Tool.ExE", "a b", true},
        LaunchCase{"no_split_without_space", "A=run.exe", 1, "run.exe", "", true},
        LaunchCase{"exe_wins_over_earlier_vbs", "A=x.vbs y.exe z", 1, "x.vbs y.exe", "z", true},
        LaunchCase{"vbs_splits", "A=script.vbs arg", 1, "script.vbs", "arg", true},
        LaunchCase{"quoted_path_splits_at_its_closing_quote", "A=\"C:\\P F\\a.exe\" -x", 1, "C:\\P F\\a.exe", "-x",
                   true},
        LaunchCase{"trailing_space_after_extension", "A=a.exe ", 1, "a.exe", "", true},
        LaunchCase{"spaces_after_equals_kept", "A= a.exe", 1, " a.exe", "", true},
        LaunchCase{"further_equals_kept", "A=x.exe a=b", 1, "x.exe", "a=b", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A stand-in environment: variable names without regard to case, as the process environment has them.
class StandInEnvironment : public VariableLookup {
public:
    std::optional<std::string> find(const std::string& name) const override {
        // Only the exact lower-case spelling "userprofile" is folded; any other mixed-case name
        // falls through to nullopt.
        const std::string upper = name == "userprofile" ? "USERPROFILE" : name;
        if (upper == "USERPROFILE") return std::string("C:\\Users\\me");
        if (upper == "APPDATA") return std::string("C:\\Users\\me\\AppData");
        if (upper == "EDITOR") return std::string("C:\\Win\\notepad.exe");
        // Set but empty, unlike nullopt: set_to_empty removes "%EMPTY%" from "x%EMPTY%.exe",
        // giving "x.exe", while an unset name such as %NOPE% stays in the text as written.
        if (upper == "EMPTY") return std::string();
        // 1200 characters, past the 999-character cut: in cut_after_expansion the file
        // "%LONG%.exe" becomes 1204 characters and is cut to 999 "L"s, losing ".exe", so the cut
        // comes after expansion.
        if (upper == "LONG") return std::string(1200, 'L');
        return std::nullopt;
    }
};

struct VariableCase {
    const char* name;
    std::string text;
    int32_t line;
    std::string file;
    std::string parameters;
};

void PrintTo(const VariableCase& c, std::ostream* os) { *os << c.name; }

class Variables : public ::testing::TestWithParam<VariableCase> {};

TEST_P(Variables, ExpandBeforeTheSplitAndTheJoin) {
    const VariableCase& c = GetParam();
    // Expansion happens inside resolveCommand, before the folder join and before the split: in
    // program_and_parameter the split finds ".exe" only in the expanded %EDITOR% value.
    const LaunchParts parts =
        splitLaunchCommand(resolveCommand(build(c.text), firstCommandId + c.line, StandInEnvironment()));
    EXPECT_EQ(parts.file, c.file);
    EXPECT_EQ(parts.parameters, c.parameters);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Variables,
    ::testing::Values(
        VariableCase{"document", "Docs=%USERPROFILE%\\Documents", 1, "C:\\Users\\me\\Documents", ""},
        VariableCase{"program_and_parameter", "Edit=%EDITOR% %APPDATA%\\x.ini", 1, "C:\\Win\\notepad.exe",
                     "C:\\Users\\me\\AppData\\x.ini"},
        VariableCase{"any_case_name", "D=%userprofile%", 1, "C:\\Users\\me", ""},
        VariableCase{"unset_stays", "A=%NOPE%\\a.exe", 1, "%NOPE%\\a.exe", ""},
        VariableCase{"lone_percent_stays", "A=100%.exe x", 1, "100%.exe", "x"},
        VariableCase{"set_to_empty", "A=x%EMPTY%.exe p", 1, "x.exe", "p"},
        VariableCase{"folder_before_the_join", "<F=%APPDATA%\\Tools>\r\nA=.\\a.exe", 2,
                     "C:\\Users\\me\\AppData\\Tools\\a.exe", ""},
        VariableCase{"open_folder_entry", "<F=%APPDATA%\\Tools>\r\nA=.\\a.exe", 1,
                     "C:\\Users\\me\\AppData\\Tools", ""},
        VariableCase{"cut_after_expansion", "A=%LONG%.exe %LONG%", 1, std::string(999, 'L'),
                     std::string(999, 'L')}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a known extension all 1500 characters are the file, cut to 999; with ".exe" found, the
// file part is 1204 characters and its cut drops the extension, and the 1300-character parameters
// are cut to 999 as well.
TEST(Launch, CutsFileAndParametersTo999) {
    LaunchParts longFile = splitLaunchCommand(std::string(1500, 'f'));
    EXPECT_EQ(longFile.file, std::string(999, 'f'));
    EXPECT_EQ(longFile.parameters, "");
    LaunchParts longBoth = splitLaunchCommand(std::string(1200, 'a') + ".exe " + std::string(1300, 'p'));
    EXPECT_EQ(longBoth.file, std::string(999, 'a'));
    EXPECT_EQ(longBoth.parameters, std::string(999, 'p'));
}

TEST(Launch, ForeignIdsResolveToNothing) {
    const MenuTree tree = build("A=a.exe\r\nB=b.exe");
    // 6000 is firstCommandId itself, 6003 is past the last line, and the small, large and negative
    // ids all resolve to the empty string rather than to some line.
    for (int32_t id : {0, 1, 2, 6000, 6003, 65535, -6001}) EXPECT_EQ(resolveCommand(tree, id), "") << id;
    EXPECT_EQ(resolveCommand(tree, 6002), "b.exe");
}

} // namespace
