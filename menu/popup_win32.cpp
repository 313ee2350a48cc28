// The popup menu at the pointer and the launch of the chosen entry (to come).
#include "plugin/plugin_win32.h"

namespace lauvik {

void showPopupMenu(int32_t) {}
void endPopupHost() {}
void releasePopupState() {}

} // namespace lauvik
