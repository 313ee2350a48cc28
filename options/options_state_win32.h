// The options part's one state: what the dialog keeps from one opening to the next while the library stays
// loaded, the opening in progress, and the help popup.
#pragma once

#include "options/anchor.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace lauvik {

// What belongs to one opening of the dialog; set when it starts.
struct OptionsOpening {
    int32_t editedInstance = 0;
    HWND owner = nullptr;
    HWND routedDialog = nullptr; // messages of this dialog go to the handler first
    int32_t endValue = 0;        // 1 after OK, 0 after any way of cancelling
};

// Our own help popup, for where HTML Help shows none.
struct HelpPopupState {
    HMODULE htmlHelp = nullptr; // hhctrl.ocx, kept loaded once loaded: its popups live in it
    HWND window = nullptr;      // destroyed by its own clicks and keys, or at unload
    bool closing = false;
    bool classRegistered = false;
    std::string text;
};

struct OptionsState {
    HWND optionsDialog = nullptr;                 // the dialog created last; not cleared when it closes
    int32_t lastDialogX = 0, lastDialogY = 0;     // dialog units, relative to the owner's client area
    int32_t minTrackWidth = 0, minTrackHeight = 0; // pixels; 0 until first measured
    HWND savedFocus = nullptr;                     // the focus to give back when the dialog is activated again
    AnchorState anchoring;
    OptionsOpening opening;
    HelpPopupState help;
};

// The one state of the options part.
OptionsState& optionsState();

} // namespace lauvik
