// The folder walk, the file-type filter and the generated lines, over a directory lister.
#include "menu/generator.h"

#include "common/text.h"

namespace lauvik {

std::string menuCaptionOf(const std::string& name) {
    std::string caption;
    caption.reserve(name.size() + 4);
    for (char c : name) {
        if (c == '&') caption += "&&";
        else caption += c == '=' ? equalsInCaption : c;
    }
    return caption;
}

std::string trimFolderText(const std::string& folderText) { return trimmed(folderText, " \\"); }

std::string trimFileTypesText(const std::string& fileTypesText) {
    return trimmed(fileTypesText.empty() ? std::string("*.*") : fileTypesText, " |");
}

std::vector<std::string> fileTypeList(const std::string& fileTypesText) {
    std::vector<std::string> types;
    appendPieces(trimFileTypesText(fileTypesText), "|", types);
    return types;
}

bool passesFileTypeFilter(const std::vector<std::string>& fileTypeList, const std::string& fileName) {
    if (!fileTypeList.empty() && fileTypeList.front() == "*.*") return true;
    const size_t dot = fileName.rfind('.');
    const size_t start = dot == std::string::npos ? 0 : dot + 1;
    for (const std::string& entry : fileTypeList)
        if (equalsIgnoringCase(entry.data(), entry.size(), fileName.data() + start, fileName.size() - start))
            return true;
    return false;
}

namespace {

std::string folderPartOf(const std::string& pattern) {
    // Every pattern the walk builds ends in the wildcard; only that trailing one is taken off.
    const size_t wildcard = 3;
    if (pattern.size() >= wildcard && pattern.compare(pattern.size() - wildcard, wildcard, "*.*") == 0)
        return pattern.substr(0, pattern.size() - wildcard);
    return pattern;
}

// Whether entering the folder would lead the walk into a folder it is already inside. Below no link the
// walk follows the real tree downward and cannot come back, so identities are fetched only after a link.
bool alreadyInside(FolderWalk& walk, const std::string& folderPart, bool link) {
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

// Counts an entry and asks the progress hook whether to go on.
bool proceedAfter(FolderWalk& walk, bool folder, const std::string& folderPart) {
    ++(folder ? walk.counts.folders : walk.counts.files);
    if (walk.progress && !walk.progress->proceed(walk.counts, folderPart)) walk.stopped = true;
    return !walk.stopped;
}

} // namespace

void walkFolder(const std::string& pattern, std::vector<std::string>& folderList, size_t ownedCount,
                FolderWalk& walk) {
    if (walk.stopped) return;
    const std::string folderPart = folderPartOf(pattern);
    // The whole listing is taken before any subfolder is visited: one listing open at a time.
    const std::vector<DirEntry> entries = walk.lister.list(pattern);

    const size_t firstOwn = ownedCount + 1;
    size_t lastOwn = ownedCount;
    std::vector<bool> links;         // of this call's folders, in order
    std::vector<std::string> names; // their names: a "\" found in a path may be half of a two-byte character
    for (const DirEntry& entry : entries) {
        if (entry.name == "." || entry.name == ".." || entry.hidden || entry.system) continue;
        if (entry.form == NameForm::LeftOut) {
            if (entry.directory || passesFileTypeFilter(walk.fileTypeList, entry.name)) ++walk.names.leftOut;
            continue;
        }
        const bool isShort = entry.form == NameForm::Short;
        const std::string path = folderPart + entry.name;
        const PathAttributes attributes = walk.lister.attributes(path);
        if (attributes.directory) {
            // Later siblings' children reuse the entries an earlier sibling's children left.
            ++lastOwn;
            folderList.resize(lastOwn);
            folderList.push_back(path);
            links.push_back(attributes.link);
            names.push_back(entry.name);
            walk.names.writtenShort += isShort ? 1 : 0;
        } else if (passesFileTypeFilter(walk.fileTypeList, entry.name)) {
            walk.generatedLines.push_back(menuCaptionOf(entry.name) + "=.\\" + entry.name);
            walk.names.writtenShort += isShort ? 1 : 0;
        }
        if (!proceedAfter(walk, attributes.directory, folderPart)) return;
    }

    for (size_t i = firstOwn; i <= lastOwn; ++i) {
        const std::string folder = folderList[i];
        const std::string caption = menuCaptionOf(names[i - firstOwn]);
        const bool link = links[i - firstOwn];
        walk.generatedLines.push_back("<" + caption + "=" + folder + ">");
        // A link back to a folder the walk is inside gets its block but is not entered again.
        if (!alreadyInside(walk, folder + "\\", link)) {
            walk.inside.emplace_back(folder + "\\");
            walk.linksInside += link ? 1 : 0;
            walkFolder(folder + "\\*.*", folderList, lastOwn, walk);
            walk.linksInside -= link ? 1 : 0;
            walk.inside.pop_back();
            if (walk.stopped) return;
        }
        walk.generatedLines.push_back("</" + caption + ">");
    }
}

std::vector<std::string> generateFolderMenu(const std::string& folderText, const std::string& fileTypesText,
                                            DirectoryLister& lister, WalkProgress* progress, NameCounts* names) {
    const std::string top = trimFolderText(folderText);
    const std::string topCaption = menuCaptionOf(top);
    FolderWalk walk(lister, fileTypeList(fileTypesText), progress);
    std::vector<std::string> folderList(1, top);
    walk.inside.emplace_back(top + "\\");

    walk.generatedLines.push_back("<" + topCaption + "=" + top + ">");
    walkFolder(top + "\\*.*", folderList, 0, walk);
    if (walk.stopped || (progress && !progress->walkEnded(walk.counts))) return {};
    walk.generatedLines.push_back("</" + topCaption + ">");
    if (names) *names = walk.names;
    return std::move(walk.generatedLines);
}

std::string doneMessage(const NameCounts& names) {
    std::string text = "The generated menu code has been placed in the top box.\r\n\r\n"
                       "To use it, you will need to copy and paste it to the bottom box.";
    const size_t written = names.writtenShort;
    const size_t left = names.leftOut;
    if (written == 0 && left == 0) return text;
    text += "\r\n";
    if (written == 1)
        text += "\r\n1 name that this computer's code page cannot show was written by its short (8.3) name.";
    else if (written > 1)
        text += "\r\n" + std::to_string(written) +
                " names that this computer's code page cannot show were written by their short (8.3) names.";
    if (left == 1)
        text += "\r\n1 name that this computer's code page cannot show was left out: it has no short name that can "
                "stand in for it.";
    else if (left > 1)
        text += "\r\n" + std::to_string(left) +
                " names that this computer's code page cannot show were left out: they have no short names that can "
                "stand in for them.";
    return text;
}

std::string generatedText(const std::vector<std::string>& generatedLines) {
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
