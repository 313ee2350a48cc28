// Icons of live folder entries through the real Lauvik.dll under Wine and Xvfb: files, subfolders and a
// subfolder's open-folder entry get a bitmap, and opening the live menu again and again holds no more
// distinct bitmaps than the first opening did.
#include "lauvik_api.h"
#include "menu_session_win32.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

#ifndef MN_GETHMENU
// MN_GETHMENU is the standard message that asks a popup menu's window for its menu handle; it is
// defined here only when the included headers lack it.
#define MN_GETHMENU 0x01E1
#endif

// Converts through the ANSI code page into a MAX_PATH buffer; the length -1 makes the conversion
// include the terminating null.
std::wstring widen(const std::string& text) {
    wchar_t out[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out, MAX_PATH);
    return out;
}

// CREATE_ALWAYS makes the file empty and the handle is closed at once, since the live folder only
// needs the name to exist.
void makeFileW(const std::wstring& path) {
    CloseHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

struct Entry {
    std::wstring caption;
    HBITMAP bitmap = nullptr;
    HMENU submenu = nullptr;
    bool separator = false;
};

// Items are read by position (the TRUE argument), asking for type, text, submenu and bitmap in one
// call; text longer than the 512-character buffer comes back cut to fit.
std::vector<Entry> readMenu(HMENU menu) {
    std::vector<Entry> entries;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[512] = {};
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU | MIIM_BITMAP;
        info.dwTypeData = text;
        info.cch = 512;
        GetMenuItemInfoW(menu, UINT(i), TRUE, &info);
        entries.push_back(Entry{text, info.hbmpItem, info.hSubMenu, (info.fType & MFT_SEPARATOR) != 0});
    }
    return entries;
}

// Returns the first entry whose caption matches exactly, or null; the pointer points into the
// vector, so it holds only while that vector is left unchanged.
const Entry* find(const std::vector<Entry>& entries, const std::wstring& caption) {
    for (const Entry& entry : entries)
        if (entry.caption == caption) return &entry;
    return nullptr;
}

// One showing: open the live submenu, wait until the library has handled its opening, read it; on request
// open its subfolder "sub" as well and read that.
struct Visit {
    bool openSub = false;
    // Phase 0 waits for the menu window, 1 for the live submenu's opening to be handled, and 2 for
    // the subfolder's; the timer moves it on.
    int phase = 0;
    HWND menuWindow = nullptr;
    HMENU live = nullptr;
    HMENU sub = nullptr;
    // Set only after WM_INITMENUPOPUP for that menu has returned, so a read that follows sees the
    // entries the library added while handling it.
    bool liveFilled = false;
    bool subFilled = false;
    std::vector<Entry> liveEntries;
    std::vector<Entry> subEntries;
};
// Shared by show, the timer and the hook; show resets it before every showing.
Visit visit;
HHOOK afterHook = nullptr;

// A WH_CALLWNDPROCRET hook runs after the window procedure has returned, which is what lets the
// flags mean "already filled"; every message is passed on.
LRESULT CALLBACK seeInitAfter(int code, WPARAM wParam, LPARAM lParam) {
    const CWPRETSTRUCT* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_INITMENUPOPUP) {
        const HMENU opened = reinterpret_cast<HMENU>(message->wParam);
        if (visit.live && opened == visit.live) visit.liveFilled = true;
        if (visit.sub && opened == visit.sub) visit.subFilled = true;
    }
    return CallNextHookEx(afterHook, code, wParam, lParam);
}

// Fires every 20 ms on this thread while the menu is shown; a phase whose condition does not hold
// yet returns, and the next tick tries again.
VOID CALLBACK visitTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    if (visit.phase == 0) {
        HWND menuWindow = shownMenuWindow();
        if (!menuWindow) return;
        visit.menuWindow = menuWindow;
        // With a single Live item in the loaded menu text, the live folder's submenu is the shown
        // menu's first.
        visit.live = GetSubMenu(reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0)), 0);
        visit.phase = 1;
        pressKeys(menuWindow, {VK_DOWN, VK_RIGHT});
        return;
    }
    if (visit.phase == 1) {
        if (!visit.liveFilled) return;
        visit.liveEntries = readMenu(visit.live);
        const Entry* sub = find(visit.liveEntries, L"sub");
        // Without a subfolder wanted, or with "sub" missing or lacking a submenu, control falls
        // through to ending the showing and subFilled stays false.
        if (visit.openSub && sub && sub->submenu) {
            // The subfolder follows the open-folder entry and its separator; the first entry is selected.
            visit.sub = sub->submenu;
            visit.phase = 2;
            pressKeys(visit.menuWindow, {VK_DOWN, VK_RIGHT});
            return;
        }
    } else if (visit.phase == 2) {
        if (!visit.subFilled) return;
        visit.subEntries = readMenu(visit.sub);
    }
    // Four Escapes are more than the three menu levels that can be open here, so no level stays
    // open.
    KillTimer(nullptr, timer);
    pressKeys(visit.menuWindow, {VK_ESCAPE, VK_ESCAPE, VK_ESCAPE, VK_ESCAPE});
}

class LiveIcons : public ::testing::Test {
protected:
    LauvikApi api;
    HWND host = nullptr;
    std::string ini;
    std::wstring fixture;
    int32_t id = 0;

    // The folder name holds spaces and one file name a non-ANSI character, so both go through the
    // wide-character calls.
    void SetUp() override {
        ASSERT_TRUE(api.load());
        host = createTestHost("LauvikLiveIconsTestHost");
        ini = tempFile("lauvik_live_icons.ini");
        fixture = widen(tempFile("lvk live icons"));
        CreateDirectoryW(fixture.c_str(), nullptr);
        CreateDirectoryW((fixture + L"\\sub").c_str(), nullptr);
        // Only types whose files share their type's icon: every opening shows the same images.
        for (const wchar_t* name : {L"a.txt", L"b.txt", L"\u03A9mega.txt", L"sub\\inner.txt"})
            makeFileW(fixture + L"\\" + name);
        id = api.dllstartup(host, 0);
        std::string folder;
        // Each character is cut to one byte to build the narrow menu text.
        for (wchar_t c : fixture) folder += char(c);
        loadMenuText(api, id, "<Live=" + folder + "\\*>\r\n</Live>\r\n", ini);
    }
    // Files go first, then the subfolder, then the fixture, because RemoveDirectoryW removes only
    // empty directories.
    void TearDown() override {
        api.dllshutdown(0);
        api.unload();
        DestroyWindow(host);
        DeleteFileA(ini.c_str());
        for (const wchar_t* name : {L"a.txt", L"b.txt", L"\u03A9mega.txt", L"sub\\inner.txt"})
            DeleteFileW((fixture + L"\\" + name).c_str());
        RemoveDirectoryW((fixture + L"\\sub").c_str());
        RemoveDirectoryW(fixture.c_str());
    }

    // api.action shows the menu and runs its loop on this thread, where the hook and both
    // null-window timers act; afterwards both timers and the hook are removed and pending messages
    // are pumped before the next showing.
    void show(bool openSub) {
        visit = Visit();
        visit.openSub = openSub;
        SetCursorPos(300, 200);
        afterHook = SetWindowsHookExA(WH_CALLWNDPROCRET, seeInitAfter, nullptr, GetCurrentThreadId());
        UINT_PTR looker = SetTimer(nullptr, 0, 20, visitTimer);
        UINT_PTR watchdog = SetTimer(nullptr, 0, 8000, endMenuAfterWaiting);
        api.action(id);
        KillTimer(nullptr, looker);
        KillTimer(nullptr, watchdog);
        UnhookWindowsHookEx(afterHook);
        pumpMessages(100);
    }
};

TEST_F(LiveIcons, FilesSubfoldersAndTheSubfoldersOpenFolderEntryShowIcons) {
    show(true);
    ASSERT_TRUE(visit.liveFilled) << "the live submenu never opened";
    // Six at least: the open-folder entry, its separator, "sub" and the three files.
    ASSERT_GE(visit.liveEntries.size(), 6u);
    EXPECT_NE(visit.liveEntries[0].bitmap, nullptr) << "the live folder's open-folder entry";
    for (const wchar_t* caption : {L"sub", L"a.txt", L"b.txt", L"\u03A9mega.txt"}) {
        const Entry* entry = find(visit.liveEntries, caption);
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(entry->bitmap, nullptr) << "no icon for a live entry, #" << (entry - &visit.liveEntries[0]);
    }
    EXPECT_NE(find(visit.liveEntries, L"sub")->submenu, nullptr);
    ASSERT_TRUE(visit.subFilled) << "the live subfolder never opened";
    // The subfolder's open-folder entry, its separator and inner.txt.
    ASSERT_GE(visit.subEntries.size(), 3u);
    EXPECT_NE(visit.subEntries[0].bitmap, nullptr) << "the subfolder's open-folder entry";
    const Entry* inner = find(visit.subEntries, L"inner.txt");
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(inner->bitmap, nullptr);
    // A folder and a text file show different images.
    EXPECT_NE(find(visit.liveEntries, L"sub")->bitmap, find(visit.liveEntries, L"a.txt")->bitmap);
}

// Odd rounds also open the subfolder. Round 0 fills the first set and later rounds fill all; after
// round 1, all is merged into first. Every bitmap seen later must already be in first, so repeated
// openings keep reusing the same handles.
TEST_F(LiveIcons, OpeningAgainHoldsNoFurtherBitmaps) {
    std::set<HBITMAP> first, all;
    for (int round = 0; round < 8; ++round) {
        show(round % 2 == 1);
        ASSERT_TRUE(visit.liveFilled) << "round " << round;
        std::set<HBITMAP>& seen = round == 0 ? first : all;
        for (const std::vector<Entry>* entries : {&visit.liveEntries, &visit.subEntries})
            for (const Entry& entry : *entries)
                if (entry.bitmap) seen.insert(entry.bitmap);
        if (round == 1) first.insert(all.begin(), all.end()); // the subfolder's own first opening
    }
    EXPECT_GE(first.size(), 2u) << "a folder's and a text file's icon";
    for (HBITMAP bitmap : all) EXPECT_TRUE(first.count(bitmap)) << "a later opening showed a bitmap of its own";
}

} // namespace
