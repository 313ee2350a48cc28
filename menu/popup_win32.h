// The popup menu of an instance at the mouse pointer, and the launch of the chosen entry.
#pragma once

#include <cstdint>

namespace lauvik {

// The body of action: shows the instance's menu at the pointer; returns once the menu is dismissed.
void showPopupMenu(int32_t id);
// dllshutdown: the popup window goes, its handle is forgotten.
void endPopupHost();
// Unload: the window, the menus and the built tree are released.
void releasePopupState();

} // namespace lauvik
