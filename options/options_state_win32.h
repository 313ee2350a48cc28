// What the options dialog keeps from one opening to the next while the library stays loaded, and what
// belongs to the opening in progress.
#pragma once

#include "common/busy_flag.h"
#include "options/anchor.h"
#include "options/help_win32.h"
#include "records/instance_table.h"

#include <windows.h>

#include <cstdint>

namespace lauvik {

// What belongs to one opening of the dialog; set when it starts.
struct OptionsOpening {
    InstanceRecord* record = nullptr; // the record the dialog edits (records never move)
    HWND owner = nullptr;
    HWND routedDialog = nullptr; // messages of this dialog go to the handler first
    int32_t endValue = 0;        // 1 after OK, 0 after any way of cancelling
};

struct OptionsState {
    HWND optionsDialog = nullptr;                  // the dialog created last; not cleared when it closes
    int32_t lastDialogX = 0, lastDialogY = 0;      // dialog units, relative to the owner's client area
    int32_t minTrackWidth = 0, minTrackHeight = 0; // pixels; 0 until first measured
    HWND savedFocus = nullptr;                     // the focus to give back when the dialog is activated again
    AnchorState anchoring;
    OptionsOpening opening;
    HelpPopup help;
    BusyFlag generating; // up while Generate walks a tree
};

} // namespace lauvik
