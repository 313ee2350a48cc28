// The icon lookup's folders and order, apart from the calls that check the files.
#include "menu/icon_lookup.h"

#include "common/text.h"

#include <utility>

namespace lauvik {

namespace {
constexpr size_t longestPath = 259; // MAX_PATH less its NUL
}

std::vector<std::string> programSearchFolders(const SearchPlaces& places) {
    // The order of this list decides which spelling survives below, because the first occurrence
    // of a folder wins. The program folder therefore beats the current folder, the Windows and
    // system folders, and PATH.
    std::vector<std::string> folders = {places.programFolder, places.currentFolder, places.windowsFolder,
                                        places.systemFolder};
    if (!places.path.empty()) appendPieces(places.path, ";", folders);
    std::vector<std::string> unique;
    for (std::string& folder : folders) {
        // Quotes and spaces are trimmed from both ends, then trailing backslashes, so `
        // "C:\Tools\" ` and `c:\tools` both end up as a case-insensitive match for C:\Tools. A
        // root "C:\" becomes "C:".
        folder = trimmedEnd(trimmed(folder, " \""), "\\");
        if (folder.empty()) continue;
        bool seen = false;
        for (const std::string& u : unique) seen = seen || equalsIgnoringCase(u, folder);
        if (!seen) unique.push_back(std::move(folder));
    }
    return unique;
}

IconFile findIconFile(const std::string& target, const std::vector<std::string>& searchFolders,
                      FileChecker& checker) {
    IconFile file;
    // A lookup records the path and the checker's attributes even on a miss, so file always
    // describes the last path tried.
    auto look = [&](const std::string& path) {
        file.path = path;
        file.found = checker.exists(path, file.attributes);
        return file.found;
    };
    if (target.empty() || target.size() > longestPath) return file;
    // A path with a separator or drive colon is checked once, exactly as written, with no search
    // and no ".exe" added.
    if (target.find_first_of("\\/:") != std::string::npos) {
        look(target);
        return file;
    }
    const bool hasExtension = target.find('.') != std::string::npos;
    // Any dot counts as an extension: "notepad" is searched as "notepad.exe", but "my.tool" is
    // searched unchanged.
    const std::string name = hasExtension ? target : target + ".exe";
    for (const std::string& folder : searchFolders)
        if (look(folder + "\\" + name)) return file;
    const std::string registered = trimmed(checker.registeredAppPath(name), "\"");
    // Returning a fresh IconFile means a miss does not report the last search folder's path.
    if (registered.empty()) return IconFile{};
    if (!checker.mayTouch(registered)) {
        IconFile refused;
        refused.path = registered;
        // found stays false, and the registered path is not checked, so the caller can fall back
        // to the type icon.
        refused.untouchable = true;
        return refused;
    }
    if (!look(registered)) return IconFile{};
    return file;
}

} // namespace lauvik
