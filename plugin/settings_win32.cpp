// Settings in the host's INI file (to come).
#include "plugin/plugin_win32.h"

namespace lauvik {

void loadSettings(int32_t, const char*, const char*) {}
void saveSettings(int32_t, const char*, const char*) {}

} // namespace lauvik
