// The options dialog: input_configure's resizable, always-on-top dialog for one instance's menu text and
// open-folder caption, built from an in-memory template and run in a message loop of its own.
#include "options/options_win32.h"

#include "common/guarded_procedure.h"
#include "common/win32/controls.h"
#include "common/win32/dialog_template.h"
#include "options/control_ids.h"
#include "options/dialog_win32.h"
#include "options/editing.h"
#include "options/font_height.h"
#include "options/generate_win32.h"
#include "options/sample_menu.h"
#include "records/module_win32.h"

#include <string>
#include <vector>

namespace lauvik {

namespace {

// The template's style with WS_VISIBLE taken out, so the dialog stays hidden while its controls,
// fonts and position are set, and appears only at the ShowWindow call in runOptionsDialog.
constexpr DWORD dialogStyle = 0x94CC28D4 & ~WS_VISIBLE;
constexpr DWORD dialogExStyle = 0x00010108;
// Position and size in dialog units; a position remembered from an earlier opening replaces
// templateX and templateY when both remembered values are above zero.
constexpr int templateX = 152, templateY = 118, templateWidth = 340, templateHeight = 325;


// In creation (and tab) order; the size grip comes last, once the fonts are set.
const ControlRow controlRows[] = {
    {folderBox, "EDIT", 0x50030080, WS_EX_CLIENTEDGE, "", 16, 9, 221, 13, 9},
    {browseButton, "BUTTON", 0x50030F00, 0, "...", 241, 10, 16, 13, 8},
    {fileTypesCheck, "BUTTON", 0x50030D03, 0, "Limit to these file types:", 19, 25, 91, 10, 8},
    {fileTypesBox, "EDIT", 0x50030080, WS_EX_CLIENTEDGE, "", 110, 24, 72, 13, 9},
    {captionLabel, "STATIC", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, "Open Folder\" text:", 45, 40, 65, 10, 8},
    {captionBox, "EDIT", 0x50030080, WS_EX_CLIENTEDGE, "", 110, 39, 72, 13, 9},
    {generateButton, "BUTTON", 0x50030F00, 0, "Generate", 269, 17, 50, 25, 10},
    {topBox, "EDIT", 0x50331884, WS_EX_CLIENTEDGE, "", 10, 56, 320, 54, 9},
    {bottomBox, "EDIT", 0x50331084, WS_EX_CLIENTEDGE, "", 10, 116, 320, 180, 9},
    {okButton, "BUTTON", 0x50034F01, 0, "&OK", 106, 304, 56, 16, 10},
    {cancelButton, "BUTTON", 0x50014F00, 0, "C&ancel", 170, 304, 56, 16, 10},
};
// The size grip's style; the grip is made after the fonts are set, with the whole client area as
// its rectangle.
constexpr DWORD sizeGripStyle = 0x56020014;

// One anchorControl call: its verb and the control it acts on, with 0 for "Initialize" and
// "Repaint".
struct AnchorCall {
    const char* verb;
    int32_t id;
};
// Replayed in this order at every WM_SIZE, from "Initialize" to "Repaint". bottomBox, the OK and
// Cancel buttons and the size grip each take two entries, one per direction.
const AnchorCall sizeCalls[] = {
    {"Initialize", 0},        {"Scale-H", folderBox},    {"Move-H", browseButton},  {"Scale-H", fileTypesBox},
    {"Scale-H", captionBox},  {"Move-H", generateButton}, {"Scale-H", topBox},       {"Scale-V", bottomBox},
    {"Scale-H", bottomBox},   {"Move-H", cancelButton},  {"Move-V", cancelButton},  {"Move-H", okButton},
    {"Move-V", okButton},     {"Move-V", sizeGrip},      {"Move-H", sizeGrip},      {"Repaint", 0},
};

// Sent with EM_SETLIMITTEXT to the top and bottom boxes only.
constexpr int32_t editBoxLimit = 5000000; // characters each text box takes

// Should anything throw while the dialog is being built, the half-built window goes (before its fonts).
class DialogWindowGuard {
public:
    // Lives until runOptionsDialog returns, so it also runs on a normal close. The fonts are
    // declared before it and therefore outlive the window.
    DialogWindowGuard(OptionsOpening& opening, HWND dialog) : opening_(opening), dialog_(dialog) {}
    ~DialogWindowGuard() {
        // Stops routing first, so the messages sent while the window is destroyed go only to the
        // standard processing.
        opening_.routedDialog = nullptr;
        // The window may already be gone through endOptionsDialog; hence the IsWindow check.
        if (IsWindow(dialog_)) DestroyWindow(dialog_);
    }
    DialogWindowGuard(const DialogWindowGuard&) = delete;
    DialogWindowGuard& operator=(const DialogWindowGuard&) = delete;

private:
    OptionsOpening& opening_;
    HWND dialog_;
};

// endValue is stored before DestroyWindow, because the message loop ends as soon as IsWindow fails
// and then returns it.
void endOptionsDialog(OptionsOpening& opening, HWND dialog, int32_t value) {
    EnableWindow(opening.owner, TRUE);
    opening.endValue = value;
    DestroyWindow(dialog);
}

// The dialog's window position relative to its owner's client area, in dialog units.
void rememberDialogPosition(OptionsState& state, HWND dialog) {
    // When GetWindowRect fails, the position saved earlier is kept.
    RECT r;
    if (!GetWindowRect(dialog, &r)) return;
    POINT corner = {r.left, r.top};
    ScreenToClient(reinterpret_cast<HWND>(GetWindowLongPtrA(dialog, GWLP_HWNDPARENT)), &corner);
    POINT units = dialogUnitsFromPixels(dialog, corner.x, corner.y);
    state.lastDialogX = units.x;
    state.lastDialogY = units.y;
}

// Without a record, the bottom box and the caption box stay empty. The file-types box starts
// disabled until its check box is ticked.
void initDialog(OptionsOpening& opening, HWND dialog) {
    const std::string sample = sampleMenuText();
    SendMessageA(GetDlgItem(dialog, topBox), EM_SETLIMITTEXT, editBoxLimit, 0);
    SendMessageA(GetDlgItem(dialog, bottomBox), EM_SETLIMITTEXT, editBoxLimit, 0);
    SetWindowTextA(GetDlgItem(dialog, topBox), sample.c_str());
    SetWindowTextA(GetDlgItem(dialog, fileTypesBox), "exe|txt|jpg");
    if (opening.record) {
        const EditedTexts texts = openRecordForEditing(*opening.record);
        SetWindowTextA(GetDlgItem(dialog, bottomBox), texts.menuText.c_str());
        SetWindowTextA(GetDlgItem(dialog, captionBox), texts.caption.c_str());
    }
    EnableWindow(GetDlgItem(dialog, fileTypesBox), FALSE);
}

// OK with no record stores nothing and still ends the dialog with 1.
void storeEdits(OptionsOpening& opening, HWND dialog) {
    if (!opening.record) return;
    storeEditedTexts(*opening.record,
                     EditedTexts{windowText(GetDlgItem(dialog, bottomBox)), windowText(GetDlgItem(dialog, captionBox))});
}

void command(OptionsState& state, HWND dialog, int32_t id, int32_t code) {
    // The check box case below ignores this and reacts to any notification code.
    const bool pressed = code == 0 || code == 1; // BN_CLICKED, or an accelerator
    switch (id) {
    case fileTypesCheck:
        EnableWindow(GetDlgItem(dialog, fileTypesBox),
                     SendMessageA(GetDlgItem(dialog, fileTypesCheck), BM_GETCHECK, 0, 0) != 0);
        break;
    case browseButton:
        if (pressed) {
            // Always opens on "C:\\". A cancelled browser returns "", which then empties the
            // folder box.
            const std::string folder = browseForFolder(dialog, "Select a folder to use for the menu:", "C:\\", 0);
            // The browser ran a message loop of its own: the dialog may be gone.
            if (IsWindow(dialog)) SetWindowTextA(GetDlgItem(dialog, folderBox), folder.c_str());
        }
        break;
    case generateButton:
        if (pressed) runGenerateCommand(dialog, state.generating);
        break;
    // IDCANCEL also arrives from Escape, which IsDialogMessageA in the loop turns into this
    // command.
    case IDCANCEL:
    case cancelButton:
        if (pressed) endOptionsDialog(state.opening, dialog, 0);
        break;
    case okButton:
        // The texts are stored before the window goes, while its boxes can still be read.
        if (pressed) {
            storeEdits(state.opening, dialog);
            endOptionsDialog(state.opening, dialog, 1);
        }
        break;
    default: break;
    }
}

} // namespace

// The height comes from the screen's vertical DPI through fontHeightForPoints. The returned Font
// owns the handle.
Font makeArialFont(int points) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    LOGFONTA font = {};
    font.lfHeight = fontHeightForPoints(points, dpi);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    lstrcpynA(font.lfFaceName, "Arial", LF_FACESIZE);
    return Font(CreateFontIndirectA(&font));
}

INT_PTR optionsDialogHandler(OptionsState& state, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Runs for every routed message, so the last position is already saved when the dialog is
    // destroyed.
    rememberDialogPosition(state, dialog);
    switch (message) {
    case WM_INITDIALOG: initDialog(state.opening, dialog); return 0;
    case WM_SIZE:
        for (const AnchorCall& call : sizeCalls) anchorControl(state.anchoring, dialog, call.id, call.verb);
        return 0;
    case WM_GETMINMAXINFO: {
        int32_t& minTrackWidth = state.minTrackWidth;
        int32_t& minTrackHeight = state.minTrackHeight;
        // Measured once, at the first opening of the library's life, because the state outlives
        // each dialog. The round trip from pixels to dialog units and back rounds the size to
        // whole dialog units.
        if (minTrackWidth == 0 || minTrackHeight == 0) {
            RECT r;
            if (GetWindowRect(dialog, &r)) {
                POINT units = dialogUnitsFromPixels(dialog, r.right - r.left, r.bottom - r.top);
                POINT pixels = pixelsFromDialogUnits(dialog, units.x, units.y);
                minTrackWidth = pixels.x;
                minTrackHeight = pixels.y;
            }
        }
        if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) {
            info->ptMinTrackSize.x = minTrackWidth;
            info->ptMinTrackSize.y = minTrackHeight;
        }
        return 0;
    }
    case WM_NCACTIVATE: {
        // The focus is saved on deactivation and given back on the next activation. Returning 0
        // still lets the standard processing run.
        HWND& savedFocus = state.savedFocus;
        if (wParam == 0) {
            savedFocus = GetFocus();
        } else if (savedFocus) {
            SetFocus(savedFocus);
            savedFocus = nullptr;
        }
        return 0;
    }
    case WM_HELP: {
        const auto* help = reinterpret_cast<const HELPINFO*>(lParam);
        // Controls other than OK and Cancel get the empty text, which shows nothing in our own
        // popup.
        const int id = help ? help->iCtrlId : 0;
        state.help.show(id == cancelButton ? "Discard any changes and exit."
                      : id == okButton   ? "Save the settings and exit."
                                         : "");
        return 1;
    }
    case WM_COMMAND: command(state, dialog, LOWORD(wParam), HIWORD(wParam)); return 0;
    default: return 0;
    }
}

namespace {

INT_PTR routeMessage(OptionsState& state, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // routedDialog is null during CreateDialogIndirectParamA and while the controls are built, so
    // the real WM_INITDIALOG never reaches the handler; runOptionsDialog sends it by hand later.
    if (dialog != state.opening.routedDialog) return FALSE; // still being built: the standard processing only
    const INT_PTR result = optionsDialogHandler(state, dialog, message, wParam, lParam);
    if (result != 0) {
        // A result already placed in DWLP_MSGRESULT is not overwritten.
        if (GetWindowLongPtrA(dialog, DWLP_MSGRESULT) == 0) SetWindowLongPtrA(dialog, DWLP_MSGRESULT, result);
        return result;
    }
    // The title bar's close button ends the dialog like Cancel, with 0.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
        endOptionsDialog(state.opening, dialog, 0);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK optionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return guardedProcedure(
        [&]() -> INT_PTR {
            // lParam is the &state passed to CreateDialogIndirectParamA. Messages that come before
            // WM_INITDIALOG find no state and get FALSE.
            if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            auto* state = reinterpret_cast<OptionsState*>(GetWindowLongPtrA(dialog, DWLP_USER));
            return state ? routeMessage(*state, dialog, message, wParam, lParam) : FALSE;
        },
        [] { return static_cast<INT_PTR>(FALSE); });
}

} // namespace

// opening.record is left as the caller set it; the other fields are reset for this opening.
int32_t runOptionsDialog(OptionsState& state, HWND owner) {
    state.opening.owner = owner;
    state.opening.routedDialog = nullptr;
    state.opening.endValue = 0;

    Font font8, font9, font10; // deleted once the dialog window is gone
    const std::vector<WORD> layout = emptyDialogTemplate(dialogStyle, dialogExStyle, templateX, templateY,
                                                         templateWidth, templateHeight, "Lauvik Options");
    HWND dialog = CreateDialogIndirectParamA(pluginModule(), reinterpret_cast<LPCDLGTEMPLATEA>(layout.data()),
                                             owner, optionsDialogProc, reinterpret_cast<LPARAM>(&state));
    // A failed creation returns 0, the same as Cancel.
    if (!dialog) return 0;
    const DialogWindowGuard guard(state.opening, dialog);

    for (const ControlRow& row : controlRows) {
        createControl(dialog, pluginModule(), row);
        // Sent right after OK exists, so the default button is set while the later controls are
        // still being made.
        if (row.id == okButton) SendMessageA(dialog, DM_SETDEFID, okButton, 0);
    }

    font8 = makeArialFont(8);
    font9 = makeArialFont(9);
    font10 = makeArialFont(10);
    SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font8.get()), 0);
    for (const ControlRow& row : controlRows) {
        // Any fontPoints other than 8 or 9, including 0, gets the 10-point font.
        const HFONT font = row.fontPoints == 8 ? font8.get() : row.fontPoints == 9 ? font9.get() : font10.get();
        SendMessageA(GetDlgItem(dialog, row.id), WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    }

    RECT client;
    GetClientRect(dialog, &client);
    const POINT clientUnits = dialogUnitsFromPixels(dialog, client.right, client.bottom);
    createControl(dialog, pluginModule(),
                  ControlRow{sizeGrip, "SCROLLBAR", sizeGripStyle, 0, "", 0, 0, clientUnits.x, clientUnits.y, 0});

    // The first opening has 0 here, so the dialog keeps its template position.
    if (state.lastDialogX > 0 && state.lastDialogY > 0) {
        POINT position = pixelsFromDialogUnits(dialog, state.lastDialogX, state.lastDialogY);
        POINT origin = {0, 0};
        ClientToScreen(owner, &origin);
        SetWindowPos(dialog, nullptr, position.x + origin.x, position.y + origin.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
    }

    // Kept after the dialog closes; configure checks whether the window is still there.
    state.optionsDialog = dialog;
    // Sent by hand now that all controls exist: this initialises the texts, and WM_SIZE with the
    // current client size starts the anchoring before any real resize.
    optionsDialogHandler(state, dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(dialog), 0);
    GetClientRect(dialog, &client);
    optionsDialogHandler(state, dialog, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    // From here on, messages reach optionsDialogHandler through routeMessage.
    state.opening.routedDialog = dialog;
    ShowWindow(dialog, SW_SHOW);

    // Never blocks: the host's windows keep working while the dialog is open.
    bool quitTaken = false;
    WPARAM quitCode = 0;
    // Ends when endOptionsDialog or anything else destroys the dialog. An empty queue costs a
    // Sleep(1) instead of a blocking wait.
    while (IsWindow(dialog)) {
        MSG message;
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            Sleep(1);
            continue;
        }
        if (message.message == WM_QUIT) { // meant for the host's loop: handed back once the dialog is gone
            quitTaken = true;
            quitCode = message.wParam;
            continue;
        }
        // Gives keyboard navigation, Enter and Escape to the dialog; all other messages are
        // dispatched as usual.
        if (IsWindow(dialog) && IsDialogMessageA(dialog, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (quitTaken) PostQuitMessage(static_cast<int>(quitCode));
    // 1 only after OK; 0 after any other way of closing.
    return state.opening.endValue;
}

void OptionsDialog::configure(InstanceRecord& record, HWND owner) {
    if (HWND open = state_.optionsDialog) {
        RECT r;
        // A destroyed handle fails GetWindowRect, and a window of zero height does not count as
        // open; in both cases a new dialog is opened.
        if (GetWindowRect(open, &r) && r.bottom != r.top) return; // open already: left as it is
    }
    // The record is set only for the length of runOptionsDialog and cleared afterwards.
    state_.opening.record = &record;
    runOptionsDialog(state_, owner);
    state_.opening.record = nullptr;
}

} // namespace lauvik
