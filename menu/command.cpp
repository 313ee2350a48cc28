// resolveCommand and the file/parameter split of a launch.
#include "menu/command.h"

#include "common/text.h"
#include "menu/live_folder.h"

#include <algorithm>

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

namespace {

std::string cut(std::string text) {
    if (text.size() > longestShellText) text.resize(longestShellText);
    return text;
}

// The file up to the extension marker at found (0-based), the parameters after the space that ends it.
LaunchParts splitAfterMarker(const std::string& command, size_t found) {
    // p is the 1-based position of the marker.
    const size_t p = found + 1;
    LaunchParts parts;
    parts.file = cut(command.substr(0, p + 3));
    if (p + 4 < command.size()) parts.parameters = cut(command.substr(p + 4));
    return parts;
}

LaunchParts splitFileAndParameters(const std::string& command, const LaunchPlatform& platform) {
    if (command.size() > 1 && command[0] == '"') {
        const size_t close = command.find('"', 1);
        if (close != std::string::npos && close > 1) {
            LaunchParts parts;
            parts.file = cut(command.substr(1, close - 1));
            const size_t start = command.find_first_not_of(' ', close + 1);
            if (start != std::string::npos) parts.parameters = cut(command.substr(start));
            return parts;
        }
    }
    const std::string upper = upperCased(command);
    size_t found = upper.find(".EXE ");
    if (found == std::string::npos) found = upper.find(".VBS ");
    if (found != std::string::npos) return splitAfterMarker(command, found);
    size_t script = std::string::npos;
    for (const char* marker : {".BAT ", ".CMD ", ".COM "}) script = std::min(script, upper.find(marker));
    if (script != std::string::npos && !platform.exists(command)) return splitAfterMarker(command, script);
    LaunchParts parts;
    parts.file = cut(command);
    return parts;
}

// The 0-based position of the last "\" or "/" that is a character of its own (not the second byte of a
// two-byte character); npos when there is none.
size_t lastSeparator(const std::string& text, const LaunchPlatform& platform) {
    size_t last = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c == '/') last = i;
        else if (platform.isLeadByte(c)) ++i;
    }
    return last;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

std::string workingFolderOf(const std::string& file, const LaunchPlatform& platform) {
    const size_t slash = lastSeparator(file, platform);
    if (slash == std::string::npos) return std::string();
    const bool drive = file.size() >= 3 && isLetter(file[0]) && file[1] == ':' && (file[2] == '\\' || file[2] == '/');
    if (drive) return slash == 2 ? file.substr(0, 3) : file.substr(0, slash);
    // A network path: two backslashes, then a server name; the folder has a share name at least.
    if (file.size() > 2 && file[0] == '\\' && file[1] == '\\') {
        if (file[2] == '\\' || file[2] == ' ') return std::string();
        const size_t afterServer = file.find('\\', 2);
        if (afterServer == std::string::npos || afterServer >= slash) return std::string();
        return file.substr(0, slash);
    }
    // The root of the current drive, as a ".\" command at the top of the menu makes it.
    if (file[0] == '\\') return slash == 0 ? std::string("\\") : file.substr(0, slash);
    return std::string();
}

LaunchParts splitLaunchCommand(const std::string& command, const LaunchPlatform& platform) {
    LaunchParts parts = splitFileAndParameters(command, platform);
    parts.workingFolder = workingFolderOf(parts.file, platform);
    return parts;
}

LaunchParts splitLaunchCommand(const std::string& command) { return splitLaunchCommand(command, NoLaunchPlatform()); }

} // namespace lauvik
