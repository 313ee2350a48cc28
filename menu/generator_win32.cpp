// The Generate command of the options dialog (to come).
#include "plugin/plugin_win32.h"

namespace lauvik {

void runGenerateCommand(HWND) {}

} // namespace lauvik
