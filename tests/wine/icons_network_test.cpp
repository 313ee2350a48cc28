// The popup menu's icons never reach the network, through the real Lauvik.dll under Wine: the DLL's imports
// of the file-system and shell calls are rerouted to recorders, drive R: is made a remote drive, and a menu of
// shares, remote-drive paths, a PATH of such folders, App Paths to a share and shortcuts whose icons live on a
// share is opened; no recorded path may be remote, and such entries still show their type's icon.
// A second case: the lookups go on while a menu stays up.
#include "lauvik_api.h"
#include "menu_session_win32.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

#ifndef MN_GETHMENU
// Sent to the open menu window by menuTimer to get back the HMENU it shows; defined here only when
// the headers lack it.
#define MN_GETHMENU 0x01E1
#endif

// One call seen by a recorder: the function's name, the path it was given (narrowed to ANSI,
// "(null)" when absent) and, for SHGetFileInfo, its flags, which tell a real lookup from an
// attributes-only one.
struct Call {
    std::string function;
    std::string path;
    UINT flags = 0;
};
// Filled by every recorder and by both test bodies' openings; each test clears it after loading
// its menu text, so only lookups made while the menu is opened are checked.
std::vector<Call> calls;

// Each of these is set by rerouteImports to the address the loader had bound in the DLL's import
// slot, before that slot is overwritten; the recorders forward to them.
decltype(&GetFileAttributesA) realGetFileAttributesA;
decltype(&GetFileAttributesExA) realGetFileAttributesExA;
decltype(&FindFirstFileA) realFindFirstFileA;
decltype(&CreateFileA) realCreateFileA;
decltype(&GetDriveTypeA) realGetDriveTypeA;
decltype(&GetPrivateProfileStringA) realGetPrivateProfileStringA;
decltype(&SHGetFileInfoA) realSHGetFileInfoA;
decltype(&GetProcAddress) realGetProcAddress;
decltype(&GetFileAttributesW) realGetFileAttributesW;
decltype(&GetPrivateProfileStringW) realGetPrivateProfileStringW;
decltype(&SHGetFileInfoW) realSHGetFileInfoW;
decltype(&FindFirstFileW) realFindFirstFileW;

// Keeps push_back from building a std::string out of a null pointer.
std::string text(const char* s) { return s ? s : "(null)"; }

// Each recorder logs the call and then forwards the same arguments, so the DLL sees the real
// result and behaves as it would unhooked.
DWORD WINAPI recordGetFileAttributesA(LPCSTR path) {
    calls.push_back({"GetFileAttributesA", text(path)});
    return realGetFileAttributesA(path);
}
BOOL WINAPI recordGetFileAttributesExA(LPCSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID info) {
    calls.push_back({"GetFileAttributesExA", text(path)});
    return realGetFileAttributesExA(path, level, info);
}
HANDLE WINAPI recordFindFirstFileA(LPCSTR path, LPWIN32_FIND_DATAA data) {
    calls.push_back({"FindFirstFileA", text(path)});
    return realFindFirstFileA(path, data);
}
HANDLE WINAPI recordCreateFileA(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                DWORD disposition, DWORD flags, HANDLE model) {
    calls.push_back({"CreateFileA", text(path)});
    return realCreateFileA(path, access, share, security, disposition, flags, model);
}
// Drive R: is a mapped share.
UINT WINAPI recordGetDriveTypeA(LPCSTR root) {
    calls.push_back({"GetDriveTypeA", text(root)});
    // Only the first character is tested, so "R:\", "r:" and even "Rx" all answer DRIVE_REMOTE;
    // every other root gets the real answer.
    if (root && (root[0] == 'R' || root[0] == 'r')) return DRIVE_REMOTE;
    return realGetDriveTypeA(root);
}
DWORD WINAPI recordGetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR out, DWORD size,
                                            LPCSTR path) {
    calls.push_back({"GetPrivateProfileStringA", text(path)});
    return realGetPrivateProfileStringA(section, key, fallback, out, size, path);
}
DWORD_PTR WINAPI recordSHGetFileInfoA(LPCSTR path, DWORD attributes, SHFILEINFOA* info, UINT size, UINT flags) {
    // The flags are kept because SHGFI_USEFILEATTRIBUTES lets the shell answer from the name alone
    // without opening the file; the test treats only calls without it as real lookups.
    calls.push_back({"SHGetFileInfoA", text(path), flags});
    return realSHGetFileInfoA(path, attributes, info, size, flags);
}

// The output buffer's last byte is never handed to the conversion, so the string stays
// zero-terminated; text longer than that is not kept whole.
std::string narrow(const wchar_t* s) {
    if (!s) return "(null)";
    char out[1024] = {};
    WideCharToMultiByte(CP_ACP, 0, s, -1, out, sizeof out - 1, nullptr, nullptr);
    return out;
}

DWORD WINAPI recordGetFileAttributesW(LPCWSTR path) {
    calls.push_back({"GetFileAttributesW", narrow(path)});
    return realGetFileAttributesW(path);
}
DWORD WINAPI recordGetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR fallback, LPWSTR out, DWORD size,
                                            LPCWSTR path) {
    calls.push_back({"GetPrivateProfileStringW", narrow(path)});
    return realGetPrivateProfileStringW(section, key, fallback, out, size, path);
}
DWORD_PTR WINAPI recordSHGetFileInfoW(LPCWSTR path, DWORD attributes, SHFILEINFOW* info, UINT size, UINT flags) {
    calls.push_back({"SHGetFileInfoW", narrow(path), flags});
    return realSHGetFileInfoW(path, attributes, info, size, flags);
}
// A live folder's listing runs on a thread of its own and is allowed to read a share: the share
// \\server\share lists a local stand-in folder, so that its entries are paths on the share.
std::wstring shareStandIn;
HANDLE WINAPI listShareFromStandIn(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
    const std::wstring share = L"\\\\server\\share\\";
    if (pattern && !shareStandIn.empty() && std::wstring(pattern).compare(0, share.size(), share) == 0)
        return realFindFirstFileW((shareStandIn + L"\\" + (pattern + share.size())).c_str(), data);
    return realFindFirstFileW(pattern, data);
}

// One import to replace: its exported name, the function put in its slot, and where the slot's
// previous address is stored.
struct Reroute {
    const char* name;
    void* recorder;
    void** real;
};
// Used both for the DLL's import slots and for names it asks GetProcAddress for at run time, so a
// function reached either way lands in the same recorder.
const Reroute reroutes[] = {
    {"GetFileAttributesA", reinterpret_cast<void*>(recordGetFileAttributesA), reinterpret_cast<void**>(&realGetFileAttributesA)},
    {"GetFileAttributesExA", reinterpret_cast<void*>(recordGetFileAttributesExA), reinterpret_cast<void**>(&realGetFileAttributesExA)},
    {"FindFirstFileA", reinterpret_cast<void*>(recordFindFirstFileA), reinterpret_cast<void**>(&realFindFirstFileA)},
    {"CreateFileA", reinterpret_cast<void*>(recordCreateFileA), reinterpret_cast<void**>(&realCreateFileA)},
    {"GetDriveTypeA", reinterpret_cast<void*>(recordGetDriveTypeA), reinterpret_cast<void**>(&realGetDriveTypeA)},
    {"GetPrivateProfileStringA", reinterpret_cast<void*>(recordGetPrivateProfileStringA), reinterpret_cast<void**>(&realGetPrivateProfileStringA)},
    {"SHGetFileInfoA", reinterpret_cast<void*>(recordSHGetFileInfoA), reinterpret_cast<void**>(&realSHGetFileInfoA)},
    {"GetFileAttributesW", reinterpret_cast<void*>(recordGetFileAttributesW), reinterpret_cast<void**>(&realGetFileAttributesW)},
    {"GetPrivateProfileStringW", reinterpret_cast<void*>(recordGetPrivateProfileStringW), reinterpret_cast<void**>(&realGetPrivateProfileStringW)},
    {"SHGetFileInfoW", reinterpret_cast<void*>(recordSHGetFileInfoW), reinterpret_cast<void**>(&realSHGetFileInfoW)},
    {"FindFirstFileW", reinterpret_cast<void*>(listShareFromStandIn), reinterpret_cast<void**>(&realFindFirstFileW)},
};

// What the DLL finds through GetProcAddress is rerouted as well.
FARPROC WINAPI recordGetProcAddress(HMODULE module, LPCSTR name) {
    // A name whose high word is zero is an ordinal, not a string, and cannot go to strcmp; such
    // requests, and any name not in the table, go to the real GetProcAddress whatever the module.
    if (HIWORD(reinterpret_cast<ULONG_PTR>(name)) != 0)
        for (const Reroute& r : reroutes)
            if (std::strcmp(name, r.name) == 0) return reinterpret_cast<FARPROC>(r.recorder);
    return realGetProcAddress(module, name);
}

// Points the module's import slots of the rerouted functions at the recorders; the number of slots changed.
int rerouteImports(HMODULE module) {
    // Walks the PE headers of the loaded image: DOS header, then NT headers at e_lfanew, then the
    // import directory.
    auto* base = reinterpret_cast<BYTE*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    int changed = 0;
    // The descriptor array ends with an entry whose Name is zero.
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name; ++d) {
        // The name list comes from OriginalFirstThunk; when that is zero, FirstThunk is read for
        // names as well.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + (d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk));
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        // Names and slots are walked in step; a zero entry ends both lists.
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // Imports by ordinal carry no name to match and are left alone.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const char* name = reinterpret_cast<const char*>(
                reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name);
            void* recorder = nullptr;
            void** real = nullptr;
            // The table's names are distinct, so at most one entry matches.
            for (const Reroute& r : reroutes)
                if (std::strcmp(name, r.name) == 0) {
                    recorder = r.recorder;
                    real = r.real;
                }
            // GetProcAddress stays out of the table, so recordGetProcAddress passes a lookup of
            // "GetProcAddress" itself through to the real function.
            if (std::strcmp(name, "GetProcAddress") == 0) {
                recorder = reinterpret_cast<void*>(recordGetProcAddress);
                real = reinterpret_cast<void**>(&realGetProcAddress);
            }
            if (!recorder) continue;
            DWORD old = 0;
            // Import slots may sit on a read-only page; the page is made writable just for this
            // write and the old protection is put back right after.
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
            *real = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(recorder);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
            // The count lets a test tell that names were matched at all; both tests require at
            // least four.
            ++changed;
        }
    }
    return changed;
}

// Any path starting with two slashes of either kind counts, which covers "\\server", "//server"
// and "\\?\UNC\..."; so does any path starting with "R:" or "r:". Example:
// "//server/share/notes.txt" is remote, "C:\x" is not.
bool isRemote(const std::string& path) {
    if (path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/')) return true;
    return path.size() >= 2 && (path[0] == 'R' || path[0] == 'r') && path[1] == ':';
}

// Makes a shortcut file to target whose icon is iconPath.
bool makeShortcut(const std::string& file, const std::string& target, const std::string& iconPath) {
    // Needs COM initialized on this thread; returns false when the shell link cannot be created or
    // saving it fails.
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return false;
    link->SetPath(target.c_str());
    link->SetIconLocation(iconPath.c_str(), 0);
    IPersistFile* persist = nullptr;
    bool saved = false;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
        wchar_t wide[MAX_PATH] = {};
        // IPersistFile::Save takes a wide path, so the ANSI name is converted first.
        MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH);
        saved = SUCCEEDED(persist->Save(wide, TRUE));
        persist->Release();
    }
    link->Release();
    return saved;
}

// What menuTimer read from the last opening. phase counts timer ticks: 0 before the root is read,
// 1 to 9 waiting for the submenu, 10 when both menus are read.
struct Shown {
    std::vector<std::pair<std::string, HBITMAP>> root;
    std::vector<std::pair<std::string, HBITMAP>> submenu;
    int phase = 0;
};
Shown shown;
HMENU shownRoot = nullptr;

// A bitmap of null means the entry shows no icon. cch is set again for each item because
// GetMenuItemInfoA overwrites it with the caption's length.
std::vector<std::pair<std::string, HBITMAP>> entriesOf(HMENU menu) {
    std::vector<std::pair<std::string, HBITMAP>> entries;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char caption[256] = {};
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING | MIIM_BITMAP;
        info.dwTypeData = caption;
        info.cch = sizeof caption;
        GetMenuItemInfoA(menu, UINT(i), TRUE, &info);
        entries.emplace_back(caption, info.hbmpItem);
    }
    return entries;
}

// Reads the root, opens the first entry's submenu (the share), reads it, ends the menu.
VOID CALLBACK menuTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    // While no menu window is up the tick does nothing, so the timer can be started before the
    // menu opens.
    HWND menuWindow = shownMenuWindow();
    if (!menuWindow) return;
    if (shown.phase == 0) {
        // Read now: once the submenu is up, the first menu window found may be the submenu's.
        shown.phase = 1;
        // The root handle is kept and read again at phase 10.
        shownRoot = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
        // Down selects the first entry (the share) and Right opens its submenu.
        pressKeys(menuWindow, {VK_DOWN, VK_RIGHT});
        return;
    }
    // At the 20 ms period used by the tests, phases 1 to 9 give the submenu roughly 180 ms to open
    // before reading.
    if (shown.phase < 10) { // a few ticks for the submenu to open
        ++shown.phase;
        return;
    }
    shown.root = entriesOf(shownRoot);
    shown.submenu = entriesOf(GetSubMenu(shownRoot, 0));
    // The timer is killed before ending the menu so no further tick reads a closed menu.
    KillTimer(nullptr, timer);
    EndMenu();
}

TEST(IconsNetwork, NoRemotePathReachesTheFileSystemOrTheShell) {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    LauvikApi api;
    ASSERT_TRUE(api.load());
    // Fewer than four rerouted slots means the DLL's imports were not matched and nothing would be
    // recorded.
    ASSERT_GE(rerouteImports(api.module), 4) << "the DLL's imports were not found";
    HWND host = createTestHost("LauvikIconsNetworkHost");
    const std::string ini = tempFile("lauvik_icons_network.ini");
    const std::string bin = binFolder();
    const std::string remoteLink = tempFile("lauvik_remote_icon.lnk");
    const std::string remoteTargetLink = tempFile("lauvik_remote_target.lnk");
    const std::string localLink = tempFile("lauvik_local_icon.lnk");
    const std::string remoteUrl = tempFile("lauvik_remote_icon.url");
    const std::string remoteFileUrl = tempFile("lauvik_remote_file.url");
    // Three shortcuts: an icon on a share, a target on a share with no icon of its own, and a
    // fully local one as the control case.
    ASSERT_TRUE(makeShortcut(remoteLink, bin + "\\icons_network_test.exe", "\\\\server\\share\\i.ico"));
    ASSERT_TRUE(makeShortcut(remoteTargetLink, "\\\\server\\share\\tool.exe", ""));
    ASSERT_TRUE(makeShortcut(localLink, bin + "\\icons_network_test.exe", bin + "\\icons_network_test.exe"));
    // Two internet shortcuts: one whose IconFile is on the share, one whose URL is a file URL
    // pointing to the share.
    WritePrivateProfileStringA("InternetShortcut", "URL", "http://example.com/", remoteUrl.c_str());
    WritePrivateProfileStringA("InternetShortcut", "IconFile", "\\\\server\\share\\i.ico", remoteUrl.c_str());
    WritePrivateProfileStringA("InternetShortcut", "URL", "file://server/share/doc.txt", remoteFileUrl.c_str());
    // A program named bare: PATH folders on a share and on the remote drive come before the local ones, and
    // App Paths, per user, sends another name to a share.
    char saved[4096] = {};
    GetEnvironmentVariableA("PATH", saved, sizeof saved);
    // Remote folders in three spellings come first in PATH, so a search for a bare name would meet
    // them before any local folder; the saved value is restored after the openings.
    SetEnvironmentVariableA("PATH", ("\\\\server\\bin;R:\\bin;//server/other;" + std::string(saved)).c_str());
    HKEY key = nullptr;
    const char* appKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\lauvik_remote_app.exe";
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, appKey, &key), ERROR_SUCCESS);
    const char remoteApp[] = "\\\\server\\share\\lauvik_remote_app.exe";
    // sizeof takes in the terminating zero, as a REG_SZ value needs.
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(remoteApp), sizeof remoteApp);
    RegCloseKey(key);

    // The root gets 14 entries, the share submenu and 13 lines, which the later size check relies
    // on. Bare names a program that exists nowhere, so it alone should end up without an icon.
    const std::string menu = "<Share=\\\\server\\share>\r\n"
                             "  Inside=\\\\server\\share\\inner.exe\r\n"
                             "</Share>\r\n"
                             "Unc=\\\\server\\share\\tool.exe\r\n"
                             "UncDocument=//server/share/notes.txt\r\n"
                             "UncLong=\\\\?\\UNC\\server\\share\\x.exe\r\n"
                             "RemoteDrive=R:\\tools\\t.exe\r\n"
                             "RemoteFolder=r:\\tools\r\n"
                             "Bare=lauvik_no_such_program\r\n"
                             "Registered=lauvik_remote_app.exe\r\n"
                             "RemoteIcon=" + remoteLink + "\r\n"
                             "RemoteTarget=" + remoteTargetLink + "\r\n"
                             "RemoteUrlIcon=" + remoteUrl + "\r\n"
                             "RemoteFileUrl=" + remoteFileUrl + "\r\n"
                             "LocalLink=" + localLink + "\r\n"
                             "Local=" + bin + "\\icons_network_test.exe";
    // The id returned here is what loadMenuText and action address.
    const int32_t id = api.dllstartup(host, 0);
    loadMenuText(api, id, menu, ini);
    // Calls made while loading the menu text are dropped; only the openings are checked.
    calls.clear();
    // Several openings: what one opening's budget leaves is looked up at the next.
    for (int round = 0; round < 8; ++round) {
        // shown is reset each round, so after the loop it holds the last round's menu.
        shown = Shown();
        SetCursorPos(300, 200);
        // Timers with no window run their callbacks from whatever message loop is running, here
        // the menu's own; the watchdog ends an opening that menuTimer never ends.
        UINT_PTR looker = SetTimer(nullptr, 0, 20, menuTimer);
        UINT_PTR watchdog = SetTimer(nullptr, 0, 5000, endMenuAfterWaiting);
        api.action(id);
        // Both timers are killed once action returns, so neither fires into the next round.
        KillTimer(nullptr, looker);
        KillTimer(nullptr, watchdog);
        pumpMessages();
    }
    SetEnvironmentVariableA("PATH", saved);
    RegDeleteKeyA(HKEY_CURRENT_USER, appKey);

    bool localLookedUp = false, localLinkAsked = false;
    for (const Call& c : calls) {
        SCOPED_TRACE(c.function + "(" + c.path + ")");
        // Asking a drive letter's kind is how a remote drive is known; any other call names no remote path.
        const bool driveQuestion = c.function == "GetDriveTypeA" && c.path.size() == 3 && c.path[1] == ':';
        EXPECT_FALSE(isRemote(c.path) && !driveQuestion) << "a remote path was handed over";
        // A real lookup is one where the shell must open the file to answer.
        const bool realLookup = c.function == "SHGetFileInfoA" && !(c.flags & SHGFI_USEFILEATTRIBUTES);
        // None of the four shortcuts that point at the share may be opened by the shell.
        for (const std::string& shortcut : {remoteLink, remoteTargetLink, remoteUrl, remoteFileUrl})
            EXPECT_FALSE(realLookup && lstrcmpiA(c.path.c_str(), shortcut.c_str()) == 0)
                << "the shell was asked for a shortcut whose icon is remote";
        // Without a lookup of the local program the other checks would pass even if nothing had
        // been recorded.
        localLookedUp = localLookedUp || (realLookup && c.path.find("icons_network_test.exe") != std::string::npos);
        localLinkAsked = localLinkAsked || (realLookup && lstrcmpiA(c.path.c_str(), localLink.c_str()) == 0);
    }
    EXPECT_TRUE(localLookedUp) << "the recorders saw no lookup at all";
    EXPECT_TRUE(localLinkAsked) << "a shortcut with a local icon is asked for its own";

    // Remote entries show their type's icon; a missing bare name none.
    ASSERT_EQ(shown.root.size(), 14u);
    for (const auto& entry : shown.root) {
        SCOPED_TRACE(entry.first);
        if (entry.first == "Bare")
            EXPECT_EQ(entry.second, nullptr);
        else
            EXPECT_NE(entry.second, nullptr);
    }
    // Three submenu entries; entry 1 is not checked for an icon, entry 2 is Inside, the program on
    // the share.
    ASSERT_EQ(shown.submenu.size(), 3u);
    EXPECT_NE(shown.submenu[0].second, nullptr) << "the share's open-folder entry";
    EXPECT_NE(shown.submenu[2].second, nullptr) << "a program on the share";

    api.dllshutdown(0);
    api.unload();
    DestroyWindow(host);
    for (const std::string& f : {ini, remoteLink, remoteTargetLink, localLink, remoteUrl, remoteFileUrl})
        DeleteFileA(f.c_str());
    CoUninitialize();
}

// A live folder on a share: its listing may read the share (off the host's thread), but its entries are
// never looked at: they show their type's icon, and no remote path reaches the file system or the shell.
TEST(IconsNetwork, LiveFolderOnAShareShowsTypeIconsOnly) {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    LauvikApi api;
    ASSERT_TRUE(api.load());
    ASSERT_GE(rerouteImports(api.module), 4) << "the DLL's imports were not found";
    // Filled only when the DLL's FindFirstFileW import or a GetProcAddress lookup of it goes
    // through a reroute.
    ASSERT_NE(realFindFirstFileW, nullptr) << "the live listing's import was not found";
    HWND host = createTestHost("LauvikIconsLiveShareHost");
    const std::string ini = tempFile("lauvik_icons_live_share.ini");
    const std::string standIn = tempFile("lvk-share-stand-in");
    CreateDirectoryA(standIn.c_str(), nullptr);
    CreateDirectoryA((standIn + "\\sub").c_str(), nullptr);
    for (const char* name : {"a.txt", "tool.exe", "x.lnk", "y.url"})
        CloseHandle(CreateFileA((standIn + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    // Gives y.url a URL so it is a well-formed internet shortcut.
    WritePrivateProfileStringA("InternetShortcut", "URL", "http://example.com/", (standIn + "\\y.url").c_str());
    wchar_t wideStandIn[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, standIn.c_str(), -1, wideStandIn, MAX_PATH);
    shareStandIn = wideStandIn;

    const int32_t id = api.dllstartup(host, 0);
    // The pattern "\\server\share\*" makes a live folder whose entries come from listing the
    // share.
    loadMenuText(api, id, "<LiveShare=\\\\server\\share\\*>\r\n</LiveShare>\r\n", ini);
    calls.clear();
    // Several openings: the budget's leftovers would be looked at in later ones.
    for (int round = 0; round < 4; ++round) {
        shown = Shown();
        SetCursorPos(300, 200);
        UINT_PTR looker = SetTimer(nullptr, 0, 20, menuTimer);
        UINT_PTR watchdog = SetTimer(nullptr, 0, 5000, endMenuAfterWaiting);
        api.action(id);
        KillTimer(nullptr, looker);
        KillTimer(nullptr, watchdog);
        pumpMessages(100);
    }
    // Cleared so later FindFirstFileW calls list what they name.
    shareStandIn.clear();

    for (const Call& c : calls) {
        SCOPED_TRACE(c.function + "(" + c.path + ")");
        const bool driveQuestion = c.function == "GetDriveTypeA" && c.path.size() == 3 && c.path[1] == ':';
        EXPECT_FALSE(isRemote(c.path) && !driveQuestion) << "a remote path was handed over";
        EXPECT_FALSE(c.path.find("lvk-share-stand-in") != std::string::npos) << "the stand-in leaked into a lookup";
    }
    std::string captions;
    for (const auto& entry : shown.submenu) captions += "[" + entry.first + "]";
    SCOPED_TRACE(captions);
    // The open-folder entry, a separator, the subfolder, then the files.
    ASSERT_EQ(shown.submenu.size(), 7u);
    EXPECT_NE(shown.submenu[0].second, nullptr) << "the share's open-folder entry";
    for (size_t k = 2; k < shown.submenu.size(); ++k) {
        SCOPED_TRACE(shown.submenu[k].first);
        EXPECT_NE(shown.submenu[k].second, nullptr) << "a live entry on the share shows its type's icon";
    }

    api.dllshutdown(0);
    api.unload();
    // A listing thread holds the library until it ends: the next test must load it afresh, with its imports
    // not yet rerouted.
    for (int wait = 0; wait < 100 && GetModuleHandleA("Lauvik.dll"); ++wait) Sleep(50);
    EXPECT_EQ(GetModuleHandleA("Lauvik.dll"), nullptr) << "the library stayed loaded";
    DestroyWindow(host);
    DeleteFileA(ini.c_str());
    for (const char* name : {"a.txt", "tool.exe", "x.lnk", "y.url"}) DeleteFileA((standIn + "\\" + name).c_str());
    RemoveDirectoryA((standIn + "\\sub").c_str());
    RemoveDirectoryA(standIn.c_str());
    CoUninitialize();
}

} // namespace

namespace {

// Does nothing until a menu window exists, then closes the menu on the first tick that sees it.
VOID CALLBACK endMenuNow(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!shownMenuWindow()) return;
    KillTimer(nullptr, timer);
    EndMenu();
}

// The distinct files of a folder whose attributes the DLL asked for.
size_t filesLookedAt(const std::string& folder) {
    // Counts distinct paths, since the same file may be asked for more than once; calls is never
    // cleared between openings, so the caller subtracts the earlier count.
    std::vector<std::string> seen;
    for (const Call& c : calls) {
        if (c.function != "GetFileAttributesA" || c.path.compare(0, folder.size(), folder) != 0) continue;
        bool known = false;
        for (const std::string& s : seen) known = known || s == c.path;
        if (!known) seen.push_back(c.path);
    }
    return seen.size();
}

// Icons go on loading in slices while the menu stays up: more files are looked at while the user looks at the
// menu than an opening that is closed at once looks at.
TEST(IconsWhileShown, LookupsGoOnWhileTheMenuIsUp) {
    LauvikApi api;
    ASSERT_TRUE(api.load());
    ASSERT_GE(rerouteImports(api.module), 4);
    HWND host = createTestHost("LauvikIconsWhileShownHost");
    const std::string ini = tempFile("lauvik_icons_while_shown.ini");
    const std::string folder = tempFile("lvk-while-shown");
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string menu;
    // 400 programs named p1000.exe to p1399.exe, so every name has the same length, each its own
    // menu entry.
    for (int p = 0; p < 400; ++p) {
        const std::string path = folder + "\\p" + std::to_string(1000 + p) + ".exe";
        CloseHandle(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        menu += "P" + std::to_string(p) + "=" + path + "\r\n";
    }
    const int32_t id = api.dllstartup(host, 0);
    loadMenuText(api, id, menu, ini);
    calls.clear();

    SetCursorPos(300, 200);
    auto show = [&](UINT upMs) {
        // With upMs zero the menu is closed by endMenuNow, checked every 10 ms; otherwise
        // endMenuAfterWaiting runs at upMs.
        UINT_PTR ender = upMs ? SetTimer(nullptr, 0, upMs, endMenuAfterWaiting) : SetTimer(nullptr, 0, 10, endMenuNow);
        UINT_PTR watchdog = SetTimer(nullptr, 0, 5000, endMenuAfterWaiting);
        api.action(id);
        KillTimer(nullptr, ender);
        KillTimer(nullptr, watchdog);
        pumpMessages();
    };
    show(0);
    // Files looked at in an opening closed at once.
    const size_t atOnce = filesLookedAt(folder);
    show(1500);
    // New files seen only in the second opening. Example: 30 after the first and 150 after the
    // second gives whileUp 120, which passes both checks.
    const size_t whileUp = filesLookedAt(folder) - atOnce;
    EXPECT_GT(whileUp, atOnce) << "looked at " << atOnce << " files in an opening closed at once, " << whileUp
                               << " more in 1.5 s with the menu up";
    // A floor of 40, so a small count in the first opening cannot let a near-empty second one
    // pass.
    EXPECT_GE(whileUp, 40u);

    api.dllshutdown(0);
    api.unload();
    DestroyWindow(host);
    DeleteFileA(ini.c_str());
    // The same 400 names as created above are deleted before the folder, which must be empty to be
    // removed.
    for (int p = 0; p < 400; ++p) DeleteFileA((folder + "\\p" + std::to_string(1000 + p) + ".exe").c_str());
    RemoveDirectoryA(folder.c_str());
}

} // namespace
