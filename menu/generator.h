// Folder-to-menu generator: walks a folder tree and writes menu definition text for it, one folder
// submenu per folder and one item per file that passes the file-type filter.
#pragma once

#include "menu/folder_names.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace lauvik {

// One entry of a folder listing, as the listing reports it.
struct DirEntry {
    std::string name; // as NameForm says: the long name, or the short one; for a name left out, a mere hint
    bool hidden = false;
    bool system = false;
    NameForm form = NameForm::AsListed;
    bool directory = false; // as the listing says; read only for a name left out, which has no path to ask about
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

// What a walk has found so far below its top folder: folders, and files whether or not they pass the filter.
struct WalkCounts {
    size_t folders = 0;
    size_t files = 0;
};

// The names of a walk that could not be written as listed: written by their short names, or left out (files
// that the filter would have let through, and folders).
struct NameCounts {
    size_t writtenShort = 0;
    size_t leftOut = 0;
};

// Told of every entry that the walk takes (not ".", "..", hidden or system ones), right after it was counted,
// and once more when the walk has run to its end; it only answers whether to go on. Called that often, it must
// be cheap when nothing is due.
class WalkProgress {
public:
    virtual ~WalkProgress() = default;
    // folderPart: the folder being read, followed by "\". False stops the walk for good.
    virtual bool proceed(const WalkCounts& counts, const std::string& folderPart) = 0;
    // The walk is complete; false drops its lines all the same (their reader is gone).
    virtual bool walkEnded(const WalkCounts& counts) = 0;
};

// One generation's walk: what it has written and found, and the folders it is inside, from the top down,
// with their identities fetched only once a link has been entered.
struct FolderWalk {
    struct Inside {
        explicit Inside(std::string part) : folderPart(std::move(part)) {}
        std::string folderPart; // the folder path followed by "\"
        bool asked = false;
        bool known = false;
        std::string identity;
    };
    FolderWalk(DirectoryLister& l, std::vector<std::string> types, WalkProgress* p = nullptr)
        : lister(l), fileTypeList(std::move(types)), progress(p) {}
    DirectoryLister& lister;
    std::vector<std::string> fileTypeList; // entry 1 is element 0
    WalkProgress* progress;                // may be null
    std::vector<std::string> generatedLines;
    WalkCounts counts;
    NameCounts names;
    bool stopped = false; // the progress hook asked to stop; the lines are incomplete
    std::vector<Inside> inside;
    int linksInside = 0; // links among the folders the walk is inside
};

// What a caption shows in place of an "=" of a name: the first "=" of a line ends its caption.
constexpr char equalsInCaption = '_';
// The caption of a generated line for a name: every "&" doubled (a single one would mark a mnemonic) and every
// "=" shown as equalsInCaption. The folder or command after the line's first "=" keeps the name whole.
std::string menuCaptionOf(const std::string& name);

// Spaces and "\" removed at both ends.
std::string trimFolderText(const std::string& folderText);
// Empty becomes "*.*"; then spaces and "|" removed at both ends.
std::string trimFileTypesText(const std::string& fileTypesText);
// The extension entries of a file-types text (entry 1 is element 0): trimmed, then split at every "|".
std::vector<std::string> fileTypeList(const std::string& fileTypesText);
// Whether a file name passes the filter of those entries.
bool passesFileTypeFilter(const std::vector<std::string>& fileTypeList, const std::string& fileName);

// Lists the folder of the pattern (a folder path followed by "\*.*"), appends its passing files'
// item lines, then one block per subfolder, walking each. Subfolder paths go to folderList after
// ownedCount, the last entry that belongs to the callers. Returns at once when the walk has stopped.
void walkFolder(const std::string& pattern, std::vector<std::string>& folderList, size_t ownedCount,
                FolderWalk& walk);

// The menu text lines for the folder tree named by folderText, files limited by fileTypesText (empty: all
// files); no lines at all when the progress hook stopped the walk (a finished walk gives two at least).
// names, when given, receives the counts of names written short or left out.
std::vector<std::string> generateFolderMenu(const std::string& folderText, const std::string& fileTypesText,
                                            DirectoryLister& lister, WalkProgress* progress = nullptr,
                                            NameCounts* names = nullptr);

// The text of the "Lauvik - Done" message: where the menu text went, and how many names were written by
// their short names or left out, when there are any.
std::string doneMessage(const NameCounts& names);

// The lines as one text, every line followed by CR LF.
std::string generatedText(const std::vector<std::string>& generatedLines);

} // namespace lauvik
