// Live folder submenus through the real Lauvik.dll under Wine and Xvfb: a fixture folder read at each
// opening, read back with the wide menu calls, entries started through the shell, and a listing made to
// hang through a reroute of the library's FindFirstFileW import.
#include "lauvik_api.h"
#include "menu_session_win32.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

#ifndef MN_GETHMENU
// Defined here only where the Windows headers leave it out; sent to a shown menu window, it
// returns that window's HMENU, which liveTimer uses to find the live submenu before any key is
// pressed.
#define MN_GETHMENU 0x01E1
#endif

// Converts from the active ANSI code page. The first call measures, terminator included, so the
// string gets size - 1 characters; the second call writes size characters, and the last of them is
// the terminator. An empty or failed conversion gives an empty string.
std::wstring widen(const std::string& text) {
    const int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(size_t(size > 0 ? size - 1 : 0), L'\0');
    if (size > 1) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &out[0], size);
    return out;
}

// The same shape toward UTF-8, so captions can be searched for in the recorder's lines and printed
// in failure messages; for example L"Ωmega" measures 7 bytes with its terminator and gives a
// 6-byte string.
std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(size > 0 ? size - 1 : 0), '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], size, nullptr, nullptr);
    return out;
}

// Creates or truncates an empty file, then sets any other attributes in a second step, because
// CreateFileW here always asks for normal ones. A failed SetFileAttributesW is not reported, which
// is why the suite reads the system attribute back itself.
bool makeFileW(const std::wstring& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    CloseHandle(f);
    if (attributes != FILE_ATTRIBUTE_NORMAL) SetFileAttributesW(path.c_str(), attributes);
    return true;
}

// Depth-first removal. Each entry's attributes are cleared first so hidden or system entries can
// be deleted; folders are recursed into, then the folder itself is removed. A missing folder just
// fails quietly, which lets the suite call this before it makes the fixture.
void removeTreeW(const std::wstring& path) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            // Skipping the self and parent entries keeps the recursion from climbing back up or
            // looping forever.
            if (name == L"." || name == L"..") continue;
            const std::wstring full = path + L"\\" + name;
            SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTreeW(full);
            else
                DeleteFileW(full.c_str());
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    // Runs even when the listing failed, so an empty folder is still removed.
    RemoveDirectoryW(path.c_str());
}

// One entry of a real menu, read with the wide call.
struct Entry {
    std::wstring caption;
    UINT id = 0;
    bool grayed = false;
    bool separator = false;
    HMENU submenu = nullptr;
};

// Reads every entry by position with one GetMenuItemInfoW call. The 1024-character buffer bounds
// the caption, and each entry keeps its id, grayed state, separator flag and submenu handle for
// the tests to check.
std::vector<Entry> readMenu(HMENU menu) {
    std::vector<Entry> entries;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[1024] = {};
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_STATE;
        info.dwTypeData = text;
        info.cch = 1024;
        GetMenuItemInfoW(menu, UINT(i), TRUE, &info);
        Entry entry;
        entry.caption = text;
        entry.id = info.wID;
        entry.grayed = (info.fState & MFS_GRAYED) != 0;
        entry.separator = (info.fType & MFT_SEPARATOR) != 0;
        entry.submenu = info.hSubMenu;
        entries.push_back(entry);
    }
    return entries;
}

std::vector<std::wstring> captionsOf(const std::vector<Entry>& entries) {
    std::vector<std::wstring> captions;
    // A separator shows as "-", so an expected list can mark it among the captions.
    for (const Entry& entry : entries) captions.push_back(entry.separator ? L"-" : entry.caption);
    return captions;
}

// Brackets each caption, so a whole list compares as one string and a failure prints every
// caption; {"A dir","b dir"} becomes "[A dir][b dir]".
std::string shown(const std::vector<std::wstring>& captions) {
    std::string out;
    for (const std::wstring& caption : captions) out += "[" + utf8(caption) + "]";
    return out;
}

// What one showing of the menu does: open the live submenu with keys, wait until the library has filled it
// (its WM_INITMENUPOPUP handled), read it, then press the keys that choose (or leave).
struct LiveVisit {
    // By default these keys select the first root entry and open its submenu; the hanging test
    // steps further down for its other folders.
    std::vector<WORD> openKeys = {VK_DOWN, VK_RIGHT};
    // Must match the entry that openKeys opens, because the hooks only react to the submenu found
    // at this index.
    int submenuAt = 0; // the live submenu's entry in the root
    // Called once with the entries that were read; it returns the keys to press next. An empty
    // result means escape out of every menu.
    std::function<std::vector<WORD>(const std::vector<Entry>&)> then;
    // 0 until the menu window is found, then 1 while waiting for the library to fill the submenu.
    int phase = 0;
    HWND menuWindow = nullptr;
    HMENU submenu = nullptr;
    // Set by seeInitAfter once the library's WM_INITMENUPOPUP handling has returned for the
    // watched submenu.
    bool filled = false;
    DWORD initStart = 0;
    // How long that handling took, measured between the two hooks.
    DWORD initMilliseconds = 0;
    std::vector<Entry> entries;
};
// Shared by the hooks, the timer and the tests. showLive replaces it before each showing, and the
// tests read its entries and timings afterwards.
LiveVisit visit;

HHOOK beforeHook = nullptr;
HHOOK afterHook = nullptr;

// Runs before the window procedure on this thread. It stamps the moment the library begins
// handling WM_INITMENUPOPUP, and only for the watched submenu: the root and other popups are
// ignored.
LRESULT CALLBACK seeInitBefore(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_INITMENUPOPUP && visit.submenu &&
        reinterpret_cast<HMENU>(message->wParam) == visit.submenu)
        visit.initStart = GetTickCount();
    return CallNextHookEx(beforeHook, code, wParam, lParam);
}

// Runs after the window procedure has returned. At that point the submenu holds what the library
// put in, so filled tells the timer it may read it, and the time difference is the library's fill
// time.
LRESULT CALLBACK seeInitAfter(int code, WPARAM wParam, LPARAM lParam) {
    const CWPRETSTRUCT* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_INITMENUPOPUP && visit.submenu &&
        reinterpret_cast<HMENU>(message->wParam) == visit.submenu) {
        visit.initMilliseconds = GetTickCount() - visit.initStart;
        visit.filled = true;
    }
    return CallNextHookEx(afterHook, code, wParam, lParam);
}

// Polled every 20 ms from inside the modal menu loop. In phase 0 it waits for the menu window,
// takes the submenu handle for the hooks and then presses the open keys. In phase 1 it waits for
// the fill, stops itself, reads the entries and presses whatever then returns.
VOID CALLBACK liveTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    if (visit.phase == 0) {
        HWND menuWindow = shownMenuWindow();
        if (!menuWindow) return;
        visit.menuWindow = menuWindow;
        // The handle is taken before the submenu opens, so that its WM_INITMENUPOPUP is not
        // missed.
        HMENU root = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
        visit.submenu = GetSubMenu(root, visit.submenuAt);
        visit.phase = 1;
        pressKeys(menuWindow, visit.openKeys);
        return;
    }
    if (!visit.filled) return;
    // Killed before the keys are pressed, so they are sent only once even if another tick is
    // already queued.
    KillTimer(nullptr, timer);
    visit.entries = readMenu(visit.submenu);
    std::vector<WORD> keys = visit.then ? visit.then(visit.entries) : std::vector<WORD>{};
    // Three escapes close the submenu, the root and any deeper level still open, which ends the
    // action call.
    if (keys.empty()) keys = {VK_ESCAPE, VK_ESCAPE, VK_ESCAPE};
    pressKeys(visit.menuWindow, keys);
}

// Keys that choose the entry at a position of the opened submenu: the first entry is selected as it opens,
// and the arrow passes over separators.
std::vector<WORD> keysToChoose(const std::vector<Entry>& entries, size_t position) {
    // Only entries that are not separators between the first and the target count as steps.
    // Entries [Open Folder, -, A dir] with position 2 give one VK_DOWN, then VK_RETURN. A position
    // past the end stops at the last entry.
    std::vector<WORD> keys;
    for (size_t k = 1; k <= position && k < entries.size(); ++k)
        if (!entries[k].separator) keys.push_back(VK_DOWN);
    keys.push_back(VK_RETURN);
    return keys;
}

// Returns entries.size() when no caption matches, so callers check the result with ASSERT_LT
// before using it as an index.
size_t positionOf(const std::vector<Entry>& entries, const std::wstring& caption) {
    for (size_t k = 0; k < entries.size(); ++k)
        if (entries[k].caption == caption) return k;
    return entries.size();
}

// The library's import of a function, found through its import table.
void** importSlot(HMODULE module, const char* dll, const char* function) {
    BYTE* base = reinterpret_cast<BYTE*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    // e_lfanew gives the offset from the DOS header to the NT headers, and those hold the data
    // directories.
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A module with no import directory has no slot to reroute.
    if (!imports.VirtualAddress) return nullptr;
    // The descriptor array ends with one whose Name is zero; only the named DLL is searched, with
    // case ignored.
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d) {
        if (lstrcmpiA(reinterpret_cast<char*>(base + d->Name), dll) != 0) continue;
        // Names come from the original thunks when present, because the first thunks hold the
        // resolved addresses once the module is loaded. Both arrays run in step, so the same index
        // gives the matching slot.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + (d->OriginalFirstThunk ? d->OriginalFirstThunk
                                                                                         : d->FirstThunk));
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // Imports by ordinal carry no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (lstrcmpA(reinterpret_cast<char*>(byName->Name), function) == 0)
                return reinterpret_cast<void**>(&slots->u1.Function);
        }
    }
    return nullptr;
}

// Makes the slot writable just for the swap, restores its old protection, and returns the previous
// target so the replacement can call the real function.
void* reroute(void** slot, void* to) {
    DWORD old = 0;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
    void* was = *slot;
    *slot = to;
    VirtualProtect(slot, sizeof *slot, old, &old);
    return was;
}

// The hanging listing: the first call asks the host window something from the reading thread (it must be
// answered while the GUI thread waits), then every call waits for its release.
using FindFirstFileWFn = HANDLE(WINAPI*)(LPCWSTR, LPWIN32_FIND_DATAW);
FindFirstFileWFn realFindFirstFileW = nullptr;
// Index 0 releases the first call, index 1 every later one. Both events are manual-reset, so one
// SetEvent frees all waiters on it.
HANDLE hangRelease[2] = {};
// Counts every listing that reached FindFirstFileW; the test compares it with how many listings it
// expects to have started.
volatile LONG hangCalls = 0;
HWND answeringHost = nullptr;
// -1 until the first call has tried; then 1 if the host answered within 250 ms and 0 if not.
volatile LONG hostAnswered = -1;
volatile LONG hostAnswerMilliseconds = -1;

// Runs on whichever thread the library lists from. The first call sends WM_NULL to the host and
// times it: if the GUI thread were blocked waiting for the listing, the send would time out after
// 250 ms. Every call then blocks for up to 60 s on its event before doing the real listing.
HANDLE WINAPI hangingFindFirstFileW(LPCWSTR path, LPWIN32_FIND_DATAW data) {
    const LONG call = InterlockedIncrement(&hangCalls);
    if (call == 1) {
        const DWORD start = GetTickCount();
        DWORD_PTR result = 0;
        const LRESULT answered = SendMessageTimeoutW(answeringHost, WM_NULL, 0, 0, SMTO_NORMAL, 250, &result);
        hostAnswerMilliseconds = LONG(GetTickCount() - start);
        hostAnswered = answered != 0 ? 1 : 0;
    }
    WaitForSingleObject(hangRelease[call == 1 ? 0 : 1], 60000);
    return realFindFirstFileW(path, data);
}

class LiveFolder : public ::testing::Test {
protected:
    static LauvikApi api;
    static HWND host;
    static std::string record;
    static std::string ini;
    static std::wstring fixture; // the folder the order tests read
    // Recorded so the order test can print why boot.txt may appear when the file system drops
    // FILE_ATTRIBUTE_SYSTEM.
    static bool systemAttributeKept;

    static void SetUpTestSuite() {
        ASSERT_TRUE(api.load());
        host = createTestHost("LauvikLiveFolderTestHost");
        record = tempFile("lauvik_live_record.txt");
        ini = tempFile("lauvik_live_test.ini");
        SetEnvironmentVariableA("LAUVIK_RECORD", record.c_str());
        sendFolderVerbToRecorder();
        registerRecordingType();
        fixture = widen(tempFile("lauvik live"));
        // Clears what an earlier run left, so the listing holds only the entries made here.
        removeTreeW(fixture);
        CreateDirectoryW(fixture.c_str(), nullptr);
        // Two folders whose names differ in case test folder order; .hid is a third folder that
        // gets the hidden attribute next.
        for (const wchar_t* folder : {L"b dir", L"A dir", L".hid"})
            CreateDirectoryW((fixture + L"\\" + folder).c_str(), nullptr);
        SetFileAttributesW((fixture + L"\\.hid").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
        // Number names test natural order, the .lnk tests a caption without its extension, & must
        // appear doubled in a caption, and Ω lies outside the ANSI code page.
        for (const wchar_t* file : {L"10.txt", L"2.txt", L"Editor.lnk", L"Tom & Jerry.txt", L"\u03A9mega.lvkrec",
                                    L"notes.doc"})
            makeFileW(fixture + L"\\" + file);
        makeFileW(fixture + L"\\.secret.txt", FILE_ATTRIBUTE_HIDDEN);
        makeFileW(fixture + L"\\boot.txt", FILE_ATTRIBUTE_SYSTEM);
        const DWORD bootAttributes = GetFileAttributesW((fixture + L"\\boot.txt").c_str());
        systemAttributeKept = bootAttributes != INVALID_FILE_ATTRIBUTES && (bootAttributes & FILE_ATTRIBUTE_SYSTEM);
        // The one file inside A dir, which later tests open as a folder of its own.
        makeFileW(fixture + L"\\A dir\\inner.txt");
    }
    static void TearDownTestSuite() {
        api.dllshutdown(0);
        api.unload();
        DestroyWindow(host);
        DeleteFileA(ini.c_str());
        DeleteFileA(record.c_str());
        removeTreeW(fixture);
    }

    // Files of the type ".lvkrec" open with the wide recorder.
    static void registerRecordingType() {
        HKEY key;
        if (RegCreateKeyA(HKEY_CLASSES_ROOT, ".lvkrec", &key) == ERROR_SUCCESS) {
            // 13 bytes is "LauvikRecord" plus its terminator.
            RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("LauvikRecord"), 13);
            RegCloseKey(key);
        }
        if (RegCreateKeyA(HKEY_CLASSES_ROOT, "LauvikRecord\\shell\\open\\command", &key) == ERROR_SUCCESS) {
            // %1 is quoted so that a name with spaces reaches the recorder whole.
            const std::string command = "\"" + binFolder() + "\\wide_recorder.exe\" \"%1\"";
            RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                           DWORD(command.size() + 1));
            RegCloseKey(key);
        }
    }

    // A fresh instance for each test, made in SetUp; tests that need more start their own with
    // dllstartup.
    int32_t one = 0;
    void SetUp() override {
        DeleteFileA(record.c_str());
        // Resets visit so that openKeys and submenuAt changed by an earlier test do not carry
        // over.
        visit = LiveVisit();
        one = api.dllstartup(host, 0);
    }

    static void setMenu(int32_t id, const std::wstring& text) {
        // The menu text is 8-bit: the fixture's folder name is ASCII.
        std::string ansi;
        // Each wide character is cut to its low byte, which keeps ASCII text unchanged.
        for (wchar_t c : text) ansi += char(c);
        loadMenuText(api, id, ansi, ini);
    }

    // Shows the menu, opens the live submenu and lets the visit read it and go on; then the choice arrives.
    static void showLive(int32_t id, std::function<std::vector<WORD>(const std::vector<Entry>&)> then = nullptr) {
        // A fixed cursor spot, so the menu opens in the same place every time.
        SetCursorPos(300, 200);
        LiveVisit fresh;
        fresh.then = std::move(then);
        // Keeps the open keys and submenu position the test set, but drops the entries, timings
        // and handles of the last showing.
        fresh.openKeys = visit.openKeys;
        fresh.submenuAt = visit.submenuAt;
        visit = fresh;
        // Thread-local hooks: the menu runs modally on this thread, so these see its messages.
        beforeHook = SetWindowsHookExA(WH_CALLWNDPROC, seeInitBefore, nullptr, GetCurrentThreadId());
        afterHook = SetWindowsHookExA(WH_CALLWNDPROCRET, seeInitAfter, nullptr, GetCurrentThreadId());
        // Timers without a window; their WM_TIMER messages are dispatched by the menu's own modal
        // loop.
        UINT_PTR looker = SetTimer(nullptr, 0, 20, liveTimer);
        UINT_PTR watchdog = SetTimer(nullptr, 0, 8000, endMenuAfterWaiting);
        // action shows the menu and returns only after it closes, so the timers and hooks do their
        // work inside this call.
        EXPECT_EQ(api.action(id), 0);
        KillTimer(nullptr, looker);
        KillTimer(nullptr, watchdog);
        UnhookWindowsHookEx(beforeHook);
        UnhookWindowsHookEx(afterHook);
        // Lets messages posted by the choice be handled before the test looks at the record.
        pumpMessages(200);
    }

    static std::string waitForRecord(DWORD milliseconds = 5000) { return waitForRecordIn(record, milliseconds); }
};

LauvikApi LiveFolder::api;
HWND LiveFolder::host = nullptr;
std::string LiveFolder::record;
std::string LiveFolder::ini;
std::wstring LiveFolder::fixture;
bool LiveFolder::systemAttributeKept = false;

TEST_F(LiveFolder, FoldersFirstNaturalOrderHiddenAndSystemLeftOutExplorerCaptions) {
    // The pattern \* lists everything, and the empty block gives the live submenu no written
    // lines.
    setMenu(one, L"<Live=" + fixture + L"\\*>\r\n</Live>");
    showLive(one);
    ASSERT_TRUE(visit.filled) << "the live submenu never opened";
    // The open entry and a separator come first. Folders follow before files, with case ignored.
    // Files are in natural order (2 before 10), the .lnk has no extension, & is doubled, and the
    // hidden and system entries are left out.
    const std::vector<std::wstring> expected = {L"Open Folder", L"-",          L"A dir",           L"b dir",
                                                L"2.txt",       L"10.txt",     L"Editor",          L"notes.doc",
                                                L"Tom && Jerry.txt", L"\u03A9mega.lvkrec"};
    EXPECT_EQ(shown(captionsOf(visit.entries)), shown(expected));
    if (!systemAttributeKept) std::printf("note: this file system keeps no system attribute; boot.txt shows\n");
    ASSERT_GE(visit.entries.size(), 4u);
    // Position 2 is A dir, the first folder, which must open as a submenu of its own.
    EXPECT_NE(visit.entries[2].submenu, nullptr) << "a subfolder is a submenu";
    // The open-folder entry carries its line's id; every entry of the contents has one of its own.
    for (size_t k = 2; k < visit.entries.size(); ++k) {
        const Entry& entry = visit.entries[k];
        if (entry.submenu) continue;
        EXPECT_NE(entry.id, 0u) << utf8(entry.caption);
        // The live ids must stay clear of 6001 and 6002, the range this check holds for the menu's
        // own lines.
        EXPECT_FALSE(entry.id > 6000 && entry.id <= 6002) << "a live id met a line's id: " << utf8(entry.caption);
        EXPECT_EQ(visit.entries[0].id, 6001u);
        EXPECT_FALSE(entry.grayed) << utf8(entry.caption);
    }
    // The name outside the code page, read back with GetMenuStringW as well.
    const size_t omega = positionOf(visit.entries, L"\u03A9mega.lvkrec");
    ASSERT_LT(omega, visit.entries.size());
    wchar_t text[64] = {};
    // Reading by position with GetMenuStringW checks that the caption went in as Unicode and not
    // through the code page.
    GetMenuStringW(visit.submenu, UINT(omega), text, 64, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(text), L"\u03A9mega.lvkrec");
}

TEST_F(LiveFolder, ANameOutsideTheCodePageStartsWithItsFullNameInItsOwnFolder) {
    setMenu(one, L"<Live=" + fixture + L"\\*>\r\n</Live>");
    showLive(one, [](const std::vector<Entry>& entries) {
        return keysToChoose(entries, positionOf(entries, L"\u03A9mega.lvkrec"));
    });
    ASSERT_TRUE(visit.filled);
    const std::string got = waitForRecord();
    ASSERT_NE(got, "") << "nothing was started";
    const std::string line = got.substr(0, got.find("\r\n"));
    EXPECT_NE(line.find(utf8(L"\u03A9mega.lvkrec")), std::string::npos) << line;
    // The record reads "cmdline|cwd". The working folder must be the fixture itself, the folder
    // that holds the chosen file.
    const std::string folder = line.substr(line.find('|') + 1);
    EXPECT_EQ(lowerCased(folder), lowerCased(utf8(fixture))) << "started in its own folder";
}

TEST_F(LiveFolder, OpenFolderEntryOpensTheFolderWithoutItsPattern) {
    // With a \*.txt pattern, the open entry must still open the plain folder, so no star may reach
    // the command line.
    setMenu(one, L"<Live=" + fixture + L"\\*.txt>\r\n</Live>");
    showLive(one, [](const std::vector<Entry>& entries) { return keysToChoose(entries, 0); });
    const std::string got = waitForRecord();
    ASSERT_NE(got, "") << "nothing was started";
    const std::string line = lowerCased(got.substr(0, got.find('|')));
    EXPECT_NE(line.find(" folder "), std::string::npos) << line;
    EXPECT_NE(line.find(lowerCased(utf8(fixture))), std::string::npos) << line;
    EXPECT_EQ(line.find('*'), std::string::npos) << line;
}

TEST_F(LiveFolder, PatternsChooseFilesFoldersAlwaysShowWrittenLinesComeFirst) {
    const std::wstring exe = widen(binFolder() + "\\launch_recorder.exe");
    // Two patterns separated by "; ", and one written line inside the block.
    setMenu(one, L"<Live=" + fixture + L"\\*.lnk; 1?.txt>\r\n  Written=" + exe + L"\r\n</Live>");
    showLive(one);
    ASSERT_TRUE(visit.filled);
    // The written line comes first, with its own separator. Folders show whatever the patterns
    // are; 10.txt matches 1?.txt while 2.txt does not, and Editor.lnk matches *.lnk.
    const std::vector<std::wstring> expected = {L"Open Folder", L"-", L"Written", L"-", L"A dir", L"b dir",
                                                L"10.txt",      L"Editor"};
    EXPECT_EQ(shown(captionsOf(visit.entries)), shown(expected));
}

TEST_F(LiveFolder, AFileCreatedBetweenTwoOpeningsShowsAtTheSecond) {
    const std::wstring folder = fixture + L"\\A dir";
    setMenu(one, L"<Live=" + folder + L"\\*>\r\n</Live>");
    showLive(one);
    // Each showing reads the folder again, so the three results follow the file being added and
    // then removed.
    EXPECT_EQ(shown(captionsOf(visit.entries)), shown({L"Open Folder", L"-", L"inner.txt"}));
    makeFileW(folder + L"\\added.txt");
    showLive(one);
    EXPECT_EQ(shown(captionsOf(visit.entries)), shown({L"Open Folder", L"-", L"added.txt", L"inner.txt"}));
    DeleteFileW((folder + L"\\added.txt").c_str());
    showLive(one);
    EXPECT_EQ(shown(captionsOf(visit.entries)), shown({L"Open Folder", L"-", L"inner.txt"}))
        << "a removed file is gone at the next opening";
}

TEST_F(LiveFolder, ASubfolderIsALiveMenuWhoseFirstEntryOpensIt) {
    setMenu(one, L"<Live=" + fixture + L"\\*>\r\n</Live>");
    // Down to "A dir" and into it: the library fills that menu when it opens, like the first.
    visit.openKeys = {VK_DOWN, VK_RIGHT};
    showLive(one, [](const std::vector<Entry>& entries) {
        const size_t at = positionOf(entries, L"A dir");
        std::vector<WORD> keys = keysToChoose(entries, at);
        // The final key becomes VK_RIGHT, which opens A dir's own live submenu instead of choosing
        // it; the added Return then chooses that submenu's first entry.
        keys.back() = VK_RIGHT;
        for (WORD key : {VK_RETURN}) keys.push_back(key); // the first entry of the subfolder: open it
        return keys;
    });
    const std::string got = waitForRecord();
    ASSERT_NE(got, "") << "nothing was started";
    const std::string line = lowerCased(got.substr(0, got.find('|')));
    EXPECT_NE(line.find(" folder "), std::string::npos) << line;
    EXPECT_NE(line.find(lowerCased(utf8(fixture)) + "\\a dir"), std::string::npos) << line;
}

TEST_F(LiveFolder, AnEmptyFolderOrNothingMatchingShowsEmpty) {
    const std::wstring empty = fixture + L"\\b dir";
    setMenu(one, L"<Live=" + empty + L"\\*>\r\n</Live>");
    showLive(one);
    // Open entry, separator and one grayed "(empty)" entry; its id of 0 leaves nothing to start.
    ASSERT_EQ(visit.entries.size(), 3u);
    EXPECT_EQ(visit.entries[2].caption, L"(empty)");
    EXPECT_TRUE(visit.entries[2].grayed);
    EXPECT_EQ(visit.entries[2].id, 0u);

    int32_t two = api.dllstartup(host, 0);
    // A second instance whose pattern matches nothing in a folder that does hold a file.
    setMenu(two, L"<Live=" + fixture + L"\\A dir\\*.exe>\r\n</Live>");
    showLive(two);
    ASSERT_EQ(visit.entries.size(), 3u);
    EXPECT_EQ(visit.entries[2].caption, L"(empty)");
}

TEST_F(LiveFolder, AtMost2000EntriesAndTheRestCounted) {
    const std::wstring big = fixture + L"\\big";
    CreateDirectoryW(big.c_str(), nullptr);
    // 2100 files in natural order: f1 to f1998 fill entries 2 to 1999, and entry 2000 counts the
    // rest, 2100 - 1998 = 102, so there are 2001 entries in all.
    for (int k = 1; k <= 2100; ++k) makeFileW(big + L"\\f" + std::to_wstring(k) + L".txt");
    setMenu(one, L"<Big=" + big + L"\\*>\r\n</Big>");
    showLive(one);
    ASSERT_EQ(visit.entries.size(), 2001u);
    EXPECT_EQ(visit.entries[2].caption, L"f1.txt");
    EXPECT_EQ(visit.entries[1999].caption, L"f1998.txt");
    EXPECT_EQ(visit.entries[2000].caption, L"(102 more entries not shown)");
    EXPECT_TRUE(visit.entries[2000].grayed);
    removeTreeW(big);
}

TEST_F(LiveFolder, APathPastTheLimitIsListed) {
    // Folders of 60 characters, four deep, below the fixture: the file's path passes 260 characters.
    std::wstring deep = L"\\\\?\\" + fixture;
    std::wstring plain = fixture;
    for (int level = 0; level < 4; ++level) {
        deep += L"\\" + std::wstring(60, L'd');
        plain += L"\\" + std::wstring(60, L'd');
        CreateDirectoryW(deep.c_str(), nullptr);
    }
    // Four levels add 244 characters to the fixture's path; the check makes sure the file's path
    // really passes 260 on this machine.
    ASSERT_GT(plain.size() + 12, 260u);
    makeFileW(deep + L"\\longname.txt");
    setMenu(one, L"<Deep=" + plain + L"\\*>\r\n</Deep>");
    showLive(one);
    ASSERT_EQ(visit.entries.size(), 3u);
    EXPECT_EQ(visit.entries[2].caption, L"longname.txt");
    // Both outcomes are accepted; the note prints which one happened.
    std::printf("note: the entry past the limit is %s\n",
                visit.entries[2].grayed ? "grayed" : "started by its short path");
    // Removing the first 60-character folder takes the whole deep tree, and it needs the prefix
    // too.
    removeTreeW(L"\\\\?\\" + fixture + L"\\" + std::wstring(60, L'd'));
}

TEST_F(LiveFolder, AnIdChosenAfterItsMenuWasReadAgainOpensWhatItShowedOrNothing) {
    setMenu(one, L"<Live=" + fixture + L"\\*>\r\n</Live>");
    showLive(one);
    const size_t omega = positionOf(visit.entries, L"\u03A9mega.lvkrec");
    ASSERT_LT(omega, visit.entries.size());
    const UINT first = visit.entries[omega].id;
    showLive(one);
    ASSERT_EQ(positionOf(visit.entries, L"\u03A9mega.lvkrec"), omega);
    const UINT second = visit.entries[omega].id;
    // Same position, new id: no id of the second reading may equal one from the first.
    EXPECT_NE(first, second) << "every reading gives its entries ids of their own";
    for (const Entry& entry : visit.entries) EXPECT_NE(entry.id, first) << utf8(entry.caption);
    HWND popup = findPopupWindow();
    ASSERT_NE(popup, nullptr);
    // The id of the first reading, chosen late: that reading is gone, so nothing starts.
    SendMessageA(popup, WM_COMMAND, first, 0);
    EXPECT_EQ(waitForRecord(1000), "");
    SendMessageA(popup, WM_COMMAND, second, 0);
    const std::string got = waitForRecord();
    EXPECT_NE(got.find(utf8(L"\u03A9mega.lvkrec")), std::string::npos) << got;
}

// Last: the library is unloaded while a listing hangs, then loaded again.
TEST_F(LiveFolder, AHangingListingShowsNotRespondingTheHostAnswersAndUnloadingDoesNotCrash) {
    // Manual-reset events, created unsignaled.
    for (HANDLE& release : hangRelease) release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    answeringHost = host;
    // Only the library's import is rerouted, so the test's own FindFirstFileW calls, such as those
    // in removeTreeW, stay real.
    void** slot = importSlot(api.module, "kernel32.dll", "FindFirstFileW");
    ASSERT_NE(slot, nullptr) << "the library does not import FindFirstFileW";
    realFindFirstFileW =
        reinterpret_cast<FindFirstFileWFn>(reroute(slot, reinterpret_cast<void*>(&hangingFindFirstFileW)));

    const std::wstring folder = fixture + L"\\A dir";
    setMenu(one, L"<Slow=" + folder + L"\\*>\r\n</Slow>");
    showLive(one);
    ASSERT_TRUE(visit.filled);
    EXPECT_EQ(shown(captionsOf(visit.entries)), shown({L"Open Folder", L"-", L"(folder not responding)"}));
    ASSERT_EQ(visit.entries.size(), 3u);
    EXPECT_TRUE(visit.entries[2].grayed);
    // The opening waited between 200 and 1000 ms, then showed the not-responding entry instead of
    // blocking.
    EXPECT_GE(visit.initMilliseconds, 200u) << "the opening waited for the listing";
    EXPECT_LT(visit.initMilliseconds, 1000u) << "the opening waited only a short time";
    EXPECT_EQ(hostAnswered, 1) << "the host window did not answer while the menu waited";
    // The host answered quickly, so the GUI thread went on handling sent messages while it waited.
    EXPECT_LT(hostAnswerMilliseconds, 200);

    // Opened again while its listing still hangs: no second listing of the folder.
    showLive(one);
    EXPECT_EQ(shown(captionsOf(visit.entries)), shown({L"Open Folder", L"-", L"(folder not responding)"}));
    // The second opening reused the hanging listing instead of starting another.
    EXPECT_EQ(hangCalls, 1);

    // Six other folders opened while listings hang: only a few listings run at once.
    const int32_t many = api.dllstartup(host, 0);
    std::wstring text;
    for (int k = 1; k <= 6; ++k) {
        const std::wstring other = fixture + L"\\slow" + std::to_wstring(k);
        CreateDirectoryW(other.c_str(), nullptr);
        text += L"<S" + std::to_wstring(k) + L"=" + other + L"\\*>\r\n</S>\r\n";
    }
    setMenu(many, text);
    for (int k = 0; k < 6; ++k) {
        // k + 1 downs reach root entry k, then Right opens it; submenuAt tells the timer which
        // submenu to watch.
        visit.openKeys = std::vector<WORD>(size_t(k + 1), VK_DOWN);
        visit.openKeys.push_back(VK_RIGHT);
        visit.submenuAt = k;
        showLive(many);
        EXPECT_EQ(shown(captionsOf(visit.entries)), shown({L"Open Folder", L"-", L"(folder not responding)"}))
            << "folder " << k + 1;
    }
    visit = LiveVisit();
    // The first listing plus three of the six reached FindFirstFileW; the other three folders got
    // no listing while four hung.
    EXPECT_EQ(hangCalls, 4) << "at most four listings at once";

    // The first listing ends; the next opening starts another, which hangs, and shows the first's result.
    SetEvent(hangRelease[0]);
    Sleep(300);
    showLive(one);
    // This opening shows the finished result and starts a fifth listing, which waits on index 1.
    EXPECT_EQ(shown(captionsOf(visit.entries)), shown({L"Open Folder", L"-", L"inner.txt"}));
    EXPECT_EQ(hangCalls, 5);

    // The host lets the library go, without dllshutdown, while listings still hang: the reading threads keep
    // it loaded, and the last one to end unloads it on its own thread.
    HWND popup = findPopupWindow();
    ASSERT_NE(popup, nullptr);
    // Unloaded without dllshutdown while listings 2 to 5 still block.
    api.unload();
    EXPECT_NE(GetModuleHandleA("Lauvik.dll"), nullptr) << "unloaded under a running listing";
    SendMessageA(popup, WM_NULL, 0, 0);
    // Frees every remaining listing; the loop below pumps for up to 5 s until the module handle
    // disappears.
    SetEvent(hangRelease[1]);
    const DWORD end = GetTickCount() + 5000;
    while (GetModuleHandleA("Lauvik.dll") && int(end - GetTickCount()) > 0) pumpMessages(20);
    EXPECT_EQ(GetModuleHandleA("Lauvik.dll"), nullptr) << "the listings' end lets the library go";
    // The popup window outlived the library's code: messages still reach it safely.
    if (IsWindow(popup)) {
        // 6001 is the id the open entry carried in the order test. It is sent to a popup whose
        // library is gone, along with a null message, before the popup is destroyed.
        SendMessageA(popup, WM_COMMAND, 6001, 0);
        SendMessageA(popup, WM_NULL, 0, 0);
        DestroyWindow(popup);
    }
    pumpMessages(100);
    for (HANDLE release : hangRelease) CloseHandle(release);

    // Still alive, and the library loads and works again.
    ASSERT_TRUE(api.load());
    one = api.dllstartup(host, 0);
    setMenu(one, L"<Again=" + folder + L"\\*>\r\n</Again>");
    showLive(one);
    EXPECT_EQ(shown(captionsOf(visit.entries)), shown({L"Open Folder", L"-", L"inner.txt"}));
}

} // namespace
