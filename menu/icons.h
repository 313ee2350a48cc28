// What the icon beside a popup menu entry shows: the file or folder a click on the entry would start.
#pragma once

#include "menu/menu_tree.h"
#include "menu/variables.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace lauvik {

// The file part of the command a command id launches, resolved as the launch resolves it (variables, the
// ".\" join, then the split after the extension); empty when the entry starts nothing.
std::string iconTargetOfCommand(const MenuTree& tree, int32_t commandId, const VariableLookup& variables);

// The folder of folder submenu k, as its open-folder entry launches it; empty for the root, a plain submenu
// or an index outside the tree.
std::string iconTargetOfMenu(const MenuTree& tree, size_t menu, const VariableLookup& variables);

} // namespace lauvik
