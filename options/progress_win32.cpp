// The "Lauvik - Generating" window: made from an in-memory template once a walk has run long enough, fed from
// the walk's progress hook, and driven by a message loop that looks at this window's messages alone.
#include "options/progress_win32.h"

#include "common/guarded_procedure.h"
#include "common/win32/controls.h"
#include "common/win32/dialog_template.h"

#include <string>
#include <vector>

namespace lauvik {

namespace {

constexpr int folderLabel = 100;
constexpr int countsLabel = 101;

constexpr DWORD windowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr short windowWidth = 240, windowHeight = 58; // dialog units

const ControlRow controlRows[] = {
    // Shortened in the middle by the static control itself, keeping the last folder name whole.
    {folderLabel, "STATIC", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_PATHELLIPSIS, 0, "", 7, 7,
     226, 9, 0},
    {countsLabel, "STATIC", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, "", 7, 19, 226, 9, 0},
    {IDCANCEL, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, "Cancel", 95, 37, 50, 14, 0},
};

class TickClock : public MillisecondClock {
public:
    uint32_t now() override { return GetTickCount(); }
};

GenerateProgress* progressOf(HWND window) {
    return reinterpret_cast<GenerateProgress*>(GetWindowLongPtrA(window, DWLP_USER));
}

INT_PTR handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: SetWindowLongPtrA(window, DWLP_USER, lParam); return TRUE;
    case WM_COMMAND:
        // Cancel, and Escape, which the dialog manager turns into IDCANCEL.
        if (LOWORD(wParam) == IDCANCEL)
            if (GenerateProgress* progress = progressOf(window)) progress->cancel();
        return TRUE;
    case WM_CLOSE:
        if (GenerateProgress* progress = progressOf(window)) progress->cancel();
        return TRUE;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            if (GenerateProgress* progress = progressOf(window)) progress->cancel();
            return TRUE;
        }
        // The screen saver and the monitor's power saving are the system's to start while a walk runs.
        if ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_MONITORPOWER) return FALSE;
        // Moving the window or opening its window menu would run a loop of the system's own that hands every
        // window of the thread its messages, the host's and the options dialog's included. Declined.
        SetWindowLongPtrA(window, DWLP_MSGRESULT, 0);
        return TRUE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK progressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return guardedProcedure([&] { return handleMessage(window, message, wParam, lParam); },
                            [] { return static_cast<INT_PTR>(FALSE); });
}

std::string countsText(const WalkCounts& counts) {
    return "Folders: " + std::to_string(counts.folders) + "    Files: " + std::to_string(counts.files);
}

} // namespace

GenerateProgress::GenerateProgress(HWND owner, HINSTANCE module, DWORD showAfterMs)
    : owner_(owner), module_(module), schedule_(GetTickCount(), showAfterMs) {}

GenerateProgress::~GenerateProgress() { close(); }

bool GenerateProgress::proceed(const WalkCounts& counts, const std::string& folderPart) {
    if (cancelled_) return false;
    TickClock clock;
    const ProgressStep step = schedule_.afterEntry(clock, window_ != nullptr);
    if (step.open) open();
    if (step.draw) show(counts, folderPart);
    if (step.look) handleOwnMessages();
    return !cancelled_;
}

bool GenerateProgress::walkEnded(const WalkCounts&) {
    close();
    return !cancelled_ && IsWindow(owner_);
}

void GenerateProgress::open() {
    const std::vector<WORD> layout =
        emptyDialogTemplate(windowStyle, 0, 0, 0, windowWidth, windowHeight, "Lauvik - Generating");
    window_ = CreateDialogIndirectParamA(module_, reinterpret_cast<LPCDLGTEMPLATEA>(layout.data()), owner_,
                                         progressProc, reinterpret_cast<LPARAM>(this));
    if (!window_) return; // the walk goes on without a window, as a short one does
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(window_, WM_GETFONT, 0, 0));
    for (const ControlRow& row : controlRows)
        SendMessageA(createControl(window_, module_, row), WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    // Centred on the options dialog.
    RECT ownerRect, own;
    if (GetWindowRect(owner_, &ownerRect) && GetWindowRect(window_, &own)) {
        const int width = own.right - own.left, height = own.bottom - own.top;
        SetWindowPos(window_, nullptr, (ownerRect.left + ownerRect.right - width) / 2,
                     (ownerRect.top + ownerRect.bottom - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    ShowWindow(window_, SW_SHOW);
    SetFocus(GetDlgItem(window_, IDCANCEL));
}

void GenerateProgress::show(const WalkCounts& counts, const std::string& folderPart) {
    if (!window_) return;
    // The folder as the user typed such paths: without the separator that ends the folder part.
    const bool separator = folderPart.size() > 1 && folderPart.back() == '\\';
    SetDlgItemTextA(window_, folderLabel, folderPart.substr(0, folderPart.size() - (separator ? 1 : 0)).c_str());
    SetDlgItemTextA(window_, countsLabel, countsText(counts).c_str());
}

void GenerateProgress::handleOwnMessages() {
    // Filtered to this window and its controls: the host, the options dialog and the popup menu get nothing
    // until the walk is over, so no entry point of the library can be entered again meanwhile.
    MSG message;
    while (window_ && PeekMessageA(&message, window_, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessageA(window_, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // Gone with its owner (which a message sent from elsewhere may have closed): nobody waits for the result.
    if (window_ && !IsWindow(window_)) {
        window_ = nullptr;
        cancelled_ = true;
    }
}

void GenerateProgress::close() {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    window_ = nullptr;
}

} // namespace lauvik
