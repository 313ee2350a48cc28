// Fuzz target: resolveCommand over every line of a built menu, and the launch split of each command and
// of the raw input. Input: the menu text; it also serves whole as one command for the split.
#include "menu/command.h"
#include "menu/menu_tree.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/menu_reference.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

using namespace lauvik;

namespace {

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
    if (!command.empty() && command.compare(0, 2, ".\\") != 0) return command;
    const int menu = ref.itemMenu[line] >= 0 ? ref.itemMenu[line] : 0;
    std::string folder = ref.folderText[size_t(menu)];
    b = 0;
    while (b < folder.size() && folder[b] == '>') ++b;
    folder.erase(0, b);
    while (!folder.empty() && folder.back() == '>') folder.pop_back();
    return folder + "\\" + (command.empty() ? std::string() : command.substr(2));
}

void checkSplit(const std::string& command) {
    std::string upper = command;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    size_t marker = upper.find(".EXE ");
    if (marker == std::string::npos) marker = upper.find(".VBS ");
    std::string file = command, parameters;
    if (marker != std::string::npos) {
        file = command.substr(0, marker + 4);
        parameters = command.substr(marker + 5);
    }
    if (file.size() > longestShellText) file.resize(longestShellText);
    if (parameters.size() > longestShellText) parameters.resize(longestShellText);

    const LaunchParts parts = splitLaunchCommand(command);
    FUZZ_CHECK(parts.file.size() <= longestShellText && parts.parameters.size() <= longestShellText,
               "file and parameters are cut at 999 characters");
    FUZZ_CHECK(command.compare(0, parts.file.size(), parts.file) == 0, "the file is the start of the command");
    FUZZ_CHECK(parts.parameters.empty() || command.find(parts.parameters) != std::string::npos,
               "the parameters are a part of the command");
    FUZZ_CHECK(parts.file == file, "the file ends after the first \".EXE \" (else \".VBS \") or is the command");
    FUZZ_CHECK(parts.parameters == parameters, "the parameters follow the space after the extension");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkSplit(text);

    const fuzzref::MenuText ref = fuzzref::readMenuText(text);
    splitMenuText(text);
    resetMenuTables();
    buildMenuTree("Open Folder");

    for (size_t j = 1; j <= ref.lineCount; ++j) {
        if (ref.kinds[j] == fuzzref::Kind::Unread || ref.kinds[j] == fuzzref::Kind::End) break;
        const int32_t id = int32_t(firstCommandId + j);
        const std::string command = resolveCommand(id);
        // Only items and folder lines are ever chosen, but every line of the menu must resolve safely.
        if (ref.kinds[j] == fuzzref::Kind::Item || ref.kinds[j] == fuzzref::Kind::FolderSubmenu)
            FUZZ_CHECK(command == expectedCommand(ref, j), "the command of a chosen line");
        checkSplit(command);
    }
    const int32_t strayIds[] = {0, -1, firstCommandId, int32_t(firstCommandId + ref.lineCount + 1), INT32_MIN};
    for (int32_t id : strayIds) FUZZ_CHECK(resolveCommand(id).empty(), "an id that names no line resolves to nothing");
    // Memory held from one input to the next would make libFuzzer look for leaks after every input.
    releaseMenuTables();
    return 0;
}
