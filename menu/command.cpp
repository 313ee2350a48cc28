// resolveCommand and the file/parameter split of a launch.
#include "menu/command.h"

#include "common/text.h"
#include "menu/live_folder.h"

namespace lauvik {

std::string resolveCommand(const MenuTree& tree, int32_t commandId, const VariableLookup& variables) {
    const size_t j = lineOfCommand(tree, commandId);
    if (j == 0) return std::string();
    const std::string& line = tree.menuLines[j];
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return std::string();
    std::string command = expandVariables(trimmed(line.substr(eq + 1), ">"), variables);
    // A live folder's open-folder entry opens the folder itself, without its pattern.
    if (classifyLine(line) == LineKind::FolderSubmenu) command = folderWithoutPattern(command);
    if (command.empty() || command.compare(0, 2, ".\\") == 0) {
        // A folder line beyond the last item line has no slot of its own: it stands at the root.
        const size_t menu = size_t(menuOfLine(tree, j));
        const std::string folder =
            menu < tree.menus.size()
                ? folderWithoutPattern(expandVariables(trimmed(tree.menus[menu].folder, ">"), variables))
                : std::string();
        command = folder + "\\" + (command.size() > 2 ? command.substr(2) : std::string());
    }
    return command;
}

namespace {
class NoVariables : public VariableLookup {
public:
    std::optional<std::string> find(const std::string&) const override { return std::nullopt; }
};
} // namespace

std::string resolveCommand(const MenuTree& tree, int32_t commandId) {
    return resolveCommand(tree, commandId, NoVariables());
}

LaunchParts splitLaunchCommand(const std::string& command) {
    const std::string upper = upperCased(command);
    const size_t len = command.size();
    size_t found = upper.find(".EXE ");
    if (found == std::string::npos) found = upper.find(".VBS ");
    // p is the 1-based position of the marker, or the length when there is none.
    const size_t p = found == std::string::npos ? len : found + 1;
    LaunchParts parts;
    parts.file = found == std::string::npos ? command : command.substr(0, p + 3);
    if (parts.file.size() > longestShellText) parts.file.resize(longestShellText);
    if (p + 4 < len) {
        parts.parameters = command.substr(p + 4);
        if (parts.parameters.size() > longestShellText) parts.parameters.resize(longestShellText);
    }
    return parts;
}

} // namespace lauvik
