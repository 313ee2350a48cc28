// "%NAME%" variables in menu commands through the real Lauvik.dll under Wine and Xvfb: the test sets
// variables in its own process, writes commands with them, chooses the entry with keys while the menu is
// tracked, and a recording program of the tests' own tells what the shell was asked to start.
#include "lauvik_api.h"
#include "menu_session_win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class Variables : public ::testing::Test {
protected:
    static LauvikApi api;
    static HWND host;
    static std::string record;
    static std::string ini;

    static void SetUpTestSuite() {
        ASSERT_TRUE(api.load());
        host = createTestHost("LauvikVariablesTestHost");
        record = tempFile("lauvik_variables_record.txt");
        ini = tempFile("lauvik_variables_test.ini");
        SetEnvironmentVariableA("LAUVIK_RECORD", record.c_str());
        // The plug-in lives in this process: it sees these as the host's environment.
        SetEnvironmentVariableA("LAUVIK_TEST_BIN", binFolder().c_str());
        SetEnvironmentVariableA("LAUVIK_TEST_WORD", "alpha");
        SetEnvironmentVariableA("LAUVIK_TEST_EMPTY", "");
        SetEnvironmentVariableA("LAUVIK_TEST_NESTED", "%LAUVIK_TEST_WORD%");
        SetEnvironmentVariableA("LAUVIK_TEST_COMMAND", (binFolder() + "\\launch_recorder.exe split here").c_str());
        SetEnvironmentVariableA("LAUVIK_TEST_UNSET", nullptr);
    }
    static void TearDownTestSuite() {
        api.dllshutdown(0);
        api.unload();
        DestroyWindow(host);
        DeleteFileA(ini.c_str());
        DeleteFileA(record.c_str());
    }
    void SetUp() override { DeleteFileA(record.c_str()); }

    // Shows the menu of a new instance holding text at (300, 200), presses the keys once it is up, and
    // returns the command line of what was started (empty when nothing was, within five seconds).
    static std::string chooseAndRecord(const std::string& text, std::vector<WORD> keys) {
        const int32_t id = api.dllstartup(host, 0); // a new instance: its menu is built from this text
        loadMenuText(api, id, text, ini);
        bool shown = false;
        EXPECT_EQ(showMenuPressing(api, id, std::move(keys), shown), 0);
        EXPECT_TRUE(shown) << "the menu never showed";
        const DWORD end = GetTickCount() + 5000;
        while (int(end - GetTickCount()) > 0) {
            pumpMessages(50);
            const std::string got = readWholeFile(record);
            if (got.find("\r\n") != std::string::npos) return got.substr(0, got.find('|'));
        }
        return std::string();
    }
};

LauvikApi Variables::api;
HWND Variables::host = nullptr;
std::string Variables::record;
std::string Variables::ini;

TEST_F(Variables, CommandsStartWhatTheirExpandedTextNames) {
    const std::string recorder = lowerCased(binFolder() + "\\launch_recorder.exe");
    struct Row {
        const char* name;
        std::string menuText;
        std::vector<WORD> keys;
        std::string parameters; // what the recorded command line ends with
    };
    const std::vector<Row> rows = {
        {"program and parameters, a name in any case, unset, empty and nested values, a lone percent sign",
         "Title\r\nRecord=%LAUVIK_TEST_BIN%\\launch_recorder.exe %Lauvik_Test_Word% %LAUVIK_TEST_UNSET% "
         "x%LAUVIK_TEST_EMPTY%y %LAUVIK_TEST_NESTED% 100%",
         {VK_DOWN, VK_DOWN, VK_RETURN},
         " alpha %LAUVIK_TEST_UNSET% xy %LAUVIK_TEST_WORD% 100%"},
        {"the split after the program comes after the expansion", "Record=%LAUVIK_TEST_COMMAND%",
         {VK_DOWN, VK_RETURN}, " split here"},
        {"a .\\ command joins the expanded folder of its folder submenu",
         "<Tools=%LAUVIK_TEST_BIN%>\r\n  Record=.\\launch_recorder.exe rel %LAUVIK_TEST_WORD%\r\n</Tools>",
         {VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, " rel alpha"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DeleteFileA(record.c_str());
        const std::string line = chooseAndRecord(row.menuText, row.keys);
        if (line.empty()) {
            ADD_FAILURE() << "nothing was started";
            continue;
        }
        EXPECT_NE(lowerCased(line).find(recorder), std::string::npos) << line;
        EXPECT_TRUE(endsWith(line, row.parameters)) << line;
    }
}

// Wine's ShellExecuteA expands variables in the file it is given by itself, so under Wine this checks the
// whole way from the folder line to the opened folder rather than who expanded it.
TEST_F(Variables, OpenFolderEntryOpensTheExpandedFolder) {
    sendFolderVerbToRecorder();
    const std::string line =
        chooseAndRecord("<Tools=%LAUVIK_TEST_BIN%>\r\n  Record=.\\x.exe\r\n</Tools>", {VK_DOWN, VK_RIGHT, VK_RETURN});
    ASSERT_NE(line, "") << "nothing was started";
    EXPECT_NE(line.find(" folder "), std::string::npos) << line;
    EXPECT_NE(lowerCased(line).find(lowerCased(binFolder())), std::string::npos) << line;
    EXPECT_EQ(line.find('%'), std::string::npos) << line;
}

} // namespace
