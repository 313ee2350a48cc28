// Trimming, upper-casing and case-blind comparison of 8-bit texts.
#include "common/text.h"

namespace lauvik {

namespace {
// The sets are a few characters long: a plain look through them beats the library's general search.
bool inSet(char c, const char* set) {
    // The loop ends at the set's terminator, so a NUL byte in the text never counts as a member.
    for (; *set; ++set)
        if (*set == c) return true;
    return false;
}
} // namespace

// For "  ab " with the set " ", begin is 2 and end is 3, so substr(2, 2) gives "ab". A text made
// only of set characters gives an empty result.
std::string trimmed(const std::string& text, const char* set) {
    const size_t begin = text.find_first_not_of(set);
    if (begin == std::string::npos) return std::string();
    const size_t end = text.find_last_not_of(set);
    return text.substr(begin, end - begin + 1);
}

// The trailing run goes first, so the leading scan stops at end. A text made only of set
// characters drives end to 0 and leaves an empty string.
void trimInPlace(std::string& text, const char* set) {
    size_t end = text.size();
    while (end > 0 && inSet(text[end - 1], set)) --end;
    size_t begin = 0;
    while (begin < end && inSet(text[begin], set)) ++begin;
    // Most lines need no change at all: nothing is rewritten then.
    if (end < text.size()) text.resize(end);
    // Erasing moves the kept bytes to the front in place.
    if (begin > 0) text.erase(0, begin);
}

std::string trimmedStart(const std::string& text, const char* set) {
    const size_t begin = text.find_first_not_of(set);
    // Like trimmed, a text made only of set characters gives an empty result.
    return begin == std::string::npos ? std::string() : text.substr(begin);
}

std::string trimmedEnd(const std::string& text, const char* set) {
    const size_t end = text.find_last_not_of(set);
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The text is taken by value, so the caller's string is left unchanged. Bytes outside a to z pass
// through.
std::string upperCased(std::string text) {
    for (char& c : text) c = upperAscii(c);
    return text;
}

bool equalsIgnoringCase(const char* a, size_t aLength, const char* b, size_t bLength) {
    // Texts of different lengths are never equal, so no byte is read then.
    if (aLength != bLength) return false;
    for (size_t i = 0; i < aLength; ++i)
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    return true;
}

// The pieces are appended, and what the vector already holds stays. "a,,b" with "," gives "a", ""
// and "b", and a trailing separator adds an empty last piece. An empty separator gives the whole
// text as one piece.
void appendPieces(const std::string& text, const char* separator, std::vector<std::string>& pieces) {
    const size_t width = std::char_traits<char>::length(separator);
    size_t start = 0;
    for (;;) {
        const size_t at = width ? text.find(separator, start, width) : std::string::npos;
        if (at == std::string::npos) {
            pieces.emplace_back(text, start);
            return;
        }
        pieces.emplace_back(text, start, at - start);
        start = at + width;
    }
}

} // namespace lauvik
