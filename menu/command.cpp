// resolveCommand and the file/parameter split of a launch.
#include "menu/command.h"

#include "menu/menu_tree.h"

namespace lauvik {

// Whole runs of '>' removed, first at the start, then at the end.
static std::string stripChevrons(const std::string& text) {
    size_t begin = text.find_first_not_of('>');
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_last_not_of('>');
    return text.substr(begin, end - begin + 1);
}

std::string resolveCommand(int32_t commandId) {
    const size_t j = lineOfCommand(commandId);
    if (j == 0) return std::string();
    const std::string& line = menuLines[j];
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return std::string();
    std::string command = stripChevrons(line.substr(eq + 1));
    if (command.empty() || command.compare(0, 2, ".\\") == 0) {
        size_t menu = j < itemSubmenus.size() ? size_t(itemSubmenus[j]) : 0;
        std::string folder = menu < submenuFolders.size() ? stripChevrons(submenuFolders[menu]) : std::string();
        command = folder + "\\" + (command.size() > 2 ? command.substr(2) : std::string());
    }
    return command;
}

LaunchParts splitLaunchCommand(const std::string& command) {
    std::string upper = command;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    size_t len = command.size();
    size_t found = upper.find(".EXE ");
    if (found == std::string::npos) found = upper.find(".VBS ");
    // p is the 1-based position of the marker, or the length when there is none.
    size_t p = found == std::string::npos ? len : found + 1;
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
