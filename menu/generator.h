// Folder-to-menu generator: walks a folder tree and writes menu definition text for it, one folder
// submenu per folder and one item per file that passes the file-type filter.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lauvik {

// One entry of a folder listing, as the listing reports it.
struct DirEntry {
    std::string name; // the long name
    bool hidden = false;
    bool system = false;
};

// What the attributes of a path say; all false when they cannot be read.
struct PathAttributes {
    bool directory = false;
    bool link = false; // a junction or symbolic link (reparse point)
};

// What the walk needs of a file system. Paths use "\" separators as the walk builds them.
class DirectoryLister {
public:
    virtual ~DirectoryLister() = default;
    // The entries that the pattern (a folder path followed by "\*.*") lists, in listing order, "." and
    // ".." included. The listing is complete and closed when this returns. A folder that cannot be
    // listed yields nothing.
    virtual std::vector<DirEntry> list(const std::string& pattern) = 0;
    // The attributes of a path; the walk takes a path whose attributes cannot be read for a file.
    virtual PathAttributes attributes(const std::string& path) = 0;
    // An identity of the folder that is the same for every path (links included) that leads to it.
    // folderPart is the folder path followed by "\". False when no identity can be had. Asked for only
    // where a link may have led the walk back into itself.
    virtual bool folderIdentity(const std::string& folderPart, std::string& identity) = 0;
};

// State that one generation shares across its whole walk: the folders it is inside, from the top
// down, with their identities fetched only once a link has been entered.
struct FolderWalk {
    struct Inside {
        explicit Inside(std::string part) : folderPart(std::move(part)) {}
        std::string folderPart; // the folder path followed by "\"
        bool asked = false;
        bool known = false;
        std::string identity;
    };
    explicit FolderWalk(DirectoryLister& l) : lister(l) {}
    DirectoryLister& lister;
    std::vector<Inside> inside;
    int linksInside = 0; // links among the folders the walk is inside
};

// The lines of the last generation (entry 1 of the list is element 0); its size is the count.
extern std::vector<std::string> generatedLines;
// The extension entries of the last generation's file-types text (entry 1 is element 0).
extern std::vector<std::string> fileTypeList;

// Spaces and "\" removed at both ends.
std::string trimFolderText(const std::string& folderText);
// Empty becomes "*.*"; then spaces and "|" removed at both ends.
std::string trimFileTypesText(const std::string& fileTypesText);
// Fills fileTypeList from the file-types text: trimmed, then split at every "|".
void setFileTypes(const std::string& fileTypesText);
// Whether a file name passes the filter of fileTypeList.
bool passesFileTypeFilter(const std::string& fileName);

// Lists the folder of the pattern (a folder path followed by "\*.*"), appends its passing files'
// item lines, then one block per subfolder, walking each. Subfolder paths go to folderList after
// ownedCount, the last entry that belongs to the callers.
void walkFolder(const std::string& pattern, std::vector<std::string>& folderList, size_t ownedCount,
                FolderWalk& walk);

// Empties generatedLines and refills it with the menu text for the folder tree named by folderText,
// files limited by fileTypesText (empty: all files).
void generateFolderMenu(std::string folderText, std::string fileTypesText, DirectoryLister& lister);

// generatedLines as one text, every line followed by CR LF.
std::string generatedText();

} // namespace lauvik
