// Fuzz target: resolveCommand over every line of a built menu, and the launch split of each command and
// of the raw input. Input: the menu text; it also serves whole as one command for the split.
#include "menu/command.h"
#include "menu/menu_tree.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/menu_reference.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

using namespace lauvik;

namespace {

// A live folder (its last part, after the last backslash, holds "*" or "?") without that part.
std::string withoutPattern(const std::string& folder) {
    const size_t slash = folder.rfind('\\');
    const std::string last = slash == std::string::npos ? folder : folder.substr(slash + 1);
    if (last.find('*') == std::string::npos && last.find('?') == std::string::npos) return folder;
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

// The command a chosen line starts, read from the line and the folder of the menu it stands in.
std::string expectedCommand(const fuzzref::MenuText& ref, size_t line) {
    const std::string& t = ref.trimmedLines[line];
    const size_t eq = t.find('=');
    if (eq == std::string::npos) return std::string();
    std::string command = t.substr(eq + 1);
    size_t b = 0;
    while (b < command.size() && command[b] == '>') ++b;
    command.erase(0, b);
    while (!command.empty() && command.back() == '>') command.pop_back();
    // A folder line's open-folder entry opens a live folder without its pattern.
    if (ref.kinds[line] == fuzzref::Kind::FolderSubmenu) command = withoutPattern(command);
    if (!command.empty() && command.compare(0, 2, ".\\") != 0) return command;
    const int menu = ref.itemMenu[line] >= 0 ? ref.itemMenu[line] : 0;
    std::string folder = ref.folderText[size_t(menu)];
    b = 0;
    while (b < folder.size() && folder[b] == '>') ++b;
    folder.erase(0, b);
    while (!folder.empty() && folder.back() == '>') folder.pop_back();
    folder = withoutPattern(folder);
    return folder + "\\" + (command.empty() ? std::string() : command.substr(2));
}

// Where a marker starts in the text, letters compared without regard to case; npos when it is not there.
size_t findIgnoringCase(const std::string& text, const std::string& marker, size_t from = 0) {
    const auto same = [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    };
    const auto at = std::search(text.begin() + std::ptrdiff_t(std::min(from, text.size())), text.end(),
                                marker.begin(), marker.end(), same);
    return at == text.end() ? std::string::npos : size_t(at - text.begin());
}

// Properties of the launch split, read off the command rather than recomputed: the file and the parameters are
// pieces of the command in order, each at most 999 characters. A command that starts with a quote and has a
// second one further on names its file between them; otherwise the split falls right after the first ".EXE ",
// else the first ".VBS ", else the first of ".BAT ", ".CMD " and ".COM " (no path exists here).
void checkSplit(const std::string& command) {
    const LaunchParts parts = splitLaunchCommand(command);
    const std::string& file = parts.file;
    FUZZ_CHECK(file.size() <= longestShellText && parts.parameters.size() <= longestShellText,
               "file and parameters are cut at 999 characters");
    FUZZ_CHECK(file.compare(0, parts.workingFolder.size(), parts.workingFolder) == 0,
               "the working folder is the start of the file");
    const size_t close = command.size() > 1 && command[0] == '"' ? command.find('"', 1) : std::string::npos;
    if (close != std::string::npos && close > 1) {
        FUZZ_CHECK(file == command.substr(1, std::min(close - 1, longestShellText)), "the file is the quoted text");
        size_t start = close + 1;
        while (start < command.size() && command[start] == ' ') ++start;
        FUZZ_CHECK(parts.parameters == command.substr(start, longestShellText),
                   "the parameters are the rest after the quote and its spaces");
        return;
    }
    FUZZ_CHECK(command.compare(0, file.size(), file) == 0, "the file is the start of the command");
    size_t marker = findIgnoringCase(command, ".exe ");
    if (marker == std::string::npos) marker = findIgnoringCase(command, ".vbs ");
    if (marker == std::string::npos)
        for (const char* script : {".bat ", ".cmd ", ".com "})
            marker = std::min(marker, findIgnoringCase(command, script));
    if (marker == std::string::npos) {
        FUZZ_CHECK(file.size() == std::min(command.size(), longestShellText), "no marker: the file is the command");
        FUZZ_CHECK(parts.parameters.empty(), "no marker: no parameters");
        return;
    }
    // An ".EXE " anywhere wins over a ".VBS " before it, and either over any script marker.
    const size_t end = marker + 4; // the file's end in the command, uncut
    FUZZ_CHECK(file.size() == std::min(end, longestShellText), "the file ends with the first marker's extension");
    FUZZ_CHECK(command[end] == ' ', "one space follows the extension");
    const std::string rest = command.substr(end + 1);
    FUZZ_CHECK(parts.parameters == rest.substr(0, longestShellText), "the parameters are the rest after that space");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkSplit(text);

    const fuzzref::MenuText ref = fuzzref::readMenuText(text);
    const MenuTree tree = buildMenuTree(text, "Open Folder");

    for (size_t j = 1; j <= ref.lineCount; ++j) {
        if (ref.kinds[j] == fuzzref::Kind::Unread || ref.kinds[j] == fuzzref::Kind::End) break;
        const int32_t id = int32_t(firstCommandId + j);
        const std::string command = resolveCommand(tree, id);
        // Only items and folder lines are ever chosen, but every line of the menu must resolve safely.
        if (ref.kinds[j] == fuzzref::Kind::Item || ref.kinds[j] == fuzzref::Kind::FolderSubmenu)
            FUZZ_CHECK(command == expectedCommand(ref, j), "the command of a chosen line");
        checkSplit(command);
    }
    const int32_t strayIds[] = {0, -1, firstCommandId, int32_t(firstCommandId + ref.lineCount + 1), INT32_MIN};
    for (int32_t id : strayIds)
        FUZZ_CHECK(resolveCommand(tree, id).empty(), "an id that names no line resolves to nothing");
    return 0;
}
