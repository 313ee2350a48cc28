// The options dialog's context help as HTML Help receives it: a recording stand-in for hhctrl.ocx, chosen by a
// DLL override, writes each HtmlHelpA call with its HH_POPUP fields; WM_HELP on OK, Cancel and another control.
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

LRESULT sendHelp(HWND dialog, int id) {
    HELPINFO info = {};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = id;
    info.hItemHandle = GetDlgItem(dialog, id);
    info.MousePos = POINT{5, 5}; // not where the popup goes: that follows the pointer
    return SendMessageA(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

class OptionsHelp : public OptionsFixture {
protected:
    void SetUp() override {
        // The stand-in's folder, searched before the system's (with the override, Wine's own is not taken).
        char program[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, program, MAX_PATH);
        std::string folder(program);
        folder = folder.substr(0, folder.find_last_of('\\')) + "\\hhctrl-standin";
        ASSERT_TRUE(SetDllDirectoryA(folder.c_str()));
        OptionsFixture::SetUp();
        DeleteFileA(recordPath().c_str());
        SetEnvironmentVariableA("LAUVIK_HHCTRL_RECORD", recordPath().c_str());
    }
    void TearDown() override {
        SetEnvironmentVariableA("LAUVIK_HHCTRL_RECORD", nullptr);
        DeleteFileA(recordPath().c_str());
        OptionsFixture::TearDown();
        SetDllDirectoryA(nullptr);
    }
};

TEST_F(OptionsHelp, OkCancelAndOtherControlsHandHtmlHelpTheirTexts) {
    POINT cursor = {};
    HWND under = nullptr;
    LONG_PTR underModule = 0;
    bool ownPopup = false;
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
            return true;
        },
        press(1006),
    };
    EXPECT_EQ(configure(api, 1, steps), 0);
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
