// The Generate button of the options dialog.
#pragma once

#include "common/busy_flag.h"

#include <windows.h>

namespace lauvik {

// Asks for the folder, generates the menu text of its tree and puts it into the dialog's top box. `walking`
// is up while the walk runs.
void runGenerateCommand(HWND dialog, BusyFlag& walking);

} // namespace lauvik
