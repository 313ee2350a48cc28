// The Generate button of the options dialog.
#pragma once

#include <windows.h>

namespace lauvik {

// Asks for the folder, generates the menu text of its tree and puts it into the dialog's top box.
void runGenerateCommand(HWND dialog);

} // namespace lauvik
