// The Generate button: reads the folder and file-type fields, asks before a walk, shows the walk's progress,
// and fills the top box with the generated menu text.
#include "options/generate_win32.h"

#include "common/guarded_procedure.h"
#include "common/win32/controls.h"
#include "menu/generator_lister_win32.h"
#include "menu/generator_win32.h"
#include "options/control_ids.h"
#include "options/progress_win32.h"
#include "records/module_win32.h"

#include <optional>
#include <string>

namespace lauvik {

static void generateInto(HWND dialog, BusyFlag& walking) {
    const std::string folderText = windowText(GetDlgItem(dialog, folderBox));
    if (folderText.find_first_not_of(' ') == std::string::npos) {
        MessageBoxA(nullptr, "You need to specify a folder", "Lauvik - Error", MB_SYSTEMMODAL | MB_ICONHAND);
        return;
    }
    const std::string question = "Lauvik will now generate menu code for " + folderText +
                                 "\r\nThis could take a few minutes, and you will be notified when it's complete."
                                 "\r\nContinue?";
    if (MessageBoxA(nullptr, question.c_str(), "Lauvik - Attention", MB_SYSTEMMODAL | MB_ICONQUESTION | MB_YESNO) !=
        IDYES)
        return;
    // The question has no owner and runs a loop of its own: the dialog may have been closed meanwhile.
    if (!IsWindow(dialog)) return;

    std::string fileTypesText;
    if (SendDlgItemMessageA(dialog, fileTypesCheck, BM_GETCHECK, 0, 0) != 0)
        fileTypesText = windowText(GetDlgItem(dialog, fileTypesBox));

    Win32Lister lister;
    std::optional<std::string> text;
    NameCounts names;
    {
        // While the walk runs, action and input_configure return at once (see OptionsDialog::generating).
        BusyFlag::Scope busy(walking);
        // Its window is gone once the walk has ended, before the temporary file is used.
        GenerateProgress progress(dialog, pluginModule());
        text = generateMenuText(folderText, fileTypesText, lister, &progress, &names);
    }
    // Cancelled, or the dialog went while the walk ran: there is no box to fill.
    if (!text || !IsWindow(dialog)) return;
    if (!SetWindowTextA(GetDlgItem(dialog, topBox), text->c_str())) return;

    MessageBoxA(nullptr, doneMessage(names).c_str(), "Lauvik - Done", MB_SYSTEMMODAL | MB_ICONASTERISK);
}

void runGenerateCommand(HWND dialog, BusyFlag& walking) {
    // Runs inside a window procedure: nothing thrown (memory running out on a huge tree) may leave it.
    guardedProcedure([&] { generateInto(dialog, walking); }, [] {});
}

} // namespace lauvik
