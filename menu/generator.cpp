// The folder walk, the file-type filter and the generated lines, over a directory lister.
#include "menu/generator.h"

namespace lauvik {

std::vector<std::string> generatedLines;
std::vector<std::string> fileTypeList;

static std::string trimChars(const std::string& text, const char* chars) {
    size_t begin = text.find_first_not_of(chars);
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(chars);
    return text.substr(begin, end - begin + 1);
}

std::string trimFolderText(const std::string& folderText) { return trimChars(folderText, " \\"); }

std::string trimFileTypesText(const std::string& fileTypesText) {
    return trimChars(fileTypesText.empty() ? std::string("*.*") : fileTypesText, " |");
}

void setFileTypes(const std::string& fileTypesText) {
    const std::string text = trimFileTypesText(fileTypesText);
    fileTypeList.clear();
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        if (bar == std::string::npos) {
            fileTypeList.emplace_back(text, start);
            return;
        }
        fileTypeList.emplace_back(text, start, bar - start);
        start = bar + 1;
    }
}

static char upperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

static bool equalsIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    return true;
}

bool passesFileTypeFilter(const std::string& fileName) {
    if (!fileTypeList.empty() && fileTypeList.front() == "*.*") return true;
    size_t dot = fileName.rfind('.');
    const std::string extension = dot == std::string::npos ? fileName : fileName.substr(dot + 1);
    for (const std::string& entry : fileTypeList)
        if (equalsIgnoringAsciiCase(entry, extension)) return true;
    return false;
}

static std::string folderPartOf(const std::string& pattern) {
    // Every pattern the walk builds ends in the wildcard; only that trailing one is taken off.
    const size_t wildcard = 3;
    if (pattern.size() >= wildcard && pattern.compare(pattern.size() - wildcard, wildcard, "*.*") == 0)
        return pattern.substr(0, pattern.size() - wildcard);
    return pattern;
}

static std::string lastNameOf(const std::string& path) {
    size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether entering the folder would lead the walk into a folder it is already inside. Below no link the
// walk follows the real tree downward and cannot come back, so identities are fetched only after a link.
static bool alreadyInside(FolderWalk& walk, const std::string& folderPart, bool link) {
    if (!link && walk.linksInside == 0) return false;
    std::string identity;
    if (!walk.lister.folderIdentity(folderPart, identity)) return false;
    for (FolderWalk::Inside& folder : walk.inside) {
        if (!folder.asked) {
            folder.asked = true;
            folder.known = walk.lister.folderIdentity(folder.folderPart, folder.identity);
        }
        if (folder.known && folder.identity == identity) return true;
    }
    return false;
}

void walkFolder(const std::string& pattern, std::vector<std::string>& folderList, size_t ownedCount,
                FolderWalk& walk) {
    const std::string folderPart = folderPartOf(pattern);
    // The whole listing is taken before any subfolder is visited: one listing open at a time.
    const std::vector<DirEntry> entries = walk.lister.list(pattern);

    const size_t firstOwn = ownedCount + 1;
    size_t lastOwn = ownedCount;
    std::vector<bool> links; // of this call's folders, in order
    for (const DirEntry& entry : entries) {
        if (entry.name == "." || entry.name == ".." || entry.hidden || entry.system) continue;
        const std::string path = folderPart + entry.name;
        const PathAttributes attributes = walk.lister.attributes(path);
        if (attributes.directory) {
            // Later siblings' children reuse the entries an earlier sibling's children left.
            ++lastOwn;
            folderList.resize(lastOwn);
            folderList.push_back(path);
            links.push_back(attributes.link);
        } else if (passesFileTypeFilter(entry.name)) {
            generatedLines.push_back(entry.name + "=.\\" + entry.name);
        }
    }

    for (size_t i = firstOwn; i <= lastOwn; ++i) {
        const std::string folder = folderList[i];
        const std::string name = lastNameOf(folder);
        const bool link = links[i - firstOwn];
        generatedLines.push_back("<" + name + "=" + folder + ">");
        // A link back to a folder the walk is inside gets its block but is not entered again.
        if (!alreadyInside(walk, folder + "\\", link)) {
            walk.inside.emplace_back(folder + "\\");
            walk.linksInside += link ? 1 : 0;
            walkFolder(folder + "\\*.*", folderList, lastOwn, walk);
            walk.linksInside -= link ? 1 : 0;
            walk.inside.pop_back();
        }
        generatedLines.push_back("</" + name + ">");
    }
}

void generateFolderMenu(std::string folderText, std::string fileTypesText, DirectoryLister& lister) {
    generatedLines.clear();
    fileTypeList.clear();
    const std::string top = trimFolderText(folderText);
    setFileTypes(fileTypesText);

    std::vector<std::string> folderList(1, top);
    FolderWalk walk(lister);
    walk.inside.emplace_back(top + "\\");

    generatedLines.push_back("<" + top + "=" + top + ">");
    walkFolder(top + "\\*.*", folderList, 0, walk);
    generatedLines.push_back("</" + top + ">");
}

std::string generatedText() {
    size_t size = 0;
    for (const std::string& line : generatedLines) size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : generatedLines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

} // namespace lauvik
