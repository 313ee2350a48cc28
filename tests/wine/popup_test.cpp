// The popup menu through the real Lauvik.dll under Wine and Xvfb: the menu shows at the pointer, keys
// choose an entry while it is tracked, and the shell starts a recording program of the tests' own.
#include "lauvik_api.h"
#include "menu_session_win32.h"
#include "options_driver.h"
#include "options/sample_menu.h"
#include "tests/common/sample_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

#ifndef MN_GETHMENU
#define MN_GETHMENU 0x01E1
#endif

// What the menu timer saw and what it did.
struct MenuVisit {
    std::vector<WORD> keys;  // posted to the menu window once it shows
    bool shown = false;
    RECT rect = {};
    std::vector<std::string> rootCaptions;
    HMENU root = nullptr;
    std::string walkError;   // set when walkSample is on and the real menus differ from the table
    bool walkSample = false;
};
MenuVisit visit;

std::string captionOf(HMENU menu, UINT position, MENUITEMINFOA& info) {
    char text[256] = {};
    info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_STATE;
    info.dwTypeData = text;
    info.cch = sizeof text;
    GetMenuItemInfoA(menu, position, TRUE, &info);
    return text;
}

// Compares the real menu k (handle menu) with the rows of the sample table, recursively.
void walk(HMENU menu, int k, std::string& error) {
    std::vector<const sample_tree::Row*> rows;
    for (const auto& row : sample_tree::rows)
        if (row.menu == k) rows.push_back(&row);
    int count = GetMenuItemCount(menu);
    if (count != int(rows.size())) {
        error += "menu " + std::to_string(k) + ": " + std::to_string(count) + " entries, expected " +
                 std::to_string(rows.size()) + "\n";
        return;
    }
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA info;
        std::string caption = captionOf(menu, UINT(i), info);
        const sample_tree::Row& row = *rows[size_t(i)];
        std::string where = "menu " + std::to_string(k) + " entry " + std::to_string(i) + " (" + row.caption + "): ";
        switch (row.kind) {
        case sample_tree::Separator:
            if (!(info.fType & MFT_SEPARATOR)) error += where + "not a separator\n";
            break;
        case sample_tree::Command:
            if (caption != row.caption) error += where + "caption " + caption + "\n";
            if (int(info.wID) != row.id) error += where + "id " + std::to_string(info.wID) + "\n";
            if (info.hSubMenu) error += where + "has a submenu\n";
            break;
        case sample_tree::Submenu:
            if (caption != row.caption) error += where + "caption " + caption + "\n";
            if (!info.hSubMenu) error += where + "no submenu\n";
            else walk(info.hSubMenu, row.id, error);
            break;
        }
    }
}

VOID CALLBACK menuTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND menuWindow = shownMenuWindow();
    if (!menuWindow) return; // not up yet: look again at the next tick
    KillTimer(nullptr, timer);
    visit.shown = true;
    GetWindowRect(menuWindow, &visit.rect);
    visit.root = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(visit.root); ++i) {
        MENUITEMINFOA info;
        visit.rootCaptions.push_back(captionOf(visit.root, UINT(i), info));
    }
    if (visit.walkSample) walk(visit.root, 0, visit.walkError);
    pressKeys(menuWindow, visit.keys);
}

class Popup : public ::testing::Test {
protected:
    static LauvikApi api;
    static HWND host;
    static std::string record;
    static std::string ini;

    static void SetUpTestSuite() {
        ASSERT_TRUE(api.load());
        host = createTestHost("LauvikPopupTestHost");
        record = tempFile("lauvik_launch_record.txt");
        ini = tempFile("lauvik_popup_test.ini");
        SetEnvironmentVariableA("LAUVIK_RECORD", record.c_str());
    }
    static void TearDownTestSuite() {
        api.dllshutdown(0);
        api.unload();
        DestroyWindow(host);
        DeleteFileA(ini.c_str());
        DeleteFileA(record.c_str());
    }
    // Two fresh instances per test: a new id always makes the next action split and build anew.
    int32_t one = 0;
    int32_t two = 0;
    void SetUp() override {
        DeleteFileA(record.c_str());
        visit = MenuVisit();
        one = api.dllstartup(host, 0);
        two = api.dllstartup(host, 0);
    }

    // Gives an instance its menu text through the host's INI file, as the host does at start-up.
    static void setMenu(int32_t id, const std::string& text) { loadMenuText(api, id, text, ini); }

    // Shows instance id's menu at (x, y), presses the keys once it is up, then lets the choice arrive.
    static void showMenu(int32_t id, std::vector<WORD> keys, int x = 300, int y = 200) {
        SetCursorPos(x, y);
        visit.keys = std::move(keys);
        UINT_PTR looker = SetTimer(nullptr, 0, 20, menuTimer);
        UINT_PTR watchdog = SetTimer(nullptr, 0, 5000, endMenuAfterWaiting);
        EXPECT_EQ(api.action(id), 0);
        KillTimer(nullptr, looker);
        KillTimer(nullptr, watchdog);
        pumpMessages(200);
    }

    // The recorded start, waiting up to five seconds for it; empty when nothing was started.
    static std::string waitForRecord(DWORD milliseconds = 5000) { return waitForRecordIn(record, milliseconds); }
};

LauvikApi Popup::api;
HWND Popup::host = nullptr;
std::string Popup::record;
std::string Popup::ini;

TEST_F(Popup, SampleMenuShowsAtThePointerAndMatchesTheTable) {
    setMenu(one, lauvik::sampleMenuText());
    visit.walkSample = true;
    showMenu(one, {VK_ESCAPE}, 320, 240);
    ASSERT_TRUE(visit.shown);
    EXPECT_EQ(visit.rect.left, 320);
    EXPECT_EQ(visit.rect.top, 240);
    EXPECT_EQ(visit.walkError, "");
    EXPECT_EQ(waitForRecord(300), "");
}

TEST_F(Popup, AbsoluteCommandWithParameters) {
    std::string exe = binFolder() + "\\launch_recorder.exe";
    setMenu(one, "Title\r\nRecord=" + exe + " one two");
    showMenu(one, {VK_DOWN, VK_DOWN, VK_RETURN});
    ASSERT_TRUE(visit.shown);
    std::string got = waitForRecord();
    ASSERT_NE(got, "") << "nothing was started";
    std::string line = got.substr(0, got.find('|'));
    EXPECT_NE(lowerCased(line).find(lowerCased(exe)), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 8), " one two") << line;
}

TEST_F(Popup, RelativeCommandInsideFolderSubmenu) {
    std::string folder = binFolder();
    setMenu(one, "<Tools=" + folder + ">\r\n  Record=.\\launch_recorder.exe rel\r\n</Tools>\r\nOther=x.exe");
    showMenu(one, {VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN});
    ASSERT_TRUE(visit.shown);
    std::string got = waitForRecord();
    ASSERT_NE(got, "") << "nothing was started";
    std::string line = got.substr(0, got.find('|'));
    EXPECT_NE(lowerCased(line).find(lowerCased(folder + "\\launch_recorder.exe")), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 4), " rel") << line;
}

TEST_F(Popup, OpenFolderEntryOpensTheFolder) {
    sendFolderVerbToRecorder();
    std::string folder = binFolder();
    setMenu(one, "<Tools=" + folder + ">\r\n  Record=.\\launch_recorder.exe\r\n</Tools>");
    showMenu(one, {VK_DOWN, VK_RIGHT, VK_RETURN});
    ASSERT_TRUE(visit.shown);
    std::string got = waitForRecord();
    ASSERT_NE(got, "") << "nothing was started";
    std::string line = got.substr(0, got.find('|'));
    EXPECT_NE(line.find(" folder "), std::string::npos) << line;
    EXPECT_NE(lowerCased(line).find(lowerCased(folder)), std::string::npos) << line;
}

TEST_F(Popup, LineWithoutEqualsStartsNothing) {
    setMenu(one, "Title\r\nRecord=" + binFolder() + "\\launch_recorder.exe");
    showMenu(one, {VK_DOWN, VK_RETURN});
    ASSERT_TRUE(visit.shown);
    EXPECT_EQ(waitForRecord(1000), "");
}

TEST_F(Popup, SameInstanceReusesItsMenuUntilItsRecordChanges) {
    setMenu(one, "First=a.exe");
    setMenu(two, "Second=b.exe");
    showMenu(one, {VK_ESCAPE});
    EXPECT_EQ(visit.rootCaptions, std::vector<std::string>{"First"});
    const HMENU firstRoot = visit.root;
    visit = MenuVisit();
    showMenu(one, {VK_ESCAPE});
    EXPECT_EQ(visit.root, firstRoot) << "nothing changed: the same menu is tracked again";

    setMenu(one, "Changed=c.exe");
    visit = MenuVisit();
    showMenu(one, {VK_ESCAPE});
    EXPECT_EQ(visit.rootCaptions, std::vector<std::string>{"Changed"}) << "a loaded text reaches the next click";
    EXPECT_FALSE(IsMenu(firstRoot)) << "the rebuild destroyed the previous root menu";

    EXPECT_EQ(api.pastemeter(two, one), 0);
    visit = MenuVisit();
    showMenu(one, {VK_ESCAPE});
    EXPECT_EQ(visit.rootCaptions, std::vector<std::string>{"Second"}) << "a pasted record reaches the next click";

    visit = MenuVisit();
    showMenu(two, {VK_ESCAPE});
    EXPECT_EQ(visit.rootCaptions, std::vector<std::string>{"Second"});
    const HMENU twoRoot = visit.root;
    visit = MenuVisit();
    showMenu(one, {VK_ESCAPE});
    EXPECT_EQ(visit.rootCaptions, std::vector<std::string>{"Second"});
    EXPECT_FALSE(IsMenu(twoRoot)) << "another instance in between rebuilds";
}

TEST_F(Popup, TheOptionsDialogChangesTheMenuOnlyWhenItsTextsChange) {
    setMenu(one, "First=a.exe");
    showMenu(one, {VK_ESCAPE});
    const HMENU built = visit.root;
    ASSERT_NE(built, nullptr);

    using options_driver::press;
    // Cancel, and OK with nothing edited: the record is as it was, so the same menu is tracked again.
    for (int button : {1007 /* OK */, 1006 /* Cancel */}) {
        SCOPED_TRACE(button);
        options_driver::configure(api, one, {press(button)});
        // The X server's focus events for the closed dialog arrive a little later; Wine turns them into a
        // WM_CANCELMODE for the foreground window, which would end a menu tracked at once. A user's next
        // click comes long after them.
        pumpMessages(200);
        visit = MenuVisit();
        showMenu(one, {VK_ESCAPE});
        EXPECT_EQ(visit.root, built) << "no rebuild after the dialog changed nothing";
        EXPECT_TRUE(IsMenu(built));
    }

    // An edit does reach the next click.
    options_driver::configure(api, one, {[](HWND dialog) {
                                             if (!dialog) return false;
                                             options_driver::setItemText(dialog, 1009, "Edited=e.exe");
                                             return true;
                                         },
                                         press(1007)});
    pumpMessages(200);
    visit = MenuVisit();
    showMenu(one, {VK_ESCAPE});
    EXPECT_EQ(visit.rootCaptions, std::vector<std::string>{"Edited"});
    EXPECT_FALSE(IsMenu(built));
}

TEST_F(Popup, ALostWindowBuildsFromTheTextAsItIsNow) {
    setMenu(one, "First=a.exe");
    showMenu(one, {VK_ESCAPE});
    const HMENU firstRoot = visit.root;
    HWND popup = findPopupWindow();
    ASSERT_NE(popup, nullptr);
    DestroyWindow(popup);
    setMenu(one, "Now=b.exe");
    visit = MenuVisit();
    showMenu(one, {VK_ESCAPE});
    EXPECT_EQ(visit.rootCaptions, std::vector<std::string>{"Now"});
    EXPECT_FALSE(IsMenu(firstRoot)) << "the menus the lost window left behind are freed";
}

// Moves the pointer away as soon as the reused popup window has been moved to it: the menu must show where
// the window went, at the one pointer position the call read.
HHOOK pointerMover = nullptr;
LRESULT CALLBACK movePointerAfterPlacing(int code, WPARAM wParam, LPARAM lParam) {
    const CWPRETSTRUCT* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_WINDOWPOSCHANGED) {
        char cls[16] = {};
        GetClassNameA(message->hwnd, cls, sizeof cls);
        if (std::string(cls) == "#32770") SetCursorPos(520, 330);
    }
    return CallNextHookEx(pointerMover, code, wParam, lParam);
}

TEST_F(Popup, AReusedMenuShowsWhereItsWindowWentAtThePointer) {
    setMenu(one, "Only=x.exe");
    showMenu(one, {VK_ESCAPE});
    pointerMover = SetWindowsHookExA(WH_CALLWNDPROCRET, movePointerAfterPlacing, nullptr, GetCurrentThreadId());
    visit = MenuVisit();
    showMenu(one, {VK_ESCAPE}, 260, 180);
    UnhookWindowsHookEx(pointerMover);
    ASSERT_TRUE(visit.shown);
    EXPECT_EQ(visit.rect.left, 260);
    EXPECT_EQ(visit.rect.top, 180);
}

TEST_F(Popup, AMenuShowsItsFirst2000EntriesAndCountsTheRest) {
    std::string text;
    for (int i = 1; i <= 5000; ++i) text += "Item " + std::to_string(i) + "=x.exe\r\n";
    setMenu(one, text);
    showMenu(one, {VK_ESCAPE});
    ASSERT_TRUE(visit.shown);
    ASSERT_EQ(visit.rootCaptions.size(), 2001u);
    EXPECT_EQ(visit.rootCaptions[1999], "Item 2000");
    MENUITEMINFOA info;
    EXPECT_EQ(captionOf(visit.root, 2000, info), "(3000 more entries not shown)");
    EXPECT_EQ(info.wID, 0u);
    EXPECT_TRUE(info.fState & MFS_GRAYED);
}

TEST_F(Popup, OneBuildMakesAtMost4096Menus) {
    std::string text;
    for (int i = 1; i <= 5000; ++i) text += "<Menu " + std::to_string(i) + ">\r\n";
    setMenu(one, text);
    showMenu(one, {VK_ESCAPE});
    ASSERT_TRUE(visit.shown);
    int menus = 1;
    HMENU menu = visit.root;
    while (HMENU next = GetSubMenu(menu, 0)) {
        menu = next;
        ++menus;
    }
    EXPECT_EQ(menus, 4096);
    ASSERT_EQ(GetMenuItemCount(menu), 1) << "never a submenu entry without its menu";
    MENUITEMINFOA info;
    EXPECT_EQ(captionOf(menu, 0, info), "(1 more entry not shown)");
    EXPECT_TRUE(info.fState & MFS_GRAYED);
}

TEST_F(Popup, ForeignCommandIdsStartNothing) {
    setMenu(one, "Record=" + binFolder() + "\\launch_recorder.exe");
    setMenu(two, "Other=x.exe");
    showMenu(two, {VK_ESCAPE});
    showMenu(one, {VK_ESCAPE});
    HWND popup = findPopupWindow();
    ASSERT_NE(popup, nullptr) << "the zero-size popup window stays between calls";
    EXPECT_EQ(GetWindow(popup, GW_OWNER), host);
    for (WPARAM id : {WPARAM(IDCANCEL), WPARAM(IDOK), WPARAM(6000), WPARAM(6002), WPARAM(7000), WPARAM(65535)})
        SendMessageA(popup, WM_COMMAND, id, 0);
    SendMessageA(popup, WM_COMMAND, MAKEWPARAM(6001, 1), 0); // a notification code is not a choice
    PostMessageA(popup, WM_CLOSE, 0, 0);
    pumpMessages(200);
    EXPECT_EQ(waitForRecord(1000), "");
    // The plug-in still works afterwards.
    showMenu(one, {VK_DOWN, VK_RETURN});
    EXPECT_NE(waitForRecord(), "");
}

TEST_F(Popup, ShutdownEndsThePopupWindowAndActionStillWorks) {
    setMenu(one, "Only=x.exe");
    showMenu(one, {VK_ESCAPE});
    EXPECT_EQ(api.dllshutdown(0), 0);
    HWND popup = findPopupWindow();
    EXPECT_EQ(popup, nullptr);
    visit = MenuVisit();
    showMenu(one, {VK_ESCAPE});
    EXPECT_TRUE(visit.shown);
    EXPECT_EQ(visit.rootCaptions, std::vector<std::string>{"Only"});
}

TEST_F(Popup, EntriesPastTheSixteenBitIdsAreGrayedWithoutAnId) {
    // Lines 1 to 59535 sit in submenus captioned "-", built but never shown (closers at the root
    // fill the rest); line 59536 would carry the id 65536, which WM_COMMAND would cut to 0.
    std::string text;
    int lines = 0;
    while (lines + 40 <= 59535) {
        text += "<->\r\n";
        for (int i = 0; i < 38; ++i) text += "x\r\n";
        text += "</->\r\n";
        lines += 40;
    }
    for (; lines < 59535; ++lines) text += "</>\r\n";
    text += "Beyond=" + binFolder() + "\\launch_recorder.exe";
    setMenu(one, text);
    showMenu(one, {VK_ESCAPE});
    ASSERT_TRUE(visit.shown);
    ASSERT_EQ(visit.rootCaptions.size(), 1489u);
    EXPECT_EQ(visit.rootCaptions.back(), "Beyond");
    MENUITEMINFOA info;
    captionOf(visit.root, 1488, info);
    EXPECT_EQ(info.wID, 0u);
    EXPECT_TRUE(info.fState & MFS_GRAYED);
}

TEST_F(Popup, EmptyMenuTextShowsAnEmptyMenu) {
    setMenu(two, "");
    showMenu(two, {VK_ESCAPE});
    EXPECT_EQ(visit.rootCaptions.size(), 0u);
}

} // namespace
