// The real Lauvik.dll through its exports: kinds, texts, ids, message 39999, pastemeter, version resource.
#include "lauvik_api.h"
#include "menu_session_win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Cleared in SetUp and filled in arrival order, so a test can compare it with the hosts it passed
// to dllstartup.
std::vector<HWND> startupMessages; // the windows that received 39999

// Only 39999 with both parameters zero is recorded. Everything goes on to DefWindowProcA, so the
// window still behaves normally.
LRESULT CALLBACK recordingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == 39999 && wParam == 0 && lParam == 0) startupMessages.push_back(window);
    return DefWindowProcA(window, message, wParam, lParam);
}

// The static flag registers the class once per process, and each call makes a new window. All such
// windows share recordingWindowProc, so they are told apart by handle.
HWND makeHostWindow() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = recordingWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "LauvikTestHost";
        RegisterClassA(&wc);
        registered = true;
    }
    return CreateWindowExA(0, "LauvikTestHost", "host", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

class Exports : public ::testing::Test {
protected:
    LauvikApi api;
    HWND host = nullptr;
    void SetUp() override {
        ASSERT_TRUE(api.load()) << "Lauvik.dll or one of its exports is missing";
        host = makeHostWindow();
        startupMessages.clear();
    }
    // The library is unloaded before the host it was started with is destroyed.
    void TearDown() override {
        api.unload();
        DestroyWindow(host);
    }
};

TEST_F(Exports, KindAndActionList) {
    EXPECT_EQ(api.dlltype(), 4);
    // The action list ends with a trailing "|" after the last number.
    EXPECT_STREQ(api.actionsprovided(), "5001|5002|5003|");
}

TEST_F(Exports, InfoTexts) {
    struct Row { int32_t number; const char* text; };
    // Numbers outside the known ones, such as 7 and -1, give an empty string rather than failing.
    const Row rows[] = {{0, "Lauvik"}, {1, "ebrel"}, {2, "1.01"}, {3, "February 20 2005"}, {7, ""}, {-1, ""}};
    for (const Row& row : rows) EXPECT_STREQ(api.getinfo(row.number), row.text) << "getinfo(" << row.number << ")";
    EXPECT_EQ(std::string(api.getinfo(5)).find("http"), 0u);
    EXPECT_NE(std::string(api.getinfo(6)).find("@example.org"), std::string::npos);

    // getinfo(4) is today's date, with the month name taken from the locale. The LOCALE_SMONTHNAME
    // constants are consecutive, so month 3 picks LOCALE_SMONTHNAME3, and day 5 prints as "05".
    SYSTEMTIME now;
    GetLocalTime(&now);
    char month[20] = {};
    GetLocaleInfoA(0, LOCALE_SMONTHNAME1 + now.wMonth - 1, month, sizeof month);
    char expected[64];
    wsprintfA(expected, "%s %02d %04d", month, now.wDay, now.wYear);
    EXPECT_STREQ(api.getinfo(4), expected);
}

TEST_F(Exports, StartupIdsAndMessage) {
    HWND other = makeHostWindow();
    // Every call takes the next id, even for the same host, and each one sends 39999 to the window
    // it was given.
    EXPECT_EQ(api.dllstartup(host, 0), 1);
    EXPECT_EQ(api.dllstartup(host, 0), 2);
    EXPECT_EQ(api.dllstartup(other, 0), 3);
    EXPECT_EQ(startupMessages, (std::vector<HWND>{host, host, other}));
    // dllshutdown returns 0 and does not reset the counter, so the next id is 4.
    EXPECT_EQ(api.dllshutdown(0), 0);
    EXPECT_EQ(api.dllshutdown(0), 0);
    EXPECT_EQ(api.dllstartup(host, 0), 4) << "ids go on after dllshutdown";
    DestroyWindow(other);
}

// The counter lives in the loaded library, so unloading and loading again starts it over at 1.
TEST_F(Exports, ReloadStartsAgainAtOne) {
    EXPECT_EQ(api.dllstartup(host, 0), 1);
    api.unload();
    ASSERT_TRUE(api.load());
    EXPECT_EQ(api.dllstartup(host, 0), 1);
}

TEST_F(Exports, ForeignIdsDoNothing) {
    ASSERT_EQ(api.dllstartup(host, 0), 1);
    // The ids are 0, 2 (never given), a large one and a negative one. Each export given a foreign
    // id returns 0, including pastemeter with either argument foreign.
    for (int32_t id : {0, 2, 100000, -5}) {
        EXPECT_EQ(api.pastemeter(id, 1), 0);
        EXPECT_EQ(api.pastemeter(1, id), 0);
        EXPECT_EQ(api.action(id), 0);
        EXPECT_EQ(api.input_configure(id, 0), 0);
        EXPECT_EQ(api.input_load_settings(id, "C:\\none.ini", "x"), 0);
        EXPECT_EQ(api.input_save_settings(id, "C:\\none.ini", "x"), 0);
    }
}

// Set by escapeMenu while the menu shows, and checked with IsMenu after the unload.
HMENU shownRoot = nullptr;

// Escapes the menu once it shows, from inside the tracking loop.
VOID CALLBACK escapeMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    if (HWND menu = shownMenuWindow()) {
        KillTimer(nullptr, timer);
        // MN_GETHMENU asks the menu window for the HMENU it shows. It has to be read before Escape
        // closes the window.
        shownRoot = reinterpret_cast<HMENU>(SendMessageA(menu, 0x01E1 /* MN_GETHMENU */, 0, 0));
        pressKeys(menu, {VK_ESCAPE});
    }
}

TEST_F(Exports, UnloadingEndsThePopupWindowAndItsMenus) {
    const int32_t id = api.dllstartup(host, 0);
    loadMenuText(api, id, "A=a.exe\r\n<Sub>\r\nB=b.exe\r\n</Sub>", tempFile("lauvik_exports_unload.ini"));
    SetCursorPos(300, 200);
    // A thread timer with no window is dispatched by the menu's own loop inside action. The
    // callback polls every 20 ms until the menu window exists, and action returns once Escape ends
    // the menu.
    UINT_PTR timer = SetTimer(nullptr, 0, 20, escapeMenu);
    api.action(id);
    KillTimer(nullptr, timer);
    HWND popup = findPopupWindow();
    ASSERT_NE(popup, nullptr) << "the popup window stays between clicks";
    ASSERT_TRUE(IsMenu(shownRoot));
    api.unload();
    EXPECT_FALSE(IsWindow(popup)) << "the popup window outlived the library";
    EXPECT_FALSE(IsMenu(shownRoot)) << "the menus outlived the library";
    // If any window or timer of the library survived, pumping here would call into code that is no
    // longer loaded.
    pumpMessages(50); // nothing of the library's may be called any more
    DeleteFileA(tempFile("lauvik_exports_unload.ini").c_str());
}

TEST(ProcessExit, AHostThatExitsWithTheLibraryLoadedEndsWithoutItsWindowWork) {
    const std::string record = tempFile("lauvik_exit_record.txt");
    DeleteFileA(record.c_str());
    std::string command = "\"" + binFolder() + "\\exit_with_library.exe\" \"" + record + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, binFolder().c_str(),
                               &startup, &process));
    // The exit code is read before any TerminateProcess, and the handles are closed before the
    // assertions can return.
    const DWORD waited = WaitForSingleObject(process.hProcess, 20000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "the exit hung";
    EXPECT_EQ(code, 7u);
    // The helper writes "left" just before ExitProcess(7) and "destroyed" only if WM_DESTROY
    // reaches the popup, so exit code 7 together with "left" means the exit ran without that
    // message.
    EXPECT_EQ(readWholeFile(record), "left") << "the library destroyed its window while the process was ending";
    DeleteFileA(record.c_str());
}

TEST(VersionResource, StringsReadBack) {
    char path[MAX_PATH];
    // The path is resolved against the current directory, so the test must run in the folder that
    // holds Lauvik.dll.
    GetFullPathNameA("Lauvik.dll", MAX_PATH, path, nullptr);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, data.data()));

    struct Row { const char* key; const char* value; };
    const Row rows[] = {{"FileVersion", "1.00.0001.0000"}, {"ProductVersion", "1.00.0001.0000"},
                        {"InternalName", "Lauvik"},        {"ProductName", "Lauvik"},
                        {"OriginalFilename", "Lauvik.dll"}};
    for (const Row& row : rows) {
        // The block 040904B0 is language 0409 (US English) with code page 04B0 (1200, UTF-16).
        std::string key = std::string("\\StringFileInfo\\040904B0\\") + row.key;
        char* value = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueA(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &length)) << row.key;
        EXPECT_STREQ(value, row.value) << row.key;
    }
    for (const char* key : {"Comments", "FileDescription"}) {
        char* value = nullptr;
        UINT length = 0;
        std::string path2 = std::string("\\StringFileInfo\\040904B0\\") + key;
        ASSERT_TRUE(VerQueryValueA(data.data(), path2.c_str(), reinterpret_cast<void**>(&value), &length)) << key;
        // The length counts the terminating null, so a value greater than 1 means at least one
        // character.
        EXPECT_GT(length, 1u) << key;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00010000u);
}

} // namespace
