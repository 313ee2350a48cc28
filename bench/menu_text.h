// Realistic menu definition texts of a given number of lines, for the menu benchmarks.
#pragma once

#include <string>

namespace bench {

// A mix as users write them: folder and plain submenus nested up to three deep, items with
// commands and parameters, relative items, separators and closers; lines joined by CR LF.
inline std::string menuTextOfLines(int lines) {
    std::string text;
    int depth = 0;
    for (int i = 0; i < lines; ++i) {
        std::string indent(size_t(depth) * 2, ' ');
        std::string line;
        int kind = i % 20;
        if (kind == 0 && depth < 3) {
            line = indent + "<Folder " + std::to_string(i) + "=C:\\Program Files\\App " + std::to_string(i) + ">";
            ++depth;
        } else if (kind == 7 && depth < 3) {
            line = indent + "<Group " + std::to_string(i) + ">";
            ++depth;
        } else if ((kind == 13 || kind == 19) && depth > 0) {
            --depth;
            line = std::string(size_t(depth) * 2, ' ') + "</Group>";
        } else if (kind == 10) {
            line = indent + "<LINE>";
        } else if (kind % 3 == 0) {
            line = indent + "Tool " + std::to_string(i) + "=.\\tool" + std::to_string(i) + ".exe";
        } else if (kind % 3 == 1) {
            line = indent + "Edit " + std::to_string(i) + "=notepad.exe C:\\notes\\file" + std::to_string(i) + ".txt";
        } else {
            line = indent + "Console " + std::to_string(i) + "=cmd.exe /k echo " + std::to_string(i);
        }
        if (i) text += "\r\n";
        text += line;
    }
    return text;
}

} // namespace bench
