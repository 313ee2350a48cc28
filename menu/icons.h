// What the icon beside a popup menu entry shows: the file or folder a click on the entry would start.
#pragma once

#include "menu/command.h"
#include "menu/menu_tree.h"
#include "menu/variables.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace lauvik {

// The file part of the command a command id launches, resolved and split as the launch does it (variables, the
// ".\" join, then the split of splitLaunchCommand); empty when the entry starts nothing.
std::string iconTargetOfCommand(const MenuTree& tree, int32_t commandId, const VariableLookup& variables,
                                const LaunchPlatform& platform);
// The same on a single-byte code page where no path exists.
std::string iconTargetOfCommand(const MenuTree& tree, int32_t commandId, const VariableLookup& variables);

// The folder of folder submenu k, as its open-folder entry launches it; empty for the root, a plain submenu
// or an index outside the tree.
std::string iconTargetOfMenu(const MenuTree& tree, size_t menu, const VariableLookup& variables,
                             const LaunchPlatform& platform);
std::string iconTargetOfMenu(const MenuTree& tree, size_t menu, const VariableLookup& variables);

} // namespace lauvik
