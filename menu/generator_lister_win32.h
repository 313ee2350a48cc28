// The folder walk's directory lister on the Win32 calls (FindFirstFileW listings whose names are written in the
// ANSI code page exactly, by their short names, or not at all; entry attributes taken from the listing just
// made, folder identities from the file index), and owners of the handles it opens.
#pragma once

#include "common/win32/handles.h"
#include "menu/generator.h"

#include <windows.h>

#include <string>
#include <vector>

namespace lauvik {

class Win32Lister : public DirectoryLister {
public:
    std::vector<DirEntry> list(const std::string& pattern) override;
    // The walk asks for the entries of the folder it has just listed, in listing order: the listing already
    // holds what GetFileAttributesA would return for them (a link's own attributes), so only other paths
    // cost a call.
    PathAttributes attributes(const std::string& path) override;
    // Volume serial number and file index: the same for a folder and for every link that leads to it.
    bool folderIdentity(const std::string& folderPart, std::string& identity) override;

    // What GetFileAttributesA says of a path.
    static PathAttributes platformAttributes(const std::string& path);

private:
    struct Listed {
        std::string name;
        DWORD attributes;
        bool reached; // by GetFileAttributesA of the folder part + name
    };
    std::string listedFolder_;   // the folder part of the last listing, "\" included
    std::vector<Listed> listed_; // its entries in listing order
    size_t next_ = 0;            // where the search for the next entry asked for starts
};

} // namespace lauvik
