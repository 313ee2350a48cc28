// The options dialog through the real Lauvik.dll under Wine and Xvfb: layout, what OK, Cancel, Escape and the
// close box store, re-entry, anchoring on resize, minimum size, remembered position, WM_QUIT, the folder
// picker and our own help popup (Wine's HTML Help shows no text popups).
#include "options_driver.h"

#include <commctrl.h>
#include <shlobj.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace options_driver;

namespace {

// One expected child of the dialog; the rows are checked in the order the dialog's children come.
struct ControlRow {
    int id;
    const char* className;
    LONG style; // as created, before the dialog is shown
    LONG exStyle;
    const char* text;
    int fontPoints; // 0: no font of its own
    // Position and size in dialog units, compared with what controlUnits reports; a zero width
    // leaves that control's position unchecked.
    UnitRect rect;
};

// In creation order, which is the order of the dialog's children.
const ControlRow controlRows[] = {
    {1005, "Edit", 0x50030080, WS_EX_CLIENTEDGE, "", 9, {16, 9, 221, 13}},
    {1003, "Button", 0x50030F00, 0, "...", 8, {241, 10, 16, 13}},
    {1001, "Button", 0x50030D03, 0, "Limit to these file types:", 8, {19, 25, 91, 10}},
    {1002, "Edit", 0x50030080 | WS_DISABLED, WS_EX_CLIENTEDGE, "exe|txt|jpg", 9, {110, 24, 72, 13}},
    {1010, "Static", 0x50000000, 0, "Open Folder\" text:", 8, {45, 40, 65, 10}},
    {1011, "Edit", 0x50030080, WS_EX_CLIENTEDGE, "Open Folder", 9, {110, 39, 72, 13}},
    {1004, "Button", 0x50030F00, 0, "Generate", 10, {269, 17, 50, 25}},
    {1008, "Edit", 0x50331884, WS_EX_CLIENTEDGE, nullptr, 9, {10, 56, 320, 54}}, // the sample, on its own
    {1009, "Edit", 0x50331084, WS_EX_CLIENTEDGE, "", 9, {10, 116, 320, 180}},
    {1007, "Button", 0x50034F01, 0, "&OK", 10, {106, 304, 56, 16}},
    {1006, "Button", 0x50014F00, 0, "C&ancel", 10, {170, 304, 56, 16}},
    {1012, "ScrollBar", 0x56020014, 0, "", 0, {0, 0, 0, 0}}, // the grip: checked on its own
};

// The fonts' character heights by the screen's LOGPIXELSY.
struct FontHeights {
    // The screen's LOGPIXELSY the row applies to; the three heights belong to 8, 9 and 10 points.
    int pixelsPerInch;
    int at8, at9, at10;
};
// Each height matches points times pixels per inch over 72, truncated and negated: 8 points at 96
// gives 10.67, so -10, and 10 points at 120 gives 16.67, so -16.
const FontHeights fontHeightRows[] = {{96, -10, -12, -13}, {120, -13, -15, -16}};

// Reads the screen's DPI on every call; a size other than 8 or 9 points takes the 10-point height,
// and an unknown DPI records a failure and returns 0.
int expectedFontHeight(int points) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    for (const FontHeights& row : fontHeightRows)
        if (row.pixelsPerInch == dpi) return points == 8 ? row.at8 : points == 9 ? row.at9 : row.at10;
    ADD_FAILURE() << "no font heights known for LOGPIXELSY " << dpi;
    return 0;
}

// The 41 sample lines as a fixture copied beside the test program, CR LF as they are shown.
std::string sampleFixture() {
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string path(program);
    // The fixture is looked for next to the running program, taking its path up to the last
    // backslash.
    path = path.substr(0, path.find_last_of('\\') + 1) + "sample_menu.txt";
    // Binary mode keeps the CR LF pairs; a missing file yields an empty string, which checkLayout
    // reports.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void checkLayout(HWND dialog, HWND host) {
    EXPECT_EQ(textOf(dialog), "Lauvik Options");
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), 0x94CC28D4u);
    const DWORD exStyle = GetWindowLongA(dialog, GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_EQ(exStyle & 0x00010108u, 0x00010108u) << std::hex << exStyle;
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), host);
    // The template's size is the client area's: 340 x 325 dialog units.
    RECT templateSize = {0, 0, 340, 325}, clientSize = {};
    // MapDialogRect converts the template's units with this dialog's own font, so the comparison
    // holds at whatever DPI the screen has.
    MapDialogRect(dialog, &templateSize);
    GetClientRect(dialog, &clientSize);
    EXPECT_EQ(clientSize.right, templateSize.right);
    EXPECT_EQ(clientSize.bottom, templateSize.bottom);
    // The low word of DM_GETDEFID's result is the default button's id; 1007 is OK.
    EXPECT_EQ(LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0)), 1007);

    // Children come in creation order, so walking them next to the table checks that order.
    HWND child = GetWindow(dialog, GW_CHILD);
    for (const ControlRow& row : controlRows) {
        SCOPED_TRACE("control " + std::to_string(row.id));
        ASSERT_NE(child, nullptr) << "fewer children than controls";
        EXPECT_EQ(GetDlgCtrlID(child), row.id) << "creation order";
        // Each control is also fetched by its id, so the checks that follow look at the right
        // control even when the order is off.
        HWND control = GetDlgItem(dialog, row.id);
        char name[32] = {};
        GetClassNameA(control, name, sizeof name);
        EXPECT_EQ(lstrcmpiA(name, row.className), 0) << name;
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)), static_cast<DWORD>(row.style))
            << std::hex << GetWindowLongA(control, GWL_STYLE);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_EXSTYLE)), static_cast<DWORD>(row.exStyle))
            << std::hex << GetWindowLongA(control, GWL_EXSTYLE);
        if (row.text) {
            EXPECT_EQ(textOf(control), row.text);
        }
        // WM_GETFONT gives null for a control that draws with the system font, which is what a
        // zero fontPoints row expects.
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
        if (row.fontPoints == 0) {
            EXPECT_EQ(font, nullptr);
        } else {
            LOGFONTA logFont = {};
            ASSERT_TRUE(GetObjectA(font, sizeof logFont, &logFont));
            EXPECT_EQ(logFont.lfHeight, expectedFontHeight(row.fontPoints));
            EXPECT_STREQ(logFont.lfFaceName, "Arial");
            EXPECT_EQ(logFont.lfWeight, FW_NORMAL);
        }
        if (row.rect.w) {
            EXPECT_EQ(controlUnits(dialog, row.id), row.rect);
        }
        child = GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_EQ(child, nullptr) << "more children than controls";

    // The grip sits in the client area's lower right corner.
    RECT client, grip;
    GetClientRect(dialog, &client);
    GetWindowRect(GetDlgItem(dialog, 1012), &grip);
    // A RECT is two POINTs, so this maps both screen corners into the dialog's client coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&grip), 2);
    EXPECT_EQ(grip.right, client.right);
    EXPECT_EQ(grip.bottom, client.bottom);
    // The grip starts to the right of the client's left edge, so it is not stretched across the
    // dialog.
    EXPECT_GT(grip.left, 0);

    const std::string fixture = sampleFixture();
    EXPECT_FALSE(fixture.empty()) << "sample_menu.txt missing beside the test program";
    EXPECT_EQ(itemText(dialog, 1008), fixture);
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 1008), EM_GETLIMITTEXT, 0, 0), 5000000);
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 1009), EM_GETLIMITTEXT, 0, 0), 5000000);
    // Being unchecked at opening fits the file-types box being created disabled.
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 1001), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

class OptionsDialog : public OptionsFixture {};

// The first step waits until the dialog is visible, checks the layout and notes the dialog's
// rectangle and the work area of the host's monitor; the centres must then agree within 2 pixels
// each way.
TEST_F(OptionsDialog, OpensWithTheLayoutAndFirstOpeningIsCentred) {
    RECT dialogRect = {}, work = {};
    std::vector<Step> steps = {
        [&](HWND dialog) {
            if (!dialog || !IsWindowVisible(dialog)) return false;
            checkLayout(dialog, host);
            GetWindowRect(dialog, &dialogRect);
            MONITORINFO monitor = {};
            monitor.cbSize = sizeof monitor;
            GetMonitorInfoA(MonitorFromWindow(host, MONITOR_DEFAULTTONEAREST), &monitor);
            work = monitor.rcWork;
            return true;
        },
        [&](HWND dialog) { // the check box enables the file-types box, which keeps its text
            click(dialog, 1001);
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1002)));
            setItemText(dialog, 1002, "doc");
            click(dialog, 1001);
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1002)));
            EXPECT_EQ(itemText(dialog, 1002), "doc");
            return true;
        },
        press(1006),
    };
    // configure returns 0 in each test here, whichever way the dialog is closed.
    EXPECT_EQ(configure(api, 1, steps), 0);
    EXPECT_NEAR((dialogRect.left + dialogRect.right) / 2, (work.left + work.right) / 2, 2);
    EXPECT_NEAR((dialogRect.top + dialogRect.bottom) / 2, (work.top + work.bottom) / 2, 2);
}

// The alphabet twice and ten digits make 62 characters, which the assertion confirms before 60 are
// taken; OK must keep only the first 47.
TEST_F(OptionsDialog, OkStoresTheBoxesAndTheCaptionCutTo47) {
    const std::string caption60 = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789" + std::string();
    ASSERT_EQ(caption60.size(), 62u);
    const std::string caption = caption60.substr(0, 60);
    std::vector<Step> edit = {
        [&](HWND dialog) {
            if (!dialog) return false;
            // One entry carries both forms of line break, "%b" and CR LF; after OK and reopening,
            // both read back as CR LF.
            setItemText(dialog, 1009, "First=a.exe%bSecond=b.exe\r\nThird=c.exe");
            setItemText(dialog, 1011, caption);
            return true;
        },
        press(1007),
    };
    EXPECT_EQ(configure(api, 1, edit), 0);

    std::string menu, shown;
    // The second opening only reads the boxes and cancels, so it changes nothing.
    EXPECT_EQ(configure(api, 1, {readBoxes(menu, shown), press(1006)}), 0);
    EXPECT_EQ(menu, "First=a.exe\r\nSecond=b.exe\r\nThird=c.exe") << "\"%b\" opens as a line break";
    EXPECT_EQ(shown, caption.substr(0, 47));

    std::string other, otherCaption;
    // Storage is kept per instance id: instance 2 still has an empty menu and the default caption.
    EXPECT_EQ(configure(api, 2, {readBoxes(other, otherCaption), press(1006)}), 0);
    EXPECT_EQ(other, "") << "instance 2 untouched";
    EXPECT_EQ(otherCaption, "Open Folder");
}

std::string iniPath() {
    char folder[MAX_PATH] = {};
    // GetTempPathA returns the folder with a trailing backslash, so the file name is appended as
    // it is.
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "lauvik_options_test.ini";
}

std::string iniValue(const char* section, const char* key) {
    char value[256] = {};
    // The "(none)" default tells a missing key apart from one stored empty; values up to 255
    // characters fit.
    GetPrivateProfileStringA(section, key, "(none)", value, sizeof value, iniPath().c_str());
    return value;
}

// Through the host's INI file: loaded settings open with "%b" as line breaks, an empty caption becomes
// "Open Folder" even when cancelled, and OK's 60-character caption is saved as its first 47.
TEST_F(OptionsDialog, SettingsFromTheIniFileAndBack) {
    const std::string ini = iniPath();
    // Deleted first so that keys left by an earlier run cannot be read back.
    DeleteFileA(ini.c_str());
    ASSERT_TRUE(WritePrivateProfileStringA("Meter", "LauvikText1", "A=a.exe%bB=b.exe", ini.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Meter", "LauvikOpenFolderText", "", ini.c_str()));
    // Settings are read from section "Meter"; the saves below go to other sections, so what is
    // read back there is only what the library wrote.
    EXPECT_EQ(api.input_load_settings(1, ini.c_str(), "Meter"), 0);

    std::string menu, caption;
    EXPECT_EQ(configure(api, 1, {readBoxes(menu, caption), press(1006)}), 0);
    EXPECT_EQ(menu, "A=a.exe\r\nB=b.exe");
    EXPECT_EQ(caption, "Open Folder");
    // Saved right after a cancelled opening, into a section of its own.
    EXPECT_EQ(api.input_save_settings(1, ini.c_str(), "Cancelled"), 0);
    EXPECT_EQ(iniValue("Cancelled", "LauvikOpenFolderText"), "Open Folder") << "kept although cancelled";

    const std::string caption60(60, 'c');
    std::vector<Step> steps = {
        [&](HWND dialog) {
            if (!dialog) return false;
            setItemText(dialog, 1011, caption60);
            return true;
        },
        press(1007),
    };
    EXPECT_EQ(configure(api, 1, steps), 0);
    EXPECT_EQ(api.input_save_settings(1, ini.c_str(), "Saved"), 0);
    EXPECT_EQ(iniValue("Saved", "LauvikOpenFolderText"), std::string(47, 'c'));
    // The menu text is written back in its "%b" form, as it was loaded.
    EXPECT_EQ(iniValue("Saved", "LauvikText1"), "A=a.exe%bB=b.exe");
    DeleteFileA(ini.c_str());
}

TEST_F(OptionsDialog, EnterInASingleLineBoxPressesOk) {
    std::vector<Step> steps = {
        [&](HWND dialog) {
            if (!dialog) return false;
            setItemText(dialog, 1009, "Saved=by.enter");
            SetFocus(GetDlgItem(dialog, 1005));
            // The key messages are posted to the focused folder box, so the dialog's own loop
            // handles Enter there; the lParam values carry repeat count and scan code, and on
            // key-up the transition bits.
            PostMessageA(GetDlgItem(dialog, 1005), WM_KEYDOWN, VK_RETURN, 0x001C0001);
            PostMessageA(GetDlgItem(dialog, 1005), WM_KEYUP, VK_RETURN, 0xC01C0001);
            return true;
        },
    };
    // No press step follows: Enter alone has to close the dialog with OK, which the next opening
    // confirms by reading the stored menu.
    EXPECT_EQ(configure(api, 1, steps), 0);
    std::string menu, caption;
    EXPECT_EQ(configure(api, 1, {readBoxes(menu, caption), press(1006)}), 0);
    EXPECT_EQ(menu, "Saved=by.enter");
}

TEST_F(OptionsDialog, CancelEscapeAndCloseBoxStoreNothing) {
    // One way of closing without OK, paired with the step that performs it.
    struct Way {
        const char* name;
        Step end;
    };
    const std::vector<Way> ways = {
        {"Cancel button", press(1006)},
        {"Escape", [](HWND dialog) {
             SetFocus(GetDlgItem(dialog, 1005));
             PostMessageA(GetDlgItem(dialog, 1005), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
             PostMessageA(GetDlgItem(dialog, 1005), WM_KEYUP, VK_ESCAPE, 0xC0010001);
             return true;
         }},
        {"close box", [](HWND dialog) {
             // The same system command the close box sends.
             PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
             return true;
         }},
    };
    // Something stored first, to be kept.
    EXPECT_EQ(configure(api, 1,
                        {[](HWND dialog) {
                             if (!dialog) return false;
                             setItemText(dialog, 1009, "Kept=kept.exe");
                             setItemText(dialog, 1011, "Kept caption");
                             return true;
                         },
                         press(1007)}),
              0);
    // No way stores anything, so each one starts from the state the OK above left.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        std::vector<Step> steps = {
            [](HWND dialog) {
                if (!dialog) return false;
                setItemText(dialog, 1009, "Lost=lost.exe");
                setItemText(dialog, 1011, "Lost caption");
                return true;
            },
            way.end,
        };
        EXPECT_EQ(configure(api, 1, steps), 0);
        std::string menu, caption;
        EXPECT_EQ(configure(api, 1, {readBoxes(menu, caption), press(1006)}), 0);
        EXPECT_EQ(menu, "Kept=kept.exe");
        EXPECT_EQ(caption, "Kept caption");
    }
}

// While dialog 1 is open, a step asks for instance 2's dialog; that call must return 0 within a
// second and leave the open dialog as it is, and the later OK must store into instance 1 only.
TEST_F(OptionsDialog, NestedConfigureReturnsAtOnceAndOkStillStoresIntoTheFirst) {
    HWND opened = nullptr;
    std::vector<Step> steps = {
        [&](HWND dialog) {
            if (!dialog) return false;
            opened = dialog;
            setItemText(dialog, 1009, "One=one.exe");
            DWORD start = GetTickCount();
            EXPECT_EQ(api.input_configure(2, 0), 0);
            // The tick difference is unsigned, so it stays right across a wraparound of the tick
            // count.
            EXPECT_LT(GetTickCount() - start, 1000u);
            EXPECT_EQ(findOptionsDialog(), dialog) << "the open dialog is left as it is";
            EXPECT_EQ(itemText(dialog, 1009), "One=one.exe");
            return true;
        },
        press(1007),
    };
    EXPECT_EQ(configure(api, 1, steps), 0);
    std::string menu1, menu2, caption;
    EXPECT_EQ(configure(api, 1, {readBoxes(menu1, caption), press(1006)}), 0);
    EXPECT_EQ(configure(api, 2, {readBoxes(menu2, caption), press(1006)}), 0);
    EXPECT_EQ(menu1, "One=one.exe");
    EXPECT_EQ(menu2, "");
}

// The pixel size whose dialog-unit size is the given one (the nearest pixel count that converts to it).
int pixelsFor(int units, int per) {
    // per is taken as pixels per dialog unit times 1024 for a first guess; the loops then step up
    // until the count converts to at least units, and down while one pixel fewer still does,
    // ending on the smallest pixel count that reaches units.
    int pixels = units * per / 1024;
    while (toUnits(pixels, per) < units) ++pixels;
    while (toUnits(pixels - 1, per) >= units) --pixels;
    return pixels;
}

TEST_F(OptionsDialog, ResizeMovesAndStretchesAndStopsAtTheOpeningSize) {
    POINT base = {};
    RECT opening = {};
    const int grown[][2] = {{40, 20}};
    std::vector<Step> steps = {
        [&](HWND dialog) {
            if (!dialog || !IsWindowVisible(dialog)) return false;
            base = dialogSizeUnits(dialog);
            GetWindowRect(dialog, &opening);
            UnitRect grip = controlUnits(dialog, 1012);
            POINT p = per1024(dialog);
            // Each side's unit size is turned into pixels with the dialog's own scale, so the
            // growth in units comes out exact, as the next checks require.
            SetWindowPos(dialog, nullptr, 0, 0, pixelsFor(base.x + grown[0][0], p.x),
                         pixelsFor(base.y + grown[0][1], p.y), SWP_NOMOVE | SWP_NOZORDER);
            POINT now = dialogSizeUnits(dialog);
            EXPECT_EQ(now.x - base.x, 40);
            EXPECT_EQ(now.y - base.y, 20);
            struct Expect {
                int id;
                UnitRect rect;
            };
            // Controls anchored right move 40 units (the browse button from 241 to 281), stretched
            // ones widen by 40 (the folder box from 221 to 261), the bottom box also grows 20 in
            // height (180 to 200), OK and Cancel move 40 across and 20 down (304 to 324), and the
            // label and the check box stay put.
            const Expect expected[] = {
                {1005, {16, 9, 261, 13}},   {1003, {281, 10, 16, 13}},   {1001, {19, 25, 91, 10}},
                {1002, {110, 24, 112, 13}}, {1010, {45, 40, 65, 10}},    {1011, {110, 39, 112, 13}},
                {1004, {309, 17, 50, 25}},  {1008, {10, 56, 360, 54}},   {1009, {10, 116, 360, 200}},
                {1007, {146, 324, 56, 16}}, {1006, {210, 324, 56, 16}},
                {1012, {grip.x + 40, grip.y + 20, grip.w, grip.h}},
            };
            for (const Expect& e : expected) EXPECT_EQ(controlUnits(dialog, e.id), e.rect) << "control " << e.id;
            return true;
        },
        [&](HWND dialog) { // dragged inward: no smaller than at the first opening
            MINMAXINFO info = {};
            // Sent directly, WM_GETMINMAXINFO reports the minimum tracking size, which must match
            // the window size at opening within a pixel.
            SendMessageA(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
            EXPECT_NEAR(info.ptMinTrackSize.x, opening.right - opening.left, 1);
            EXPECT_NEAR(info.ptMinTrackSize.y, opening.bottom - opening.top, 1);
            // 200 by 150 pixels is asked for; the window must end up at the minimum instead.
            SetWindowPos(dialog, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
            RECT r;
            GetWindowRect(dialog, &r);
            EXPECT_EQ(r.right - r.left, info.ptMinTrackSize.x);
            EXPECT_EQ(r.bottom - r.top, info.ptMinTrackSize.y);
            return true;
        },
        press(1006),
    };
    EXPECT_EQ(configure(api, 1, steps), 0);

    // The next opening replays the recording at its opening size: every control where it was created.
    std::vector<Step> again = {
        [&](HWND dialog) {
            if (!dialog || !IsWindowVisible(dialog)) return false;
            // Only the width in units is compared with the first opening; the table's rectangles
            // show the controls back at their created places.
            EXPECT_EQ(dialogSizeUnits(dialog).x, base.x);
            for (const ControlRow& row : controlRows) {
                if (row.rect.w) {
                    EXPECT_EQ(controlUnits(dialog, row.id), row.rect) << "control " << row.id;
                }
            }
            MINMAXINFO info = {};
            SendMessageA(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
            // The minimum is still the first opening's size.
            EXPECT_NEAR(info.ptMinTrackSize.x, opening.right - opening.left, 1);
            return true;
        },
        press(1006),
    };
    EXPECT_EQ(configure(api, 1, again), 0);
}

// The screen position of the window's client area's top-left corner.
POINT clientOrigin(HWND window) {
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    return origin;
}

TEST_F(OptionsDialog, ReopensWhereItWasClosedRelativeToTheHost) {
    POINT placed = {}, centred = {};
    std::vector<Step> first = {
        [&](HWND dialog) {
            if (!dialog || !IsWindowVisible(dialog)) return false;
            RECT r;
            GetWindowRect(dialog, &r);
            centred = POINT{r.left, r.top};
            POINT origin = clientOrigin(host);
            // Only left and top are used: 60 by 40 dialog units in pixels, as an offset from the
            // host's client origin.
            RECT offset = {60, 40, 60, 40};
            MapDialogRect(dialog, &offset);
            SetWindowPos(dialog, nullptr, origin.x + offset.left, origin.y + offset.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER);
            placed = POINT{offset.left, offset.top};
            return true;
        },
        press(1006),
    };
    EXPECT_EQ(configure(api, 1, first), 0);

    // The host moves between openings, so only a position kept relative to its client area can
    // match.
    SetWindowPos(host, nullptr, 130, 110, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    POINT reopened = {};
    std::vector<Step> second = {
        [&](HWND dialog) {
            if (!dialog || !IsWindowVisible(dialog)) return false;
            RECT r;
            GetWindowRect(dialog, &r);
            POINT origin = clientOrigin(host);
            // The offset in pixels from the host's client origin, to compare with the one placed
            // in the first opening.
            reopened = POINT{r.left - origin.x, r.top - origin.y};
            // Left at the host's client edge: the next opening is centred again.
            SetWindowPos(dialog, nullptr, origin.x, origin.y + 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            return true;
        },
        press(1006),
    };
    EXPECT_EQ(configure(api, 1, second), 0);
    EXPECT_EQ(reopened.x, placed.x);
    EXPECT_EQ(reopened.y, placed.y);

    POINT third = {};
    std::vector<Step> last = {
        [&](HWND dialog) {
            if (!dialog || !IsWindowVisible(dialog)) return false;
            RECT r;
            GetWindowRect(dialog, &r);
            third = POINT{r.left, r.top};
            return true;
        },
        press(1006),
    };
    EXPECT_EQ(configure(api, 1, last), 0);
    // The third opening lands where the first was centred, although the host moved in between.
    EXPECT_EQ(third.x, centred.x);
    EXPECT_EQ(third.y, centred.y);
}

TEST_F(OptionsDialog, QuitTakenByTheDialogIsPostedAgain) {
    std::vector<Step> steps = {
        [](HWND dialog) {
            if (!dialog) return false;
            // Posted while the dialog's loop runs, so that loop is the one to take WM_QUIT; the
            // exit code 7 marks the message.
            PostQuitMessage(7);
            return true;
        },
        [](HWND) { return true; }, // a tick later: the dialog's loop has taken WM_QUIT
        press(1006),
    };
    EXPECT_EQ(configure(api, 1, steps), 0);
    MSG message = {};
    // PM_REMOVE takes it out of the queue, so it cannot end a message loop later in the test
    // program.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "WM_QUIT lost";
    EXPECT_EQ(message.wParam, 7u);
}

TEST_F(OptionsDialog, FocusComesBackWhenTheDialogIsActivatedAgain) {
    std::vector<Step> steps = {
        [](HWND dialog) {
            if (!dialog || !IsWindowVisible(dialog)) return false;
            HWND bottom = GetDlgItem(dialog, 1009);
            SetFocus(bottom);
            // With focus on the bottom box the dialog is deactivated, focus is moved to the folder
            // box, and reactivation has to bring focus back to the bottom box.
            SendMessageA(dialog, WM_NCACTIVATE, FALSE, 0);
            SetFocus(GetDlgItem(dialog, 1005));
            SendMessageA(dialog, WM_NCACTIVATE, TRUE, 0);
            EXPECT_EQ(GetFocus(), bottom);
            return true;
        },
        press(1006),
    };
    EXPECT_EQ(configure(api, 1, steps), 0);
}

HWND findBrowser(HWND dialog) {
    // Walks the top-level windows of the dialog class and returns the visible one owned by the
    // options dialog, which is the folder browser.
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w; w = FindWindowExA(nullptr, w, "#32770", nullptr))
        if (w != dialog && GetWindow(w, GW_OWNER) == dialog && IsWindowVisible(w)) return w;
    return nullptr;
}

BOOL CALLBACK findTitle(HWND window, LPARAM found) {
    // Sets the flag when any child shows the browser's title, and returns TRUE so the enumeration
    // goes on.
    if (textOf(window) == "Select a folder to use for the menu:") *reinterpret_cast<bool*>(found) = true;
    return TRUE;
}

TEST_F(OptionsDialog, CancelledFolderPickerEmptiesTheFolderBox) {
    bool titled = false;
    std::vector<Step> steps = {
        [](HWND dialog) {
            if (!dialog) return false;
            setItemText(dialog, 1005, "C:\\before");
            // Posted so this step returns before the modal browser starts its loop; a sent click
            // would not come back until the browser closed.
            PostMessageA(GetDlgItem(dialog, 1003), BM_CLICK, 0, 0);
            return true;
        },
        [&](HWND dialog) {
            HWND browser = findBrowser(dialog);
            if (!browser) return false;
            EnumChildWindows(browser, findTitle, reinterpret_cast<LPARAM>(&titled));
            // The browser is cancelled, and the folder box typed in beforehand must end up empty.
            PostMessageA(browser, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
        [](HWND dialog) {
            // Waits until the browser has closed before reading the box.
            if (findBrowser(dialog)) return false;
            EXPECT_EQ(itemText(dialog, 1005), "");
            return true;
        },
        press(1006),
    };
    EXPECT_EQ(configure(api, 1, steps), 0);
    EXPECT_TRUE(titled) << "the browser shows the title";
}

// ---- The folder browser as the library asks the shell for it ----

// What the library handed to SHBrowseForFolderA, noted by a recorder that its import is routed through.
struct BrowseRequest {
    // Counts the calls, so the test can tell that each row went through the recorder.
    int calls = 0;
    HWND owner = nullptr;
    bool rootNull = false, displayNameNull = false, callbackSet = false;
    std::string title, startFolder;
    UINT flags = 0;
    // -1 until a call records the value it was given.
    int image = -1;
};
// Global because recordingBrowse, reached through the import table, has no other place to write
// to.
BrowseRequest browseRequest;
using BrowseProc = LPITEMIDLIST(WINAPI*)(LPBROWSEINFOA);
BrowseProc systemBrowse = nullptr;

// Notes each field, with "(null)" for absent strings, then hands the same structure to the shell's
// function, so the browser works as usual.
LPITEMIDLIST WINAPI recordingBrowse(LPBROWSEINFOA info) {
    ++browseRequest.calls;
    browseRequest.owner = info->hwndOwner;
    browseRequest.rootNull = info->pidlRoot == nullptr;
    browseRequest.displayNameNull = info->pszDisplayName == nullptr;
    browseRequest.title = info->lpszTitle ? info->lpszTitle : "(null)";
    browseRequest.flags = info->ulFlags;
    browseRequest.callbackSet = info->lpfn != nullptr;
    // lParam is read as a narrow string, which the test compares with "C:\".
    browseRequest.startFolder = info->lParam ? reinterpret_cast<const char*>(info->lParam) : "(null)";
    browseRequest.image = info->iImage;
    return systemBrowse(info);
}

// Points every import slot of the module that holds `from` at `to`; the number of slots changed.
int routeImport(HMODULE module, void* from, void* to) {
    // The DOS header at the module's base leads to the NT headers, whose import directory lists
    // one descriptor per imported DLL, ending with a zero Name.
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    int changed = 0;
    // A module without an import directory has no slots to change.
    if (imports.VirtualAddress == 0) return 0;
    for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name != 0; ++entry) {
        // FirstThunk is the table the loader fills with resolved addresses, ending with a zero
        // slot; each slot that holds from is replaced.
        for (auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk); slot->u1.Function; ++slot) {
            if (reinterpret_cast<void*>(slot->u1.Function) != from) continue;
            DWORD old = 0;
            // The slot's page is made writable for the store and then given back its old
            // protection.
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &old);
            slot->u1.Function = reinterpret_cast<ULONG_PTR>(to);
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, old, &old);
            ++changed;
        }
    }
    return changed;
}

// The browser's controls as a user sees them: a visible edit field, and the buttons that can be pressed.
struct BrowserLook {
    bool editField = false;
    std::vector<int> buttons;
};

BOOL CALLBACK lookAtChild(HWND window, LPARAM look) {
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    auto* seen = reinterpret_cast<BrowserLook*>(look);
    // Invisible children are skipped, so a hidden edit field or button is not counted.
    if (!IsWindowVisible(window)) return TRUE;
    if (lstrcmpiA(name, "Edit") == 0) seen->editField = true;
    // Button ids are kept in enumeration order, which the test expects as OK then Cancel.
    if (lstrcmpiA(name, "Button") == 0) seen->buttons.push_back(GetDlgCtrlID(window));
    return TRUE;
}

// The item selected in the browser's folder tree.
HTREEITEM selectedItem(HWND browser) {
    HWND tree = FindWindowExA(browser, nullptr, WC_TREEVIEWA, nullptr);
    // Null when the browser has no tree or nothing selected yet, which the steps treat as not
    // ready.
    return tree ? TreeView_GetSelection(tree) : nullptr;
}

// Each row opens the browser with the browse button, selects (or leaves the start selection), presses OK
// and reads the folder box.
TEST_F(OptionsDialog, FolderPickerOpensOnCAndWritesTheChosenPath) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string parent = std::string(temp) + "lauvik-browse", chosen = parent + "\\chosen";
    CreateDirectoryA(parent.c_str(), nullptr);
    // A folder that already exists from an earlier run is accepted.
    ASSERT_TRUE(CreateDirectoryA(chosen.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);

    systemBrowse = reinterpret_cast<BrowseProc>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("shell32.dll"), "SHBrowseForFolderA")));
    ASSERT_NE(systemBrowse, nullptr);
    ASSERT_EQ(routeImport(api.module, reinterpret_cast<void*>(systemBrowse),
                          reinterpret_cast<void*>(recordingBrowse)), 1)
        << "the library imports SHBrowseForFolderA once";
    // Cleared after routing, so the counts below cover only this test's three openings.
    browseRequest = BrowseRequest{};

    struct PickerRow {
        const char* name;
        std::string selection; // a path to select; "" for the start selection
        bool noFileSystemPath;  // select "My Computer", which has none
        std::string expected;
    };
    const PickerRow rows[] = {
        {"the start selection", "", false, "C:\\"},
        {"a folder chosen", chosen, false, chosen},
        {"an item without a file-system path", "", true, ""},
    };
    for (const PickerRow& row : rows) {
        SCOPED_TRACE(row.name);
        BrowserLook look;
        bool okEnabled = false;
        HWND owner = nullptr;
        HTREEITEM startItem = nullptr;
        std::string folderBox;
        // Rows that select something must see the tree's selection move away from the start item
        // before OK.
        const bool moves = !row.selection.empty() || row.noFileSystemPath;
        auto select = [&row](HWND browser) {
            if (!row.selection.empty())
                SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(row.selection.c_str()));
            LPITEMIDLIST computer = nullptr;
            if (row.noFileSystemPath && SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer))) {
                SendMessageA(browser, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(computer));
                CoTaskMemFree(computer);
            }
        };
        std::vector<Step> steps = {
            [](HWND dialog) {
                if (!dialog) return false;
                setItemText(dialog, 1005, "C:\\before");
                PostMessageA(GetDlgItem(dialog, 1003), BM_CLICK, 0, 0);
                return true;
            },
            [&](HWND dialog) {
                HWND browser = findBrowser(dialog);
                // Waits until the browser shows a start selection and keeps that item, to tell
                // later whether the requested selection took effect.
                if (!browser || !(startItem = selectedItem(browser))) return false;
                owner = dialog;
                EnumChildWindows(browser, lookAtChild, reinterpret_cast<LPARAM>(&look));
                select(browser);
                return true;
            },
            [&](HWND dialog) {
                HWND browser = findBrowser(dialog);
                // Wine's tree now and then misses a selection asked for at once: asked again until it moves.
                if (moves && selectedItem(browser) == startItem) {
                    select(browser);
                    return false;
                }
                // Read before OK is posted, so it reflects the selected item, including the one
                // without a file-system path.
                okEnabled = IsWindowEnabled(GetDlgItem(browser, IDOK));
                PostMessageA(browser, WM_COMMAND, IDOK, 0);
                return true;
            },
            [&](HWND dialog) {
                // The folder box is read only after the browser has gone.
                if (findBrowser(dialog)) return false;
                folderBox = itemText(dialog, 1005);
                return true;
            },
            press(1006),
        };
        EXPECT_EQ(configure(api, 1, steps), 0);
        EXPECT_TRUE(look.editField) << "an edit field to type a path in";
        EXPECT_EQ(look.buttons, (std::vector<int>{IDOK, IDCANCEL})) << "OK and Cancel only: no new-folder button";
        EXPECT_TRUE(okEnabled) << "any item may be chosen, file-system folder or not";
        // The start selection writes "C:\", a chosen folder its path, and "My Computer" an empty
        // box.
        EXPECT_EQ(folderBox, row.expected);
        EXPECT_EQ(browseRequest.owner, owner) << "owned by the options dialog";
    }

    // The request itself, field by field; shortcuts are returned as themselves, not their targets.
    const UINT flags = 0x0040 /* new dialog style */ | 0x0010 /* edit box */ | 0x0080 /* URLs */ |
                       0x0200 /* no new-folder button */ | 0x0400 /* targets not translated */ | 0x8000 /* shareable */;
    // One call per row.
    EXPECT_EQ(browseRequest.calls, 3);
    EXPECT_EQ(browseRequest.flags, flags) << std::hex << browseRequest.flags;
    EXPECT_EQ(browseRequest.title, "Select a folder to use for the menu:");
    EXPECT_EQ(browseRequest.startFolder, "C:\\");
    EXPECT_TRUE(browseRequest.rootNull) << "rooted at the desktop";
    EXPECT_TRUE(browseRequest.displayNameNull);
    EXPECT_TRUE(browseRequest.callbackSet);
    EXPECT_EQ(browseRequest.image, 0);
    // The child folder goes before its parent, since only empty directories can be removed.
    RemoveDirectoryA(chosen.c_str());
    RemoveDirectoryA(parent.c_str());
}

// Wine's hhctrl.ocx shows no text popup: the dialog's help comes up in a popup of the library's own.
TEST_F(OptionsDialog, HelpShowsOurOwnPopupWhereHtmlHelpCannot) {
    POINT cursor = {};
    RECT popupRect = {};
    COLORREF background = 0;
    // Builds a window-type HELPINFO for one control at the current cursor position and sends
    // WM_HELP, returning the dialog's answer.
    auto help = [](HWND dialog, int id) {
        HELPINFO info = {};
        info.cbSize = sizeof info;
        info.iContextType = HELPINFO_WINDOW;
        info.iCtrlId = id;
        info.hItemHandle = GetDlgItem(dialog, id);
        GetCursorPos(&info.MousePos);
        return SendMessageA(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    };
    std::vector<Step> steps = {
        [&](HWND dialog) {
            if (!dialog || !IsWindowVisible(dialog)) return false;
            RECT r;
            GetWindowRect(dialog, &r);
            // The cursor is put 120 pixels below the dialog's top and read back, so the popup's
            // expected place uses where the cursor actually is.
            SetCursorPos((r.left + r.right) / 2, r.top + 120);
            GetCursorPos(&cursor);
            EXPECT_EQ(help(dialog, 1007), 1);
            return true;
        },
        [&](HWND) {
            HWND popup = FindWindowA("LauvikHelpPopup", nullptr);
            if (!popup || !IsWindowVisible(popup)) return false;
            GetWindowRect(popup, &popupRect);
            HDC dc = GetDC(popup);
            // A pixel just inside the popup, read while it is visible, gives its background
            // colour.
            background = GetPixel(dc, 2, 2);
            ReleaseDC(popup, dc);
            PostMessageA(popup, WM_KEYDOWN, VK_SPACE, 0x00390001);
            return true;
        },
        [&](HWND dialog) { // gone at the key; the empty text shows nothing
            if (FindWindowA("LauvikHelpPopup", nullptr)) return false;
            EXPECT_EQ(help(dialog, 1005), 1);
            EXPECT_EQ(FindWindowA("LauvikHelpPopup", nullptr), nullptr);
            // Cancel's help brings a popup up again for the click step that follows.
            EXPECT_EQ(help(dialog, 1006), 1);
            return true;
        },
        [&](HWND) {
            HWND popup = FindWindowA("LauvikHelpPopup", nullptr);
            if (!popup) return false;
            PostMessageA(popup, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            return true;
        },
        [&](HWND) { return FindWindowA("LauvikHelpPopup", nullptr) == nullptr; }, // gone at the click
        press(1006),
    };
    EXPECT_EQ(configure(api, 1, steps), 0);
    char loaded[MAX_PATH] = {};
    // If hhctrl.ocx is not loaded, the null handle names the test program instead, and the check
    // fails as well.
    GetModuleFileNameA(GetModuleHandleA("hhctrl.ocx"), loaded, MAX_PATH);
    EXPECT_NE(std::string(loaded).find("system32"), std::string::npos) << "Wine's own HTML Help: " << loaded;
    // The popup is centred 25 pixels right of the cursor with its top 25 pixels below it, and is
    // more than 20 pixels wide.
    EXPECT_NEAR((popupRect.left + popupRect.right) / 2, cursor.x + 25, 1);
    EXPECT_EQ(popupRect.top, cursor.y + 25);
    EXPECT_GT(popupRect.right - popupRect.left, 20);
    // RGB(255, 255, 224) is the pale yellow background expected.
    EXPECT_EQ(background, RGB(255, 255, 224));
}

} // namespace
