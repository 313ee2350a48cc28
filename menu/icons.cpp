// The targets whose icons the popup menu shows, found exactly as a launch finds what it starts.
#include "menu/icons.h"

#include "common/text.h"
#include "menu/command.h"

namespace lauvik {

std::string iconTargetOfCommand(const MenuTree& tree, int32_t commandId, const VariableLookup& variables,
                                const LaunchPlatform& platform) {
    const std::string command = resolveCommand(tree, commandId, variables);
    if (command.empty()) return std::string();
    return splitLaunchCommand(command, platform).file;
}

std::string iconTargetOfMenu(const MenuTree& tree, size_t menu, const VariableLookup& variables,
                             const LaunchPlatform& platform) {
    if (menu == 0 || menu >= tree.menus.size()) return std::string();
    const Menu& m = tree.menus[menu];
    // Only a folder submenu has a folder text: its closing ">" is still on it.
    if (m.folder.empty()) return std::string();
    // The open-folder entry heads the submenu and carries the opening line's id: its launch is the folder.
    if (!m.entries.empty() && m.entries[0].kind == EntryKind::Command && m.entries[0].commandId != 0)
        return iconTargetOfCommand(tree, m.entries[0].commandId, variables, platform);
    // An open-folder caption of "-" left no such entry; the folder the submenu's items are joined to remains.
    return expandVariables(trimmed(m.folder, ">"), variables);
}

std::string iconTargetOfCommand(const MenuTree& tree, int32_t commandId, const VariableLookup& variables) {
    return iconTargetOfCommand(tree, commandId, variables, NoLaunchPlatform());
}

std::string iconTargetOfMenu(const MenuTree& tree, size_t menu, const VariableLookup& variables) {
    return iconTargetOfMenu(tree, menu, variables, NoLaunchPlatform());
}

} // namespace lauvik
