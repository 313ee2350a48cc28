// Where the icon of an entry comes from: the file or folder a launch of its target would open, looked for
// in the folders and the order the shell uses, through a small file-checking interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lauvik {

// What the lookup asks of the file system and the registry.
class FileChecker {
public:
    virtual ~FileChecker() = default;
    // Whether the path names an existing file or folder; its attributes when it does.
    virtual bool exists(const std::string& path, uint32_t& attributes) = 0;
    // The path App Paths registers for a program file name (with its extension); empty when none.
    virtual std::string registeredAppPath(const std::string& name) = 0;
    // Whether the path may be handed to the file system at all (a share or a remote drive may not).
    virtual bool mayTouch(const std::string&) { return true; }
};

// The folders the system looks in for a program named without a folder.
struct SearchPlaces {
    std::string programFolder;  // of the running program
    std::string currentFolder;
    std::string windowsFolder;
    std::string systemFolder;
    std::string path;           // the PATH variable's value
};

// The search folders in the shell's order (program folder, current folder, Windows and system folders,
// then PATH's folders), each with its quotes, spaces and trailing backslashes removed, empty ones dropped,
// and a folder named twice kept only at its first place (compared without regard to case): a miss in a
// large folder is not cheap under Wine, which reads the folder to match the name without regard to case.
std::vector<std::string> programSearchFolders(const SearchPlaces& places);

// A found file or folder; attributes are those the checker gave.
struct IconFile {
    std::string path;
    uint32_t attributes = 0;
    bool found = false;
    bool untouchable = false; // App Paths names a place that may not be touched: not looked at
};

// The file or folder a launch of target would open: a path (it holds "\", "/" or ":") as it is; a bare
// name (".exe" added when it has no extension) in the first search folder that holds it, else where App
// Paths registers it. Empty and too long targets (260 characters or more) find nothing.
IconFile findIconFile(const std::string& target, const std::vector<std::string>& searchFolders,
                      FileChecker& checker);

} // namespace lauvik
