// Byte-wise text helpers shared by every portable part: trimming a set of characters, ASCII upper-casing
// and comparing without regard to ASCII case. Only the letters a to z and A to Z are folded.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lauvik {

constexpr char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The text without the characters of the set at its start and at its end (whole runs, in any order).
std::string trimmed(const std::string& text, const char* set = " ");
// The same in place; cheaper when the text is kept.
void trimInPlace(std::string& text, const char* set = " ");
// Only the leading (or only the trailing) characters of the set removed.
std::string trimmedStart(const std::string& text, const char* set);
std::string trimmedEnd(const std::string& text, const char* set);

// Appends the pieces of the text between its separators, in order: n separators give n + 1 pieces.
void appendPieces(const std::string& text, const char* separator, std::vector<std::string>& pieces);

// A copy with a to z turned into A to Z; the length does not change.
std::string upperCased(std::string text);

// True when both texts are equal once a to z and A to Z are taken as one.
bool equalsIgnoringCase(const char* a, size_t aLength, const char* b, size_t bLength);
inline bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return equalsIgnoringCase(a.data(), a.size(), b.data(), b.size());
}
inline bool equalsIgnoringCase(const std::string& a, const char* b) {
    return equalsIgnoringCase(a.data(), a.size(), b, std::char_traits<char>::length(b));
}

} // namespace lauvik
