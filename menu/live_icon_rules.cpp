// The icon rules of live folder entries: wide paths checked and keyed as the narrow ones are.
#include "menu/live_icon_rules.h"

namespace lauvik {

namespace {

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool isDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Only ASCII reaches this, either as a checked drive letter or after typeIconKey's check for 0x80
// and above.
char upperAsciiOf(char16_t c) { return c >= u'a' && c <= u'z' ? char(c - u'a' + 'A') : char(c); }

// Encodes one code point in 1 to 4 bytes by range, e.g. 0xE9 becomes C3 A9. A lone surrogate gets
// the 3-byte form.
void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

} // namespace

bool mayTouchPath(const WideText& fullPath, DriveKinds& drives) {
    // Two leading separators mean a UNC or device path, which is never touched.
    if (fullPath.size() >= 2 && isSeparator(fullPath[0]) && isSeparator(fullPath[1])) return false;
    if (fullPath.size() < 3 || !isDriveLetter(fullPath[0]) || fullPath[1] != u':' || !isSeparator(fullPath[2]))
        return false;
    // The drive letter is upper-cased before it is asked about.
    return !drives.isRemote(upperAsciiOf(fullPath[0]));
}

std::string typeIconKey(const WideText& target, bool folder) {
    if (folder) return "\\";
    const size_t slash = target.find_last_of(u"\\/:");
    const size_t dot = target.find_last_of(u'.');
    // A dot before the last separator or colon is in a folder name, so "C:\a.b\file" has no
    // extension and yields "".
    if (dot == WideText::npos || (slash != WideText::npos && dot < slash)) return std::string();
    std::string key;
    for (size_t i = dot; i < target.size(); ++i) {
        if (target[i] >= 0x80) return std::string();
        key += upperAsciiOf(target[i]);
    }
    return key;
}

std::string iconCacheKey(const WideText& path) {
    bool ascii = true;
    for (char16_t c : path) ascii = ascii && c < 0x80;
    // ASCII code units are narrowed one for one, so the key equals the narrow path text.
    if (ascii) return std::string(path.begin(), path.end());
    std::string key = "?";
    for (size_t i = 0; i < path.size(); ++i) {
        uint32_t code = path[i];
        // A high surrogate followed by a low one combines into one code point, e.g. D83D DE00
        // gives 0x1F600, and the index skips the low half.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < path.size() && path[i + 1] >= 0xDC00 && path[i + 1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (path[++i] - 0xDC00);
        appendUtf8(key, code);
    }
    return key;
}

bool liveEntryIsFolder(bool hasSubmenu, int position, const WideText& target, const WideText& menuFolder) {
    // Position 0 with a non-empty target equal to the menu's folder is the heading open-folder
    // entry.
    return hasSubmenu || (position == 0 && !target.empty() && target == menuFolder);
}

} // namespace lauvik
