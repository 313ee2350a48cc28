// From a chosen menu entry to what the shell is asked to start.
#pragma once

#include "menu/menu_tree.h"
#include "menu/variables.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace lauvik {

constexpr size_t longestShellText = 999; // longest file and parameter text passed to the shell

struct LaunchParts {
    std::string file;
    std::string parameters;
};

// The command text of the line a command id leads to in the tree, its "%NAME%" variables expanded, with
// relative ".\" commands joined to the folder (expanded the same way, a live folder without its pattern) of the
// menu the item stands in directly.
// Empty when the id names no line or the line has no "=".
std::string resolveCommand(const MenuTree& tree, int32_t commandId, const VariableLookup& variables);
// The same with no variable set: every "%NAME%" stays as written.
std::string resolveCommand(const MenuTree& tree, int32_t commandId);

// Splits a command after the first ".EXE " (else ".VBS "), without regard to case, into the file
// and its parameters, each cut to 999 characters.
LaunchParts splitLaunchCommand(const std::string& command);

} // namespace lauvik
