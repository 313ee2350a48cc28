// The options dialog (to come).
#include "plugin/plugin_win32.h"

namespace lauvik {

void configureInstance(int32_t) {}
void releaseOptionsState() {}

} // namespace lauvik
