// A plain second reading of menu definition text for the fuzz targets: lines, their kinds, and which
// menu each line opens or stands in, written from the format's rules without the builder's tables.
#pragma once

#include <string>
#include <vector>

namespace fuzzref {

enum class Kind { End, Separator, Closer, FolderSubmenu, PlainSubmenu, Item, Unread };

inline std::string trimSpaces(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.substr(b, e - b);
}

inline bool isLineTag(const std::string& t) {
    static const char tag[] = "<LINE>";
    if (t.size() != 6) return false;
    for (size_t i = 0; i < 6; ++i) {
        char c = t[i];
        if (c >= 'a' && c <= 'z') c = char(c - 32);
        if (c != tag[i]) return false;
    }
    return true;
}

inline Kind kindOf(const std::string& t) {
    if (t.empty()) return Kind::End;
    if (isLineTag(t)) return Kind::Separator;
    const bool tag = t.front() == '<' && t.back() == '>';
    if (tag && t.size() >= 2 && t[1] == '/') return Kind::Closer;
    if (tag) return t.find('=') != std::string::npos ? Kind::FolderSubmenu : Kind::PlainSubmenu;
    return Kind::Item;
}

// Whole runs of the given characters removed at both ends.
inline std::string stripRuns(const std::string& s, const std::string& chars) {
    size_t b = 0, e = s.size();
    while (b < e && chars.find(s[b]) != std::string::npos) ++b;
    while (e > b && chars.find(s[e - 1]) != std::string::npos) --e;
    return s.substr(b, e - b);
}

inline std::string beforeFirstEquals(const std::string& s) { return s.substr(0, s.find('=')); }

struct MenuText {
    std::vector<std::string> rawLines;     // 1-based, as split at CR LF
    std::vector<std::string> trimmedLines; // 1-based; lines after the end of the menu stay as split
    std::vector<Kind> kinds;               // 1-based; Unread after the end of the menu
    size_t lineCount = 0;
    // Per menu (0 the root).
    std::vector<int> parent{0};
    std::vector<bool> folder{false};
    std::vector<size_t> openingLine{0};
    std::vector<std::string> folderText{std::string()};
    // Per line: the menu an item stands in directly (items only, else -1).
    std::vector<int> itemMenu;
    size_t lastItemLine = 0;
};

inline MenuText readMenuText(const std::string& text) {
    MenuText m;
    m.rawLines.emplace_back();
    size_t start = 0;
    for (;;) {
        size_t at = text.find("\r\n", start);
        m.rawLines.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 2;
    }
    m.lineCount = m.rawLines.size() - 1;
    m.trimmedLines = m.rawLines;
    m.kinds.assign(m.lineCount + 1, Kind::Unread);
    m.itemMenu.assign(m.lineCount + 1, -1);
    int current = 0;
    for (size_t j = 1; j <= m.lineCount; ++j) {
        const std::string t = trimSpaces(m.rawLines[j]);
        m.trimmedLines[j] = t;
        const Kind kind = kindOf(t);
        m.kinds[j] = kind;
        if (kind == Kind::End) break;
        if (kind == Kind::Closer) {
            current = m.parent[size_t(current)];
        } else if (kind == Kind::FolderSubmenu || kind == Kind::PlainSubmenu) {
            const bool isFolder = kind == Kind::FolderSubmenu;
            m.parent.push_back(current);
            m.folder.push_back(isFolder);
            m.openingLine.push_back(j);
            std::string folderText;
            if (isFolder) {
                size_t b = t.find('=') + 1;
                while (b < t.size() && t[b] == ' ') ++b;
                // A network path keeps its two backslashes; any other run of them goes with the spaces.
                const bool network = b + 2 < t.size() && t[b] == '\\' && t[b + 1] == '\\' && t[b + 2] != '\\' &&
                                     t[b + 2] != ' ' && t[b + 2] != '>';
                while (!network && b < t.size() && (t[b] == ' ' || t[b] == '\\')) ++b;
                folderText = t.substr(b);
            }
            m.folderText.push_back(folderText);
            current = int(m.parent.size()) - 1;
        } else if (kind == Kind::Item) {
            m.itemMenu[j] = current;
            m.lastItemLine = j;
        }
    }
    return m;
}

// The command id of a line, or 0 when it does not fit in the 16 bits of WM_COMMAND.
inline int commandIdOf(size_t line) { return 6000 + line <= 65535 ? int(6000 + line) : 0; }

} // namespace fuzzref
