// The options dialog's context help as HTML Help receives it: a recording stand-in for hhctrl.ocx takes the place
// of the system's for the test (a DLL override prefers it to Wine's own) and writes each HtmlHelpA call with its
// HH_POPUP fields. A second copy planted beside the test program, the host's folder, must never be loaded.
#include "options_driver.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace options_driver;

namespace {

std::string recordPath() {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "lauvik_hhctrl_record.txt";
}

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string programFolder() {
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    const std::string path(program);
    return path.substr(0, path.find_last_of('\\'));
}

std::string systemFolder() {
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, MAX_PATH);
    return folder;
}

LRESULT sendHelp(HWND dialog, int id) {
    HELPINFO info = {};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = id;
    info.hItemHandle = GetDlgItem(dialog, id);
    info.MousePos = POINT{5, 5}; // not where the popup goes: that follows the pointer
    return SendMessageA(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

// The recording stand-in as the system folder's hhctrl.ocx for one test; Wine's own is put back afterwards,
// also after a run that died half-way (its copy is still set aside then). The other Wine tests that need
// Wine's own do not run at the same time (a ctest resource lock).
class SystemHtmlHelpStandIn {
public:
    SystemHtmlHelpStandIn()
        : installed_(systemFolder() + "\\hhctrl.ocx"), setAside_(installed_ + ".lauvik-original") {}
    bool install() {
        if (GetFileAttributesA(setAside_.c_str()) == INVALID_FILE_ATTRIBUTES &&
            !MoveFileA(installed_.c_str(), setAside_.c_str()))
            return false;
        const std::string standIn = programFolder() + "\\..\\hhctrl-standin\\hhctrl.ocx";
        return CopyFileA(standIn.c_str(), installed_.c_str(), FALSE) != 0;
    }
    void restore() {
        // Loaded by the library and kept until the process ends: let go of it so its file can be replaced.
        while (HMODULE loaded = GetModuleHandleA("hhctrl.ocx"))
            if (!FreeLibrary(loaded)) break;
        if (GetFileAttributesA(setAside_.c_str()) != INVALID_FILE_ATTRIBUTES) {
            EXPECT_TRUE(MoveFileExA(setAside_.c_str(), installed_.c_str(), MOVEFILE_REPLACE_EXISTING))
                << "Wine's hhctrl.ocx not put back: " << GetLastError();
        }
    }
    const std::string& path() const { return installed_; }

private:
    std::string installed_, setAside_;
};

class OptionsHelp : public OptionsFixture {
protected:
    SystemHtmlHelpStandIn standIn;
    void SetUp() override {
        ASSERT_TRUE(standIn.install()) << "cannot put the stand-in at " << standIn.path();
        const std::string planted = programFolder() + "\\hhctrl.ocx";
        ASSERT_NE(GetFileAttributesA(planted.c_str()), INVALID_FILE_ATTRIBUTES) << "no planted copy at " << planted;
        dllPath = programFolder() + "\\..\\Lauvik.dll";
        OptionsFixture::SetUp();
        DeleteFileA(recordPath().c_str());
        SetEnvironmentVariableA("LAUVIK_HHCTRL_RECORD", recordPath().c_str());
    }
    void TearDown() override {
        SetEnvironmentVariableA("LAUVIK_HHCTRL_RECORD", nullptr);
        DeleteFileA(recordPath().c_str());
        OptionsFixture::TearDown();
        standIn.restore();
    }

    // The file the library loaded as hhctrl.ocx, or "" when none is loaded.
    static std::string loadedHtmlHelp() {
        char loaded[MAX_PATH] = {};
        if (HMODULE module = GetModuleHandleA("hhctrl.ocx")) GetModuleFileNameA(module, loaded, MAX_PATH);
        return loaded;
    }
};

TEST_F(OptionsHelp, OkCancelAndOtherControlsHandTheSystemsHtmlHelpTheirTexts) {
    POINT cursor = {};
    HWND under = nullptr;
    LONG_PTR underModule = 0;
    bool ownPopup = false;
    std::string loaded;
    std::vector<Step> steps = {
        [&](HWND dialog) {
            if (!dialog || !IsWindowVisible(dialog)) return false;
            RECT r;
            GetWindowRect(GetDlgItem(dialog, 1009), &r);
            SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            GetCursorPos(&cursor);
            under = WindowFromPoint(cursor);
            underModule = GetWindowLongPtrA(under, GWLP_HINSTANCE);
            for (int id : {1007, 1006, 1005}) EXPECT_EQ(sendHelp(dialog, id), 1) << id;
            ownPopup = FindWindowA("LauvikHelpPopup", nullptr) != nullptr;
            loaded = loadedHtmlHelp();
            return true;
        },
        press(1006),
    };
    EXPECT_EQ(configure(api, 1, steps), 0);
    EXPECT_EQ(lstrcmpiA(loaded.c_str(), standIn.path().c_str()), 0)
        << "HTML Help loaded from " << loaded << ", not from the system folder";
    EXPECT_FALSE(ownPopup) << "HTML Help showed the popup: no popup of our own";

    char hinst[32], caller[32];
    std::snprintf(caller, sizeof caller, "%lu", (unsigned long)(ULONG_PTR)under);
    std::snprintf(hinst, sizeof hinst, "%lu", (unsigned long)underModule);
    auto expected = [&](const char* text) {
        std::ostringstream line;
        line << "command=14 caller=" << caller << " file=(null) cbStruct=52 hinst=" << hinst
             << " idString=0 pszText=[" << text << "] pt=" << cursor.x + 25 << "," << cursor.y + 25
             << " clrForeground=00000000 clrBackground=00e0ffff rcMargins=-1,-1,-1,-1 pszFont=(null)";
        return line.str();
    };
    const std::vector<std::string> lines = readLines(recordPath());
    ASSERT_EQ(lines.size(), 3u) << "the stand-in hhctrl.ocx was not called (is the DLL override set?)";
    EXPECT_EQ(lines[0], expected("Save the settings and exit."));
    EXPECT_EQ(lines[1], expected("Discard any changes and exit."));
    EXPECT_EQ(lines[2], expected("")) << "the empty text still goes to HTML Help";
}

} // namespace

namespace {

TEST_F(OptionsHelp, UnloadingTheLibraryClosesHtmlHelpsPopupsAndFreesIt) {
    std::vector<Step> steps = {
        [&](HWND dialog) {
            if (!dialog || !IsWindowVisible(dialog)) return false;
            EXPECT_EQ(sendHelp(dialog, 1007), 1);
            return true;
        },
        press(1006),
    };
    configure(api, 1, steps);
    ASSERT_NE(GetModuleHandleA("hhctrl.ocx"), nullptr) << "help did not load HTML Help";
    api.unload();
    EXPECT_EQ(GetModuleHandleA("hhctrl.ocx"), nullptr) << "HTML Help stayed loaded after the library went";
    const std::vector<std::string> lines = readLines(recordPath());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("command=18 ", 0), 0u) << "HH_CLOSE_ALL before the library lets go: " << lines[1];
}

TEST_F(OptionsHelp, UnloadingTheLibraryEndsItsOwnHelpPopupAndForgetsItsClass) {
    // Where HTML Help shows nothing, the library shows a popup of its own; unloading ends it and its class.
    SetEnvironmentVariableA("LAUVIK_HHCTRL_RECORD", nullptr); // the stand-in then returns no window
    bool ownPopup = false;
    std::vector<Step> steps = {
        [&](HWND dialog) {
            if (!dialog || !IsWindowVisible(dialog)) return false;
            sendHelp(dialog, 1007);
            ownPopup = FindWindowA("LauvikHelpPopup", nullptr) != nullptr;
            return true;
        },
        press(1006),
    };
    HINSTANCE module = api.module;
    configure(api, 1, steps);
    ASSERT_TRUE(ownPopup);
    WNDCLASSA info;
    ASSERT_TRUE(GetClassInfoA(module, "LauvikHelpPopup", &info));
    api.unload();
    EXPECT_EQ(FindWindowA("LauvikHelpPopup", nullptr), nullptr);
    EXPECT_FALSE(GetClassInfoA(module, "LauvikHelpPopup", &info)) << "the help popup's class outlived the library";
}

} // namespace
