// Commands as users write them, through the real Lauvik.dll under Wine and Xvfb: a quoted program, scripts
// with parameters, documents, ".\" commands and bare names, each chosen from the menu with keys; the recording
// program of the tests tells what the shell started, with which parameters, in which working folder.
#include "lauvik_api.h"
#include "menu_session_win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string withoutTrailingBackslash(std::string path) {
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    return path;
}

bool writeText(const std::string& path, const std::string& text) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
    CloseHandle(file);
    return ok;
}

void setClassesDefault(const std::string& key, const std::string& value) {
    HKEY handle;
    if (RegCreateKeyA(HKEY_CLASSES_ROOT, key.c_str(), &handle) != ERROR_SUCCESS) return;
    RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), DWORD(value.size() + 1));
    RegCloseKey(handle);
}

// One start as the recording program saw it.
struct Start {
    std::string commandLine;
    std::string folder; // its working folder
};

class LaunchRules : public ::testing::Test {
protected:
    static LauvikApi api;
    static HWND host;
    static std::string record;
    static std::string ini;
    static std::string top;      // a folder of the test's own, with spaces in its name
    static std::string programs; // top\Program Dir: copies of the recorder and scripts that start it
    static std::string current;  // the test's current folder while commands start
    static std::string savedCurrent;

    static void SetUpTestSuite() {
        ASSERT_TRUE(api.load());
        host = createTestHost("LauvikLaunchRulesTestHost");
        record = tempFile("lauvik_launch_rules_record.txt");
        ini = tempFile("lauvik_launch_rules_test.ini");
        SetEnvironmentVariableA("LAUVIK_RECORD", record.c_str());
        top = tempFile("lauvik launch rules");
        programs = top + "\\Program Dir";
        current = top + "\\Elsewhere";
        for (const std::string& folder : {top, programs, current, top + "\\Docs", top + "\\site.com files"})
            CreateDirectoryA(folder.c_str(), nullptr);
        const std::string recorder = binFolder() + "\\launch_recorder.exe";
        ASSERT_TRUE(CopyFileA(recorder.c_str(), (programs + "\\rec.exe").c_str(), FALSE));
        // The loader goes by what a program holds, not by its name: a Windows program named .com starts.
        ASSERT_TRUE(CopyFileA(recorder.c_str(), (programs + "\\rec.com").c_str(), FALSE));
        ASSERT_TRUE(writeText(programs + "\\go.bat", "@\"" + recorder + "\" bat %*\r\n"));
        ASSERT_TRUE(writeText(programs + "\\go.cmd", "@\"" + recorder + "\" cmd %*\r\n"));
        ASSERT_TRUE(writeText(top + "\\Docs\\letter.lvktest", "letter"));
        ASSERT_TRUE(writeText(top + "\\site.com files\\page.lvktest", "page"));
        // Documents of the test's own type open in the recorder, with the word "doc" before the file.
        setClassesDefault(".lvktest", "LauvikTestDocument");
        setClassesDefault("LauvikTestDocument\\shell\\open\\command", "\"" + recorder + "\" doc \"%1\"");
        char saved[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, saved);
        savedCurrent = saved;
        ASSERT_TRUE(SetCurrentDirectoryA(current.c_str()));
    }
    static void TearDownTestSuite() {
        SetCurrentDirectoryA(savedCurrent.c_str());
        api.dllshutdown(0);
        api.unload();
        DestroyWindow(host);
        DeleteFileA(ini.c_str());
        DeleteFileA(record.c_str());
        RegDeleteKeyA(HKEY_CLASSES_ROOT, "LauvikTestDocument\\shell\\open\\command");
        RegDeleteKeyA(HKEY_CLASSES_ROOT, "LauvikTestDocument\\shell\\open");
        RegDeleteKeyA(HKEY_CLASSES_ROOT, "LauvikTestDocument\\shell");
        RegDeleteKeyA(HKEY_CLASSES_ROOT, "LauvikTestDocument");
        RegDeleteKeyA(HKEY_CLASSES_ROOT, ".lvktest");
        for (const char* file : {"\\Program Dir\\rec.exe", "\\Program Dir\\rec.com", "\\Program Dir\\go.bat",
                                 "\\Program Dir\\go.cmd", "\\Docs\\letter.lvktest", "\\site.com files\\page.lvktest"})
            DeleteFileA((top + file).c_str());
        for (const char* folder : {"\\Program Dir", "\\Elsewhere", "\\Docs", "\\site.com files", ""})
            RemoveDirectoryA((top + folder).c_str());
    }

    // Shows the menu of a new instance holding text, presses the keys once it is up, and returns the first
    // start recorded within ten seconds (empty when there was none).
    static Start chooseAndRecord(const std::string& text, std::vector<WORD> keys) {
        DeleteFileA(record.c_str());
        const int32_t id = api.dllstartup(host, 0);
        loadMenuText(api, id, text, ini);
        bool shown = false;
        EXPECT_EQ(showMenuPressing(api, id, std::move(keys), shown), 0);
        EXPECT_TRUE(shown) << "the menu never showed";
        const DWORD end = GetTickCount() + 10000;
        while (int(end - GetTickCount()) > 0) {
            pumpMessages(50);
            const std::string got = readWholeFile(record);
            const size_t lineEnd = got.find("\r\n");
            if (lineEnd == std::string::npos) continue;
            const std::string line = got.substr(0, lineEnd);
            const size_t bar = line.rfind('|');
            return Start{line.substr(0, bar), line.substr(bar + 1)};
        }
        return Start{};
    }
};

LauvikApi LaunchRules::api;
HWND LaunchRules::host = nullptr;
std::string LaunchRules::record;
std::string LaunchRules::ini;
std::string LaunchRules::top;
std::string LaunchRules::programs;
std::string LaunchRules::current;
std::string LaunchRules::savedCurrent;

struct Row {
    const char* name;
    std::string menuText;
    std::vector<WORD> keys;
    std::string program;     // what the recorded command line holds (without regard to case)
    std::string parameters;  // what it ends with
    std::string folder;      // the working folder
};

TEST_F(LaunchRules, EachKindOfCommandStartsItsProgramWithItsParametersInItsFolder) {
    const std::string recorder = binFolder() + "\\launch_recorder.exe";
    const std::vector<WORD> first = {VK_DOWN, VK_RETURN};
    const std::vector<WORD> inFolder = {VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN};
    const std::vector<Row> rows = {
        {"a program with parameters starts in its own folder", "Record=" + recorder + " one two", first, recorder,
         " one two", binFolder()},
        {"a quoted program", "Record=\"" + programs + "\\rec.exe\" /min x", first, programs + "\\rec.exe",
         " /min x", programs},
        {"a quoted program alone", "Record=\"" + programs + "\\rec.exe\"", first, programs + "\\rec.exe", "",
         programs},
        {"a quoted program with spaces after the quote", "Record=\"" + programs + "\\rec.exe\"    spaced", first,
         programs + "\\rec.exe", " spaced", programs},
        {"a .bat with parameters", "Record=" + programs + "\\go.bat one two", first, recorder, " bat one two",
         programs},
        {"a .cmd with parameters, any case", "Record=" + programs + "\\GO.CMD three", first, recorder, " cmd three",
         programs},
        {"a .com with parameters", "Record=" + programs + "\\rec.com four", first, programs + "\\rec.com", " four",
         programs},
        {"a document", "Record=" + top + "\\Docs\\letter.lvktest", first, recorder,
         " doc \"" + top + "\\Docs\\letter.lvktest\"", top + "\\Docs"},
        {"a document below a folder named .com with a space is opened whole",
         "Record=" + top + "\\site.com files\\page.lvktest", first, recorder,
         " doc \"" + top + "\\site.com files\\page.lvktest\"", top + "\\site.com files"},
        {"a .\\ command in a folder submenu", "<Programs=" + programs + ">\r\n  Record=.\\rec.exe five\r\n</Programs>",
         inFolder, programs + "\\rec.exe", " five", programs},
        {"a .\\ script in a folder submenu", "<Programs=" + programs + ">\r\n  Record=.\\go.bat six\r\n</Programs>",
         inFolder, recorder, " bat six", programs},
        {"a bare name starts in the current folder as before", "Record=launch_recorder.exe seven", first,
         "launch_recorder.exe", " seven", current},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Start start = chooseAndRecord(row.menuText, row.keys);
        if (start.commandLine.empty()) {
            ADD_FAILURE() << "nothing was started";
            continue;
        }
        EXPECT_NE(lowerCased(start.commandLine).find(lowerCased(row.program)), std::string::npos)
            << start.commandLine;
        EXPECT_TRUE(endsWith(start.commandLine, row.parameters)) << start.commandLine;
        EXPECT_EQ(lowerCased(withoutTrailingBackslash(start.folder)), lowerCased(row.folder));
    }
}

} // namespace
