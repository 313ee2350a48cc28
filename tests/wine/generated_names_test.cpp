// Generate over names that menu text finds hard (an "&", an "=", characters outside the code page) through the
// real Lauvik.dll under Wine and Xvfb, then every line it wrote started from the real popup menu: each reaches
// the very file or folder listed, in its own folder. Runs on Wine's default code page and, as a second test,
// on code page 932 (LC_ALL=ja_JP.UTF-8), where a yen sign has no form of its own and some characters end in a
// byte that reads as a backslash.
#include "menu_session_win32.h"
#include "options_driver.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace options_driver;

#ifndef MN_GETHMENU
#define MN_GETHMENU 0x01E1
#endif

// One name of the fixture and whether the two code pages hold it exactly.
struct Name {
    std::wstring path; // below the fixture's top folder
    bool folder;
    bool in1252;
    bool in932;
    bool longExtension = false; // its short name cuts the extension
};

// Files of type .lvt open in the recording program; .lvktest has no program.
const std::vector<Name> fixture = {
    {L"R&D.lvt", false, true, true},
    {L"a=b.lvt", false, true, true},
    {L"\u03A9.lvt", false, false, true},  // omega: "O" by best fit in 1252
    {L"\u00A5.lvt", false, true, false},  // yen: "\" by best fit in 932
    {L"\u30BD.lvt", false, false, true},  // katakana so: its second byte in 932 is a backslash
    {L"\u2603.lvt", false, false, false}, // snowman: in neither
    {L"\u2603 long.lvktest", false, false, false, true},
    {L"X&Y=Z", true, true, true},
    {L"X&Y=Z\\in.lvt", false, true, true},
    {L"\u8868", true, false, true}, // a kanji whose second byte in 932 is a backslash
    {L"\u8868\\t.lvt", false, true, true},
    {L"\u2603 dir", true, false, false},
    {L"\u2603 dir\\s.lvt", false, true, true},
};

std::wstring wideOf(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    wide.resize(size_t(MultiByteToWideChar(CP_ACP, 0, text.c_str(), int(text.size()), &wide[0], int(wide.size()))));
    return wide;
}

// Volume and file index: the same for every path that leads to one file or folder.
bool identityOf(HANDLE handle, std::string& identity) {
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info);
    if (ok)
        identity = std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) + ":" +
                   std::to_string(info.nFileIndexLow);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    return ok;
}

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::string identityOfAnsi(const std::string& path) {
    std::string identity;
    identityOf(CreateFileA(path.c_str(), 0, shareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr),
               identity);
    return identity;
}

std::string identityOfWide(const std::wstring& path) {
    std::string identity;
    identityOf(CreateFileW(path.c_str(), 0, shareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr),
               identity);
    return identity;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The caption rule: "&" doubled, "=" shown as "_".
std::string captionFor(const std::string& name) {
    std::string caption;
    for (char c : name) {
        if (c == '&') caption += "&&";
        else caption += c == '=' ? '_' : c;
    }
    return caption;
}

// The captions and command ids of a real menu and its submenus, read while it shows.
std::map<UINT, std::string> shownEntries;
bool menuShown = false;

void collectEntries(HMENU menu) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[512] = {};
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        GetMenuItemInfoA(menu, UINT(i), TRUE, &info);
        if (info.hSubMenu) collectEntries(info.hSubMenu);
        else if (info.wID != 0) shownEntries[info.wID] = text;
    }
}

VOID CALLBACK readShownMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND menuWindow = shownMenuWindow();
    if (!menuWindow) return;
    KillTimer(nullptr, timer);
    menuShown = true;
    collectEntries(reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0)));
    pressKeys(menuWindow, {VK_ESCAPE});
}

// The text of the largest static control of a message box: its message.
std::string messageOf(HWND box) {
    std::string text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[32];
        GetClassNameA(child, cls, sizeof cls);
        if (lstrcmpiA(cls, "Static") == 0 && textOf(child).size() > text.size()) text = textOf(child);
    }
    return text;
}

// A step that answers the message box of that title with a button, keeping its text.
Step answer(const char* title, int button, std::string* text = nullptr) {
    return [=](HWND) {
        HWND box = FindWindowA("#32770", title);
        if (!box) return false;
        if (text) *text = messageOf(box);
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), LPARAM(GetDlgItem(box, button)));
        return true;
    };
}

class GeneratedNames : public ::testing::Test {
protected:
    LauvikApi api;
    HWND host = nullptr;
    std::string top;
    std::wstring wideTop;
    std::string record;
    std::string ini;
    UINT codePage = GetACP();

    void SetUp() override {
        ASSERT_TRUE(codePage == 1252 || codePage == 932) << "expectations are written for 1252 and 932, not "
                                                          << codePage;
        ASSERT_TRUE(api.load()) << "Lauvik.dll or one of its exports is missing";
        host = createTestHost("LauvikGeneratedNamesTestHost");
        top = tempFile(("lauvik-names-" + std::to_string(GetCurrentProcessId())).c_str());
        wideTop = wideOf(top);
        record = tempFile("lauvik_generated_names_record.txt");
        ini = tempFile("lauvik_generated_names_test.ini");
        SetEnvironmentVariableA("LAUVIK_RECORD", record.c_str());
        ASSERT_TRUE(CreateDirectoryW(wideTop.c_str(), nullptr));
        for (const Name& name : fixture) {
            const std::wstring path = wideTop + L"\\" + name.path;
            if (name.folder) {
                ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr))
                    << "fixture entry " << (&name - fixture.data()) << ", error " << GetLastError();
                continue;
            }
            HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE) << "fixture entry " << (&name - fixture.data()) << ", error "
                                                  << GetLastError();
            CloseHandle(file);
        }
        sendFolderVerbToRecorder();
        const std::string command = "\"" + binFolder() + "\\launch_recorder.exe\" doc \"%1\"";
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {".lvt", "LauvikTestDocument"}, {"LauvikTestDocument\\shell\\open\\command", command}}) {
            HKEY handle;
            ASSERT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, key.c_str(), &handle), ERROR_SUCCESS);
            RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           DWORD(value.size() + 1));
            RegCloseKey(handle);
        }
    }
    void TearDown() override {
        for (auto name = fixture.rbegin(); name != fixture.rend(); ++name) {
            const std::wstring path = wideTop + L"\\" + name->path;
            if (name->folder) RemoveDirectoryW(path.c_str());
            else DeleteFileW(path.c_str());
        }
        RemoveDirectoryW(wideTop.c_str());
        api.dllshutdown(0);
        api.unload();
        DestroyWindow(host);
        DeleteFileA(ini.c_str());
        DeleteFileA(record.c_str());
        for (const char* key : {"LauvikTestDocument\\shell\\open\\command", "LauvikTestDocument\\shell\\open",
                                "LauvikTestDocument\\shell", "LauvikTestDocument", ".lvt"})
            RegDeleteKeyA(HKEY_CLASSES_ROOT, key);
    }

    bool exact(const Name& name) const { return codePage == 932 ? name.in932 : name.in1252; }

    // The generated text and the "Lauvik - Done" message of one press of Generate.
    void generate(std::string& text, std::string& done) {
        const std::vector<Step> steps = {
            [&](HWND dialog) {
                if (!dialog) return false;
                setItemText(dialog, 1005, top);
                SendDlgItemMessageA(dialog, 1001, BM_SETCHECK, BST_UNCHECKED, 0);
                PostMessageA(GetDlgItem(dialog, 1004), BM_CLICK, 0, 0);
                return true;
            },
            answer("Lauvik - Attention", IDYES),
            answer("Lauvik - Done", IDOK, &done),
            [&](HWND dialog) {
                if (!dialog || FindWindowA("#32770", "Lauvik - Done")) return false;
                text = itemText(dialog, 1008);
                return true;
            },
            press(1006),
        };
        const int32_t id = api.dllstartup(host, 0);
        EXPECT_EQ(configure(api, id, steps), 0);
    }

    // Starts the entry of command id from the popup window, as a choice in the menu does; the first start
    // that the recording program saw, within ten seconds ("" when none).
    std::string start(HWND popup, UINT commandId) {
        DeleteFileA(record.c_str());
        PostMessageA(popup, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
        const DWORD end = GetTickCount() + 10000;
        while (int(end - GetTickCount()) > 0) {
            pumpMessages(50);
            const std::string got = readWholeFile(record);
            const size_t lineEnd = got.find("\r\n");
            if (lineEnd != std::string::npos) return got.substr(0, lineEnd);
        }
        return std::string();
    }
};

// The quoted path after the word the recorder was started with ("doc" or "folder").
std::string pathAfter(const std::string& startLine, const std::string& word) {
    const size_t at = startLine.find(" " + word + " \"");
    if (at == std::string::npos) return std::string();
    const size_t begin = at + word.size() + 3;
    const size_t close = startLine.find('"', begin);
    return close == std::string::npos ? std::string() : startLine.substr(begin, close - begin);
}

TEST_F(GeneratedNames, EveryWrittenLineStartsTheEntryListed) {
    SCOPED_TRACE("code page " + std::to_string(codePage));
    std::string text, done;
    generate(text, done);
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_GE(lines.size(), 2u) << text;

    // Which fixture entry each identity is, and what the lines must make of them.
    std::map<std::string, const Name*> byIdentity;
    const Name topFolder{L"", true, true, true};
    byIdentity[identityOfWide(wideTop)] = &topFolder;
    size_t expectedShort = 0;
    size_t expectedLeftOut = 0;
    for (const Name& name : fixture) {
        const std::string identity = identityOfWide(wideTop + L"\\" + name.path);
        ASSERT_NE(identity, "") << "no identity for a fixture entry";
        byIdentity[identity] = &name;
        if (!exact(name)) ++(name.longExtension ? expectedLeftOut : expectedShort);
    }
    ASSERT_EQ(expectedLeftOut, 1u);
    const std::string expectedDone =
        "The generated menu code has been placed in the top box.\r\n\r\n"
        "To use it, you will need to copy and paste it to the bottom box.\r\n\r\n" +
        std::to_string(expectedShort) +
        " names that this computer's code page cannot show were written by their short (8.3) names.\r\n"
        "1 name that this computer's code page cannot show was left out: it has no short name that can stand in "
        "for it.";
    EXPECT_EQ(done, expectedDone);

    // Each line read as the popup menu reads it: the command after the first "=", joined to its folder.
    std::map<const Name*, size_t> lineOf; // the line number (1-based) that names each entry
    std::vector<std::string> folders{""};
    for (size_t j = 1; j <= lines.size(); ++j) {
        const std::string& line = lines[j - 1];
        SCOPED_TRACE("line " + std::to_string(j) + ": " + line);
        if (line.compare(0, 2, "</") == 0) {
            folders.pop_back();
            continue;
        }
        const size_t eq = line.find('=');
        ASSERT_NE(eq, std::string::npos);
        std::string path, name;
        if (line[0] == '<') {
            path = line.substr(eq + 1, line.size() - eq - 2);
            name = path.substr(folders.back().size() + (folders.size() > 1 ? 1 : 0));
            folders.push_back(path);
            EXPECT_EQ(line.substr(1, eq - 1), captionFor(name));
        } else {
            ASSERT_EQ(line.compare(eq + 1, 2, ".\\"), 0);
            name = line.substr(eq + 3);
            path = folders.back() + "\\" + name;
            EXPECT_EQ(line.substr(0, eq), captionFor(name));
        }
        auto found = byIdentity.find(identityOfAnsi(path));
        ASSERT_NE(found, byIdentity.end()) << "the line names no entry of the fixture";
        const Name& entry = *found->second;
        EXPECT_EQ(lineOf.count(&entry), 0u) << "two lines name the same entry";
        lineOf[&entry] = j;
        const std::wstring listed = entry.path.substr(entry.path.find_last_of(L'\\') + 1);
        if (&entry == &topFolder)
            EXPECT_EQ(j, 1u);
        else if (exact(entry))
            EXPECT_EQ(wideOf(name), listed) << "a name the code page holds is written as it is";
        else
            EXPECT_NE(name.find('~'), std::string::npos) << "a name the code page cannot hold is written short";
    }
    EXPECT_EQ(lineOf.size(), fixture.size() + 1 - expectedLeftOut)
        << "every entry has its line but the one left out, and the top folder its own";

    // The menu of that text, as the popup shows it, then every entry that starts something started from it.
    const int32_t id = api.dllstartup(host, 0);
    loadMenuText(api, id, text, ini);
    shownEntries.clear();
    menuShown = false;
    SetCursorPos(300, 200);
    const UINT_PTR looker = SetTimer(nullptr, 0, 20, readShownMenu);
    const UINT_PTR watchdog = SetTimer(nullptr, 0, 5000, endMenuAfterWaiting);
    EXPECT_EQ(api.action(id), 0);
    KillTimer(nullptr, looker);
    KillTimer(nullptr, watchdog);
    ASSERT_TRUE(menuShown);
    HWND popup = findPopupWindow();
    ASSERT_NE(popup, nullptr);

    for (const auto& [entry, j] : lineOf) {
        const std::string& line = lines[j - 1];
        SCOPED_TRACE("line " + std::to_string(j) + ": " + line);
        const UINT commandId = UINT(6000 + j);
        ASSERT_EQ(shownEntries.count(commandId), 1u) << "the menu has no entry for the line";
        EXPECT_EQ(shownEntries[commandId], entry->folder ? "Open Folder" : line.substr(0, line.find('=')));
        const std::string started = start(popup, commandId);
        ASSERT_NE(started, "") << "nothing was started";
        const size_t bar = started.rfind('|');
        const std::string path = pathAfter(started.substr(0, bar), entry->folder ? "folder" : "doc");
        const std::string workingFolder = started.substr(bar + 1);
        auto reached = byIdentity.find(identityOfAnsi(path));
        ASSERT_NE(reached, byIdentity.end()) << "started: " << started;
        EXPECT_EQ(reached->second, entry) << "started: " << started;
        if (!entry->folder) {
            // A document starts in its own folder.
            const size_t slash = entry->path.find_last_of(L'\\');
            const std::wstring parent =
                wideTop + (slash == std::wstring::npos ? L"" : L"\\" + entry->path.substr(0, slash));
            EXPECT_EQ(identityOfAnsi(workingFolder), identityOfWide(parent)) << "started: " << started;
        }
    }
}

} // namespace
