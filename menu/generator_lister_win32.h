// The folder walk's directory lister on the Win32 calls: FindFirstFileA listings, entry attributes taken
// from the listing just made, folder identities from the file index.
#pragma once

#include "menu/generator.h"

#include <windows.h>

#include <string>
#include <vector>

namespace lauvik {

class FindHandle {
public:
    explicit FindHandle(HANDLE h) : handle(h) {}
    ~FindHandle() {
        if (handle != INVALID_HANDLE_VALUE) FindClose(handle);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    HANDLE handle;
};

class FileHandle {
public:
    explicit FileHandle(HANDLE h) : handle(h) {}
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool valid() const { return handle != INVALID_HANDLE_VALUE; }
    void close() {
        if (valid()) CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }
    HANDLE handle;
};

class Win32Lister : public DirectoryLister {
public:
    std::vector<DirEntry> list(const std::string& pattern) override {
        std::vector<DirEntry> entries;
        listedFolder.clear();
        listed.clear();
        next = 0;
        // The ANSI calls take at most MAX_PATH characters; a longer path is not passed on at all.
        if (pattern.size() >= MAX_PATH) return entries;
        WIN32_FIND_DATAA data;
        FindHandle find(FindFirstFileA(pattern.c_str(), &data));
        if (find.handle == INVALID_HANDLE_VALUE) return entries;
        const size_t slash = pattern.rfind('\\');
        if (slash != std::string::npos) listedFolder.assign(pattern, 0, slash + 1);
        do {
            DirEntry entry;
            entry.name = data.cFileName;
            entry.hidden = (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
            entry.system = (data.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
            if (slash != std::string::npos)
                listed.push_back(Listed{entry.name, data.dwFileAttributes, reachedByName(entry.name)});
            entries.push_back(std::move(entry));
        } while (FindNextFileA(find.handle, &data));
        return entries;
    }

    // The walk asks for the entries of the folder it has just listed, in listing order: the listing already
    // holds what GetFileAttributesA would return for them (a link's own attributes), so only other paths
    // cost a call.
    PathAttributes attributes(const std::string& path) override {
        if (path.size() >= MAX_PATH) return PathAttributes();
        if (!listedFolder.empty() && path.size() > listedFolder.size() &&
            path.compare(0, listedFolder.size(), listedFolder) == 0) {
            // Searched from just after the entry asked for last, so asking in listing order costs one compare.
            for (size_t k = 0; k < listed.size(); ++k) {
                const size_t i = (next + k) % listed.size();
                if (path.compare(listedFolder.size(), std::string::npos, listed[i].name) == 0) {
                    next = i + 1;
                    if (listed[i].reached) return attributesOf(listed[i].attributes);
                    break;
                }
            }
        }
        return platformAttributes(path);
    }

    // What GetFileAttributesA says of a path.
    static PathAttributes platformAttributes(const std::string& path) {
        if (path.size() >= MAX_PATH) return PathAttributes();
        return attributesOf(GetFileAttributesA(path.c_str()));
    }

    // Volume serial number and file index: the same for a folder and for every link that leads to it.
    bool folderIdentity(const std::string& folderPart, std::string& identity) override {
        if (folderPart.size() >= MAX_PATH) return false;
        // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileA open a folder.
        FileHandle folder(CreateFileA(folderPart.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!folder.valid()) return false;
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(folder.handle, &info)) return false;
        if (info.nFileIndexHigh == 0 && info.nFileIndexLow == 0) return false; // no index on this volume
        identity = std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) + ":" +
                   std::to_string(info.nFileIndexLow);
        return true;
    }

private:
    static PathAttributes attributesOf(DWORD attributes) {
        PathAttributes result;
        if (attributes == INVALID_FILE_ATTRIBUTES) return result;
        result.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // Junctions and symbolic links; Wine reports Unix symbolic links the same way.
        result.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        return result;
    }

    // Whether folder + name leads GetFileAttributesA to the very entry listed. Path parsing drops a last
    // name's trailing dots and spaces and takes device names (NUL, COM1.txt) for devices; "?" stands for a
    // character the ANSI code page cannot show, and ":" would name a stream.
    static bool reachedByName(const std::string& name) {
        if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
        if (name.find_first_of("?*:") != std::string::npos) return false;
        std::string base = name.substr(0, name.find('.'));
        while (!base.empty() && base.back() == ' ') base.pop_back();
        for (char& c : base)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return false;
        if (base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
            base[3] >= '1' && base[3] <= '9')
            return false;
        return true;
    }

    struct Listed {
        std::string name;
        DWORD attributes;
        bool reached; // by GetFileAttributesA of the folder part + name
    };
    std::string listedFolder;    // the folder part of the last listing, "\" included
    std::vector<Listed> listed;  // its entries in listing order
    size_t next = 0;             // where the search for the next entry asked for starts
};

} // namespace lauvik
