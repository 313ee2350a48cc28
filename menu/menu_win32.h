// The menu tree realised as Win32 popup menus.
#pragma once

#include <windows.h>

#include <vector>

namespace lauvik {

// The menu of index k (the root at 0) as a Win32 menu handle.
extern std::vector<HMENU> submenuHandles;

// Creates one popup menu per menu of the tree and appends its entries in order.
void realizeMenuTree();
// Destroys the root menu (and with it every attached submenu) and the menus that hang nowhere
// (those opened by a line whose caption is "-"); resets submenuHandles to one empty entry.
void destroyMenuTree();

} // namespace lauvik
