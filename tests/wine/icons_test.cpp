// Icons beside the popup menu's entries, through the real Lauvik.dll under Wine and Xvfb: which entries
// carry a bitmap once their menu opens, the meter's choice to have none, and no bitmap left behind by a
// rebuild or an unload.
#include "lauvik_api.h"
#include "menu_session_win32.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

#ifndef MN_GETHMENU
#define MN_GETHMENU 0x01E1
#endif

// One entry as the menu holds it, read with the 48-byte item record.
struct Entry {
    std::string caption;
    UINT type = 0;
    UINT state = 0;
    UINT id = 0;
    HMENU submenu = nullptr;
    HBITMAP bitmap = nullptr;
};

std::vector<Entry> entriesOf(HMENU menu) {
    std::vector<Entry> entries;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[256] = {};
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_STATE | MIIM_BITMAP;
        info.dwTypeData = text;
        info.cch = sizeof text;
        GetMenuItemInfoA(menu, UINT(i), TRUE, &info);
        entries.push_back({text, info.fType, info.fState, info.wID, info.hSubMenu, info.hbmpItem});
    }
    return entries;
}

// What the timers saw while the menu was tracked: the root's entries once it showed, the first root
// entry's submenu before and after it was opened with the keyboard.
struct Visit {
    bool openFirstSubmenu = false;
    int phase = 0;
    std::vector<Entry> root;
    std::vector<Entry> submenuBeforeOpening;
    std::vector<Entry> submenuOpened;
};
Visit visit;

int visibleMenuWindows() {
    int count = 0;
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32768", nullptr); w; w = FindWindowExA(nullptr, w, "#32768", nullptr))
        if (IsWindowVisible(w)) ++count;
    return count;
}

VOID CALLBACK menuTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND menuWindow = shownMenuWindow();
    if (!menuWindow) return; // not up yet: look again at the next tick
    if (visit.phase == 0) {
        HMENU root = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
        visit.root = entriesOf(root);
        if (visit.openFirstSubmenu && !visit.root.empty() && visit.root[0].submenu) {
            visit.submenuBeforeOpening = entriesOf(visit.root[0].submenu);
            visit.phase = 1;
            pressKeys(menuWindow, {VK_DOWN, VK_RIGHT});
            return;
        }
    } else if (visit.phase == 1) {
        if (visibleMenuWindows() < 2) return; // the submenu is not up yet
        visit.submenuOpened = entriesOf(visit.root[0].submenu);
    }
    KillTimer(nullptr, timer);
    EndMenu();
}

// A 32-bit bitmap of the small-icon size whose colours never exceed their alpha (premultiplied) and which
// is not wholly transparent; empty when it is one, else what is wrong with it.
std::string iconBitmapFault(HBITMAP bitmap) {
    DIBSECTION dib = {};
    if (GetObjectA(bitmap, sizeof dib, &dib) != sizeof dib) return "not a DIB section";
    const BITMAP& bm = dib.dsBm;
    const int size = GetSystemMetrics(SM_CXSMICON);
    if (bm.bmWidth != size || bm.bmHeight != size) return "size " + std::to_string(bm.bmWidth) + "x" + std::to_string(bm.bmHeight);
    if (bm.bmBitsPixel != 32 || !bm.bmBits) return std::to_string(bm.bmBitsPixel) + " bits per pixel";
    const auto* px = static_cast<const BYTE*>(bm.bmBits);
    int visible = 0;
    for (int i = 0; i < size * size; ++i) {
        const BYTE* p = px + i * 4;
        if (p[0] > p[3] || p[1] > p[3] || p[2] > p[3]) return "pixel " + std::to_string(i) + " not premultiplied";
        if (p[3]) ++visible;
    }
    return visible ? "" : "wholly transparent";
}

// The image index of a file in the shell's small-icon list.
int shellImageOf(const std::string& path) {
    SHFILEINFOA info = {};
    if (!SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON)) return -1;
    return info.iIcon;
}

class Icons : public ::testing::Test {
protected:
    static LauvikApi api;
    static HWND host;
    static std::string ini;
    static std::string document;

    static void SetUpTestSuite() {
        ASSERT_TRUE(api.load());
        host = createTestHost("LauvikIconsTestHost");
        ini = tempFile("lauvik_icons_test.ini");
        document = tempFile("lauvik_icons_test.txt");
        HANDLE file = CreateFileA(document.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(file);
    }
    static void TearDownTestSuite() {
        api.dllshutdown(0);
        api.unload();
        DestroyWindow(host);
        DeleteFileA(ini.c_str());
        DeleteFileA(document.c_str());
    }

    int32_t one = 0;
    int32_t two = 0;
    void SetUp() override {
        visit = Visit();
        one = api.dllstartup(host, 0);
        two = api.dllstartup(host, 0);
    }

    // The instance's settings as the host gives them; iconsKey is LauvikMenuIcons's value, or null for none.
    static void setMenu(int32_t id, const std::string& text, const char* iconsKey = nullptr) {
        loadMenuText(api, id, text, ini);
        if (!iconsKey) return;
        const std::string section = "Meter" + std::to_string(id);
        WritePrivateProfileStringA(section.c_str(), "LauvikMenuIcons", iconsKey, ini.c_str());
        api.input_load_settings(id, ini.c_str(), section.c_str());
    }

    // Shows the instance's menu, reads it while it is up (opening the first entry's submenu when asked)
    // and dismisses it.
    static void showMenu(int32_t id, bool openFirstSubmenu = false) {
        visit = Visit();
        visit.openFirstSubmenu = openFirstSubmenu;
        SetCursorPos(300, 200);
        UINT_PTR looker = SetTimer(nullptr, 0, 20, menuTimer);
        UINT_PTR watchdog = SetTimer(nullptr, 0, 5000, endMenuAfterWaiting);
        EXPECT_EQ(api.action(id), 0);
        KillTimer(nullptr, looker);
        KillTimer(nullptr, watchdog);
        pumpMessages();
    }

    // Shows the menu again and again until an opening changes no bitmap: icons come within a time budget
    // per opening, the ones left out at later openings. What the first opening saw of the submenu before it
    // opened is kept.
    static void showMenuSettled(int32_t id, bool openFirstSubmenu = false) {
        showMenu(id, openFirstSubmenu);
        const std::vector<Entry> beforeOpening = visit.submenuBeforeOpening;
        auto bitmaps = [](const Visit& v) {
            std::vector<HBITMAP> all;
            for (const Entry& e : v.root) all.push_back(e.bitmap);
            for (const Entry& e : v.submenuOpened) all.push_back(e.bitmap);
            return all;
        };
        // On a busy machine one later opening's budget may end before it reaches an entry: settled means
        // three openings in a row that changed nothing.
        int unchanged = 0;
        for (int round = 0; round < 80 && unchanged < 3; ++round) {
            const std::vector<HBITMAP> last = bitmaps(visit);
            showMenu(id, openFirstSubmenu);
            unchanged = bitmaps(visit) == last ? unchanged + 1 : 0;
        }
        visit.submenuBeforeOpening = beforeOpening;
    }

    // A menu that names each kind of target: a folder submenu first (so the keyboard opens it), then a
    // program by path, a program by bare name, a document, a folder, a missing program, an entry without a
    // command, a plain submenu and a separator.
    static std::string kindsMenu() {
        const std::string bin = binFolder();
        return "<Here=" + bin + ">\r\n"
               "  Self=.\\icons_test.exe\r\n"
               "  Gone=.\\no_such_program.exe\r\n"
               "</Here>\r\n"
               "Program=" + bin + "\\icons_test.exe --flag\r\n"
               "Bare=notepad.exe\r\n"
               "Document=" + document + "\r\n"
               "Folder=" + bin + "\r\n"
               "Missing=" + bin + "\\no_such_program.exe\r\n"
               "Title\r\n"
               "<Plain>\r\n"
               "  Inner=" + bin + "\\icons_test.exe\r\n"
               "</Plain>\r\n"
               "<LINE>\r\n"
               "Last=" + bin + "\\icons_test.exe";
    }
};

LauvikApi Icons::api;
HWND Icons::host = nullptr;
std::string Icons::ini;
std::string Icons::document;

struct Expected {
    const char* caption;
    bool icon;
};

void expectIcons(const std::vector<Entry>& entries, const std::vector<Expected>& expected, const char* menu) {
    ASSERT_EQ(entries.size(), expected.size()) << menu;
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(std::string(menu) + " entry " + std::to_string(i) + " (" + expected[i].caption + ")");
        if (!(entries[i].type & MFT_SEPARATOR)) {
            EXPECT_EQ(entries[i].caption, expected[i].caption);
        }
        if (!expected[i].icon) {
            EXPECT_EQ(entries[i].bitmap, nullptr);
            continue;
        }
        ASSERT_NE(entries[i].bitmap, nullptr);
        EXPECT_EQ(iconBitmapFault(entries[i].bitmap), "");
    }
}

TEST_F(Icons, ProgramsDocumentsAndFoldersCarryABitmapMissingTargetsNone) {
    static_assert(sizeof(MENUITEMINFOA) == 48, "the item record with hbmpItem");
    setMenu(one, kindsMenu());
    showMenuSettled(one, true);
    expectIcons(visit.root,
                {{"Here", true},
                 {"Program", true},
                 {"Bare", true},
                 {"Document", true},
                 {"Folder", true},
                 {"Missing", false},
                 {"Title", false},
                 {"Plain", false},
                 {"-", false},
                 {"Last", true}},
                "root");
    // One target, one bitmap.
    EXPECT_EQ(visit.root[1].bitmap, visit.root[9].bitmap);
    EXPECT_NE(visit.root[1].bitmap, visit.root[4].bitmap);
    // Submenus get theirs only when they open.
    for (const Entry& e : visit.submenuBeforeOpening) EXPECT_EQ(e.bitmap, nullptr) << e.caption;
    for (const Entry& e : entriesOf(visit.root[7].submenu)) EXPECT_EQ(e.bitmap, nullptr) << "never opened: " << e.caption;
    expectIcons(visit.submenuOpened, {{"Open Folder", true}, {"-", false}, {"Self", true}, {"Gone", false}}, "Here");
    // The folder submenu and its open-folder entry show the folder, the program inside it the program.
    EXPECT_EQ(visit.submenuOpened[0].bitmap, visit.root[0].bitmap);
    EXPECT_EQ(visit.root[0].bitmap, visit.root[4].bitmap);
    EXPECT_EQ(visit.submenuOpened[2].bitmap, visit.root[1].bitmap);
}

// The icon follows the launch's split: a quoted program and a script with parameters show their own file.
TEST_F(Icons, QuotedProgramsAndScriptsWithParametersShowTheirFile) {
    const std::string bin = binFolder();
    const std::string script = tempFile("lauvik icons test.bat");
    HANDLE file = CreateFileA(script.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    setMenu(one, "Quoted=\"" + bin + "\\icons_test.exe\" --flag\r\n"
                 "Program=" + bin + "\\icons_test.exe\r\n"
                 "Script=" + script + " one two\r\n"
                 "QuotedScript=\"" + script + "\" three\r\n"
                 "ScriptAlone=" + script);
    showMenu(one);
    DeleteFileA(script.c_str());
    expectIcons(visit.root,
                {{"Quoted", true}, {"Program", true}, {"Script", true}, {"QuotedScript", true}, {"ScriptAlone", true}},
                "root");
    // One target, one bitmap.
    EXPECT_EQ(visit.root[0].bitmap, visit.root[1].bitmap);
    EXPECT_EQ(visit.root[2].bitmap, visit.root[4].bitmap);
    EXPECT_EQ(visit.root[3].bitmap, visit.root[4].bitmap);
}

TEST_F(Icons, DocumentsOfOneTypeShareItsIcon) {
    const std::string second = tempFile("lauvik_icons_test_2.txt");
    CloseHandle(CreateFileA(second.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    setMenu(one, "First=" + document + "\r\nSecond=" + second + "\r\nProgram=" + binFolder() + "\\icons_test.exe");
    showMenuSettled(one);
    DeleteFileA(second.c_str());
    ASSERT_EQ(visit.root.size(), 3u);
    ASSERT_NE(visit.root[0].bitmap, nullptr);
    EXPECT_EQ(visit.root[1].bitmap, visit.root[0].bitmap);
    // One bitmap per image of the shell's list: the program shares the document's only when the shell gives
    // both one image (this Wine gives a program without icons of its own the document image).
    EXPECT_EQ(visit.root[2].bitmap == visit.root[0].bitmap,
              shellImageOf(binFolder() + "\\icons_test.exe") == shellImageOf(document));
}

TEST_F(Icons, GrayedEntryGetsNone) {
    // More entries than one menu shows: the grayed entry at the end counts the rest.
    std::string text;
    for (int i = 0; i < 2100; ++i) text += "Program " + std::to_string(i) + "=" + binFolder() + "\\icons_test.exe\r\n";
    setMenu(one, text);
    showMenuSettled(one);
    ASSERT_GT(visit.root.size(), 2u);
    const Entry& last = visit.root.back();
    ASSERT_TRUE(last.state & MFS_GRAYED) << last.caption;
    EXPECT_EQ(last.bitmap, nullptr);
    EXPECT_NE(visit.root.front().bitmap, nullptr);
    EXPECT_EQ(visit.root[visit.root.size() - 2].bitmap, visit.root.front().bitmap);
}

TEST_F(Icons, IconsLeaveCaptionsIdsStatesAndSubmenusAlone) {
    setMenu(one, kindsMenu());
    setMenu(two, kindsMenu(), "0");
    showMenu(one, true);
    const Visit with = visit;
    showMenu(two, true);
    const Visit without = visit;
    ASSERT_EQ(with.root.size(), without.root.size());
    ASSERT_EQ(with.submenuOpened.size(), without.submenuOpened.size());
    auto same = [](const std::vector<Entry>& a, const std::vector<Entry>& b) {
        for (size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE("entry " + std::to_string(i));
            EXPECT_EQ(a[i].caption, b[i].caption);
            EXPECT_EQ(a[i].type, b[i].type);
            EXPECT_EQ(a[i].state, b[i].state);
            EXPECT_EQ(a[i].id, b[i].id);
            EXPECT_EQ(a[i].submenu != nullptr, b[i].submenu != nullptr);
        }
    };
    same(with.root, without.root);
    same(with.submenuOpened, without.submenuOpened);
}

TEST_F(Icons, MeterThatTurnedIconsOffGetsNone) {
    struct Case {
        const char* value; // LauvikMenuIcons, or null for no key
        bool icons;
    };
    for (const Case& c : {Case{"0", false}, Case{"1", true}, Case{nullptr, true}, Case{"no", true}, Case{"00", true}}) {
        SCOPED_TRACE(std::string("LauvikMenuIcons=") + (c.value ? c.value : "(none)"));
        const int32_t id = api.dllstartup(host, 0);
        setMenu(id, kindsMenu(), c.value);
        showMenu(id, true);
        ASSERT_FALSE(visit.root.empty());
        ASSERT_FALSE(visit.submenuOpened.empty());
        EXPECT_EQ(visit.root[1].bitmap != nullptr, c.icons);
        if (c.icons) continue;
        for (const Entry& e : visit.root) EXPECT_EQ(e.bitmap, nullptr) << e.caption;
        for (const Entry& e : visit.submenuOpened) EXPECT_EQ(e.bitmap, nullptr) << e.caption;
    }
}

TEST_F(Icons, RebuildsLeaveNoBitmapBehind) {
    setMenu(one, kindsMenu());
    setMenu(two, "Program=" + binFolder() + "\\icons_test.exe\r\nFolder=" + binFolder());
    // The shell builds its own icon lists at its first use: warm it up before counting.
    showMenu(one, true);
    showMenu(two);
    const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    std::vector<HBITMAP> seen;
    for (int round = 0; round < 100; ++round) {
        showMenu(round % 2 ? two : one, round % 2 == 0);
        for (const Entry& e : visit.root)
            if (e.bitmap) seen.push_back(e.bitmap);
        for (const Entry& e : visit.submenuOpened)
            if (e.bitmap) seen.push_back(e.bitmap);
    }
    ASSERT_GT(seen.size(), 200u);
    // The last build's bitmaps are in use; every earlier one is gone.
    const std::vector<Entry> last = visit.root;
    auto inLastBuild = [&](HBITMAP b) {
        for (const Entry& e : last)
            if (e.bitmap == b) return true;
        return false;
    };
    size_t alive = 0;
    for (HBITMAP b : seen)
        if (!inLastBuild(b) && GetObjectType(b) != 0) ++alive;
    EXPECT_EQ(alive, 0u) << "bitmaps of earlier builds still exist";
    const DWORD after = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (before != 0) {
        EXPECT_EQ(after, before) << "GDI objects before and after 100 rebuilds";
    }
}

// The shell's calls need COM on the thread: the library sets it up for the icon work and leaves the thread as
// it found it, whether the host had set up no apartment, a single-threaded or a multithreaded one.
TEST_F(Icons, ComOnTheThreadLeftAsFound) {
    setMenu(one, kindsMenu());
    setMenu(two, "Program=" + binFolder() + "\\icons_test.exe");
    struct Row {
        const char* name;
        bool hostSetsUp;
        DWORD model;
    };
    for (const Row& r : {Row{"none", false, 0}, Row{"single_threaded", true, COINIT_APARTMENTTHREADED},
                         Row{"multithreaded", true, COINIT_MULTITHREADED}}) {
        SCOPED_TRACE(r.name);
        if (r.hostSetsUp) {
            ASSERT_EQ(CoInitializeEx(nullptr, r.model), S_OK);
        }
        showMenuSettled(one, true);
        showMenu(two);
        EXPECT_NE(visit.root[0].bitmap, nullptr);
        if (r.hostSetsUp) CoUninitialize();
        // Nothing left joined: a new apartment of the other kind can be made, and is the first on the thread.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        CoUninitialize();
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        CoUninitialize();
    }
}

// Last in the file: it unloads the library and loads it again.
TEST_F(Icons, UnloadFreesTheLastBuildsBitmaps) {
    setMenu(one, kindsMenu());
    showMenu(one, true);
    std::vector<HBITMAP> shown;
    for (const Entry& e : visit.root)
        if (e.bitmap) shown.push_back(e.bitmap);
    for (const Entry& e : visit.submenuOpened)
        if (e.bitmap) shown.push_back(e.bitmap);
    ASSERT_FALSE(shown.empty());
    for (HBITMAP b : shown) EXPECT_EQ(GetObjectType(b), DWORD(OBJ_BITMAP));
    api.dllshutdown(0);
    api.unload();
    for (HBITMAP b : shown) EXPECT_EQ(GetObjectType(b), 0u) << "a bitmap outlived the library";
    ASSERT_TRUE(api.load());
}

} // namespace
