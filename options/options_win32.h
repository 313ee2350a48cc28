// The options dialog of an instance, as the entry points open it.
#pragma once

#include "options/options_state_win32.h"
#include "records/instance_table.h"

#include <windows.h>

namespace lauvik {

// The options part: one dialog at a time, and what it remembers between openings. Lives from load to
// unload; ending it closes its help popup and frees HTML Help.
class OptionsDialog {
public:
    OptionsDialog() = default;
    OptionsDialog(const OptionsDialog&) = delete;
    OptionsDialog& operator=(const OptionsDialog&) = delete;

    // The body of input_configure: opens the dialog on `record` (the meter's), owned by `owner`, and returns
    // once it is closed; returns at once when the dialog is already open.
    void configure(InstanceRecord& record, HWND owner);

    // Up while Generate walks a tree. The walk's progress window hands on messages that other threads send
    // to the thread's windows, the host's included, and a host that calls action or input_configure from
    // such a message would run a menu or dialog loop inside the walk: those entry points return at once
    // meanwhile. The others run, since they neither loop nor touch what the walk uses, and refusing a save
    // could lose the user's settings.
    bool generating() const { return state_.generating.busy(); }

private:
    OptionsState state_;
};

} // namespace lauvik
