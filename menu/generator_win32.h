// The Generate command of the options dialog.
#pragma once

#include <windows.h>

namespace lauvik {

void runGenerateCommand(HWND dialog);

} // namespace lauvik
