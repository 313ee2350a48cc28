// FindFirstFileA listings, attributes and folder identities for the folder walk.
#include "menu/generator_lister_win32.h"

#include "menu/folder_names.h"

namespace lauvik {

namespace {

PathAttributes attributesOf(DWORD attributes) {
    PathAttributes result;
    if (attributes == INVALID_FILE_ATTRIBUTES) return result;
    result.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Junctions and symbolic links; Wine reports Unix symbolic links the same way.
    result.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return result;
}

} // namespace

std::vector<DirEntry> Win32Lister::list(const std::string& pattern) {
    std::vector<DirEntry> entries;
    listedFolder_.clear();
    listed_.clear();
    next_ = 0;
    // The ANSI calls take at most MAX_PATH characters; a longer path is not passed on at all.
    if (pattern.size() >= MAX_PATH) return entries;
    WIN32_FIND_DATAA data;
    FindHandle find(FindFirstFileA(pattern.c_str(), &data));
    if (!find.valid()) return entries;
    const size_t slash = pattern.rfind('\\');
    if (slash != std::string::npos) listedFolder_.assign(pattern, 0, slash + 1);
    do {
        DirEntry entry;
        entry.name = data.cFileName;
        entry.hidden = (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
        entry.system = (data.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
        if (slash != std::string::npos)
            listed_.push_back(Listed{entry.name, data.dwFileAttributes, reachedByName(entry.name)});
        entries.push_back(std::move(entry));
    } while (FindNextFileA(find.get(), &data));
    return entries;
}

PathAttributes Win32Lister::attributes(const std::string& path) {
    if (path.size() >= MAX_PATH) return PathAttributes();
    if (!listedFolder_.empty() && path.size() > listedFolder_.size() &&
        path.compare(0, listedFolder_.size(), listedFolder_) == 0) {
        // Searched from just after the entry asked for last, so asking in listing order costs one compare.
        for (size_t k = 0; k < listed_.size(); ++k) {
            const size_t i = (next_ + k) % listed_.size();
            if (path.compare(listedFolder_.size(), std::string::npos, listed_[i].name) == 0) {
                next_ = i + 1;
                if (listed_[i].reached) return attributesOf(listed_[i].attributes);
                break;
            }
        }
    }
    return platformAttributes(path);
}

PathAttributes Win32Lister::platformAttributes(const std::string& path) {
    if (path.size() >= MAX_PATH) return PathAttributes();
    return attributesOf(GetFileAttributesA(path.c_str()));
}

bool Win32Lister::folderIdentity(const std::string& folderPart, std::string& identity) {
    if (folderPart.size() >= MAX_PATH) return false;
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileA open a folder.
    FileHandle folder(CreateFileA(folderPart.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.valid()) return false;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(folder.get(), &info)) return false;
    if (info.nFileIndexHigh == 0 && info.nFileIndexLow == 0) return false; // no index on this volume
    identity = std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) + ":" +
               std::to_string(info.nFileIndexLow);
    return true;
}

} // namespace lauvik
