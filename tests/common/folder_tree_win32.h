// Folder trees on the real file system for the generator's Wine tests and benchmarks: made, counted, removed.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace folder_tree {

struct Tree {
    std::string root;
    size_t folders = 0; // below the root
    size_t files = 0;
};

inline bool makeFile(const std::string& path) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    CloseHandle(f);
    return true;
}

inline void removeTree(const std::string& path) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((path + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = data.cFileName;
            if (name == "." || name == "..") continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(path + "\\" + name);
            else
                DeleteFileA((path + "\\" + name).c_str());
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    RemoveDirectoryA(path.c_str());
}

namespace detail {

inline void makeLevel(const std::string& folder, const std::vector<int>& widths, size_t level,
                      const std::vector<std::string>& prefixes, int filesPerFolder, Tree& tree) {
    static const char* const kinds[] = {".exe", ".txt", ".jpg", ".lnk", ".ini"};
    for (int i = 0; i < filesPerFolder; ++i)
        if (makeFile(folder + "\\file" + std::to_string(i) + kinds[i % 5])) ++tree.files;
    if (level == widths.size()) return;
    for (int i = 0; i < widths[level]; ++i) {
        const std::string sub = folder + "\\" + prefixes[level % prefixes.size()] + std::to_string(i);
        if (!CreateDirectoryA(sub.c_str(), nullptr)) continue;
        ++tree.folders;
        makeLevel(sub, widths, level + 1, prefixes, filesPerFolder, tree);
    }
}

} // namespace detail

// A tree below root: widths[0] folders, each holding widths[1] folders, and so on; filesPerFolder files in
// every folder below the root. Folders of level n are named prefixes[n] followed by a number.
inline Tree makeTree(const std::string& root, const std::vector<int>& widths, int filesPerFolder,
                     const std::vector<std::string>& prefixes = {"F"}) {
    Tree tree;
    tree.root = root;
    CreateDirectoryA(root.c_str(), nullptr);
    for (int i = 0; i < (widths.empty() ? 0 : widths[0]); ++i) {
        const std::string sub = root + "\\" + prefixes[0] + std::to_string(i);
        if (!CreateDirectoryA(sub.c_str(), nullptr)) continue;
        ++tree.folders;
        detail::makeLevel(sub, widths, 1, prefixes, filesPerFolder, tree);
    }
    return tree;
}

} // namespace folder_tree
