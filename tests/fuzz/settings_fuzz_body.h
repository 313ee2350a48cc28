// The settings fuzz targets' one body: loading an instance's settings from an INI section as a user may have
// left it, saving over it and loading back, against an in-memory section with the private-profile functions'
// rules, in a given layout of the format (settings_fuzz: small chunks, so that thousands of inputs a second
// reach every limit; settings_big_fuzz: the real sizes).
// Input: a mode byte (bits 0-1: no padding, or 'x' characters in front so that the text reaches a chunk
// boundary at one, two or three chunk lengths, or the chunk-count limit when the byte is 255; bits 2-7: how far
// short of it the padding stops), a byte whose bit 7 asks for an earlier save of a two-chunk text into the
// section, whose bit 6 turns the record's icons off and whose bits 0-5 give the caption's length, the caption's
// bytes, then the menu text up to the first NUL byte; after that NUL, the section's lines as they stood in the
// file before (see sectionOf).
#pragma once

#include "common/text.h"
#include "records/settings.h"
#include "tests/common/memory_profile_store.h"
#include "tests/fuzz/fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace settings_fuzz {

using namespace lauvik;

// "LauvikText" in any case and a number from 1 to the layout's last chunk in plain decimal.
inline bool isChunkKey(const std::string& key, const SettingsLayout& layout) {
    if (key.size() < 11 || key.size() > 13 || !MemoryProfileStore::sameKey(key.substr(0, 10), "LauvikText"))
        return false;
    const std::string number = key.substr(10);
    if (number[0] == '0' || number.find_first_not_of("0123456789") != std::string::npos) return false;
    return std::stoi(number) <= layout.maxChunks;
}

// The keys the settings code reads and writes.
inline bool isOwnKey(const std::string& key, const SettingsLayout& layout) {
    return MemoryProfileStore::sameKey(key, openFolderTextKey) || MemoryProfileStore::sameKey(key, menuIconsKey) ||
           isChunkKey(key, layout);
}

// The section store, checking what the settings code asks of it.
struct CheckedStore : MemoryProfileStore {
    explicit CheckedStore(const SettingsLayout& layout) : layout(layout) {}
    const SettingsLayout& layout;
    std::string read(const std::string& key, size_t bufferSize) override {
        FUZZ_CHECK(isOwnKey(key, layout), "only the plug-in's keys are read");
        FUZZ_CHECK(bufferSize == layout.readBuffer, "every value is read with the layout's buffer");
        return MemoryProfileStore::read(key, bufferSize);
    }
    void write(const std::string& key, const std::string& value) override {
        FUZZ_CHECK(isOwnKey(key, layout), "only the caption, the icon choice and the chunk keys are written");
        FUZZ_CHECK(key != menuIconsKey || value == "0", "the icon choice is written only as 0");
        FUZZ_CHECK(value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos,
                   "a written value holds no line break and no NUL (the INI line would break)");
        MemoryProfileStore::write(key, value);
    }
    bool remove(const std::string& key) override {
        FUZZ_CHECK(isChunkKey(key, layout) || key == menuIconsKey, "only chunk keys and the icon choice are removed");
        return MemoryProfileStore::remove(key);
    }
};

// A key name of the fuzz input: digits alone stand for "LauvikText" and those digits ("03" included), "f" for
// the caption's key, "i" for the icon choice's; a leading "c" gives them in lower case, "C" in upper case.
// Anything else is the name itself.
inline std::string keyOf(std::string word) {
    char spelling = 0;
    if (word.size() > 1 && (word[0] == 'c' || word[0] == 'C')) {
        spelling = word[0];
        word.erase(0, 1);
    }
    std::string key;
    if (word == "f")
        key = openFolderTextKey;
    else if (word == "i")
        key = menuIconsKey;
    else if (!word.empty() && word.find_first_not_of("0123456789") == std::string::npos)
        key = "LauvikText" + word;
    else
        return spelling ? spelling + word : word;
    for (char& c : key)
        if (spelling == 'c' && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        else if (spelling == 'C' && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

// The section's lines as the private-profile functions read them from a file: lines end at CR or LF;
// blanks before a line, around its "=" and at its end do not count; a line without "=" is a key without a
// value; a line starting with "[" begins the next section. In the input, byte 1 followed by two bytes a and b
// stands for a run of a * 256 + b 'w' characters, so that values can outgrow the read buffer; NUL bytes are
// dropped.
inline void sectionOf(const uint8_t* data, size_t size, MemoryProfileStore& store, const SettingsLayout& layout) {
    // Runs reach a little beyond the read buffer, whatever its size.
    const size_t longestRun = std::min<size_t>(65535, layout.readBuffer * 2 + 16);
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 1 && i + 2 < size) {
            text.append((size_t(data[i + 1]) * 256 + data[i + 2]) % (longestRun + 1), 'w');
            i += 2;
        } else if (data[i] != 0) { // a C text holds none
            text += char(data[i]);
        }
    }
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        std::string line = trimmed(text.substr(at, end - at), " \t");
        at = end + 1;
        if (line.empty()) continue;
        if (line[0] == '[') break;
        size_t equals = line.find('=');
        std::string key = trimmed(line.substr(0, equals), " \t");
        std::string value = equals == std::string::npos ? std::string() : trimmed(line.substr(equals + 1), " \t");
        store.add(keyOf(key), value);
    }
}

inline bool isBreak(char c) { return c == '\r' || c == '\n'; }

// Length of the stored form: every line break (CR LF, or CR or LF alone) takes two characters.
inline size_t storedLength(const std::string& text) {
    size_t length = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        length += isBreak(text[i]) ? 2 : 1;
    }
    return length;
}

// What a load gives back after a save of the padding ('x' characters) followed by text: only the first 200
// chunks of stored form reach the section (a line break cut in half leaves its "%"); spaces at both ends are
// lost; every line break, and every "%b" typed in the text, comes back as CR LF; one line break at the very
// end is lost.
inline std::string expectedMenuText(size_t padding, const std::string& text, const SettingsLayout& layout) {
    const size_t storedLimit = layout.chunkLength * size_t(layout.maxChunks);
    std::string kept;
    size_t length = padding;
    for (size_t i = 0; i < text.size() && length < storedLimit; ++i) {
        const bool pair = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if (!isBreak(text[i])) {
            kept += text[i];
            ++length;
        } else if (length + 2 <= storedLimit) {
            kept += pair ? "\r\n" : std::string(1, text[i]);
            length += 2;
        } else {
            kept += '%';
            ++length;
        }
        if (pair) ++i;
    }
    size_t b = 0, e = kept.size();
    while (padding == 0 && b < e && kept[b] == ' ') ++b;
    while (e > b && kept[e - 1] == ' ') --e;
    std::string out(padding, 'x');
    for (size_t i = b; i < e; ++i) {
        const bool pair = kept[i] == '\r' && i + 1 < e && kept[i + 1] == '\n';
        const bool escape = kept[i] == '%' && i + 1 < e && kept[i + 1] == 'b';
        if (pair || escape || isBreak(kept[i])) {
            out += "\r\n";
            if (pair || escape) ++i;
        } else {
            out += kept[i];
        }
    }
    if (out.size() - padding >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.erase(out.size() - 2);
    return out;
}

// What a load gives back of a caption: at most 47 characters up to a NUL; the value is written unquoted, so it
// also ends at a line break, and the reader drops blanks at its ends and a pair of outer quotes.
inline std::string expectedCaption(const std::string& caption) {
    std::string c = caption.substr(0, std::min(caption.find('\0'), size_t(47)));
    c.erase(std::min(c.find_first_of("\r\n"), c.size()));
    size_t b = 0, e = c.size();
    while (b < e && (c[b] == ' ' || c[b] == '\t')) ++b;
    while (e > b && (c[e - 1] == ' ' || c[e - 1] == '\t')) --e;
    c = c.substr(b, e - b);
    if (c.size() >= 2 && (c[0] == '"' || c[0] == '\'') && c.back() == c[0]) c = c.substr(1, c.size() - 2);
    return c;
}

inline void checkCaptionField(const InstanceRecord& record) {
    const size_t end = strnlen(record.openFolderText, sizeof record.openFolderText);
    FUZZ_CHECK(end <= 47, "the caption field keeps its NUL");
    for (size_t i = end; i < sizeof record.openFolderText; ++i)
        FUZZ_CHECK(record.openFolderText[i] == '\0', "the caption field is zero after its text");
}

// A load of whatever the section holds: the text is made of what the chunk keys give, line breaks only as
// CR LF, and the section stays as it was.
inline void checkLoadOfAnySection(MemoryProfileStore& store, const SettingsLayout& layout) {
    const std::vector<MemoryProfileStore::Line> before = store.lines;
    std::string joined;
    for (int n = 1; n <= layout.maxChunks; ++n) {
        std::string chunk = store.MemoryProfileStore::read(chunkKey(n), layout.readBuffer);
        if (chunk.empty()) break;
        joined += chunk;
    }
    const std::string caption = store.MemoryProfileStore::read(openFolderTextKey, layout.readBuffer);

    InstanceRecord loaded;
    storeOpenFolderText(loaded, "Some earlier caption");
    loaded.menuText = "some earlier text";
    loaded.menuIcons = false;
    loadInstanceSettings(loaded, store, layout);

    checkCaptionField(loaded);
    FUZZ_CHECK(openFolderTextOf(loaded) == caption.substr(0, std::min(caption.find('\0'), size_t(47))),
               "the caption is the first 47 characters of its key's value");
    FUZZ_CHECK(loaded.menuIcons || store.find(menuIconsKey), "icons are off only by a line of their key");
    std::string escaped;
    for (size_t i = 0; i < loaded.menuText.size(); ++i) {
        const std::string& t = loaded.menuText;
        FUZZ_CHECK(t[i] != '\0', "the text holds no NUL");
        if (t[i] == '\n') FUZZ_CHECK(i > 0 && t[i - 1] == '\r', "an LF only after a CR");
        if (t[i] == '\r') FUZZ_CHECK(i + 1 < t.size() && t[i + 1] == '\n', "a CR only before an LF");
        if (t[i] == '\r') {
            escaped += "%b";
            ++i;
        } else {
            escaped += t[i];
        }
    }
    // Only spaces are lost in front of the text (a search for it anywhere could take quadratic time).
    const size_t start = std::min(joined.find_first_not_of(' '), joined.size());
    FUZZ_CHECK(escaped.size() <= joined.size() - start && joined.compare(start, escaped.size(), escaped) == 0,
               "the text holds nothing beyond the chunk values, joined in their order");
    FUZZ_CHECK(store.written.empty() && store.removed.empty() && store.lines.size() == before.size(),
               "a load changes nothing in the section");
}

// One input, checked in the layout given.
inline int run(const uint8_t* data, size_t size, const SettingsLayout& layout) {
    const size_t chunkLength = layout.chunkLength;
    const int maxChunks = layout.maxChunks;
    const size_t storedLimit = chunkLength * size_t(maxChunks);
    if (size < 2) return 0;
    const uint8_t mode = data[0];
    const bool earlierSave = (data[1] & 0x80) != 0;
    const bool iconsOff = (data[1] & 0x40) != 0;
    const size_t captionLength = std::min(size_t(data[1] & 0x3f), size - 2);
    const std::string caption(reinterpret_cast<const char*>(data) + 2, captionLength);
    const uint8_t* const textStart = data + 2 + captionLength;
    const uint8_t* const textEnd = std::find(textStart, data + size, uint8_t(0));
    std::string text(textStart, textEnd);
    // The chunk-count limit costs seconds a run under the sanitizers in the real layout: only mode 255 goes
    // there.
    const size_t padTo[] = {0, chunkLength, 2 * chunkLength, mode == 255 ? storedLimit : 3 * chunkLength};
    const size_t padding = padTo[mode & 3] == 0 ? 0 : padTo[mode & 3] - (size_t(mode >> 2) % (chunkLength + 1));
    const std::string fuzzedText = text;
    text.insert(0, padding, 'x');

    CheckedStore store(layout);
    if (textEnd != data + size) sectionOf(textEnd + 1, size_t(data + size - textEnd - 1), store, layout);
    checkLoadOfAnySection(store, layout);
    const std::vector<MemoryProfileStore::Line> handWritten = store.lines;

    if (earlierSave) {
        InstanceRecord older;
        storeOpenFolderText(older, "Older Caption");
        older.menuText.assign(chunkLength + 17, 'y');
        saveInstanceSettings(older, store, singleByteCodePage(), layout);
    }

    InstanceRecord record;
    storeOpenFolderText(record, caption);
    record.menuText = text;
    record.menuIcons = !iconsOff;
    const InstanceRecord before = record;
    saveInstanceSettings(record, store, singleByteCodePage(), layout);
    FUZZ_CHECK(std::memcmp(before.openFolderText, record.openFolderText, sizeof record.openFolderText) == 0 &&
                   before.menuText == record.menuText,
               "saving leaves the record as it was");

    // A save removes at most maxLinesOfOneKey lines of one key: a section that held more lines of one of the
    // plug-in's keys keeps the rest, and what a load then reads is not promised.
    bool overfull = false;
    std::map<std::string, int> linesOfKey;
    for (const MemoryProfileStore::Line& line : handWritten)
        if (isOwnKey(line.key, layout)) overfull = overfull || ++linesOfKey[upperCased(line.key)] > maxLinesOfOneKey;

    const size_t stored = std::min(padding + storedLength(fuzzedText), storedLimit);
    const size_t chunks = (stored + chunkLength - 1) / chunkLength;
    for (int n = 1; n <= int(chunks) + 1 && n <= maxChunks; ++n) {
        const MemoryProfileStore::Line* line = store.find(chunkKey(n));
        if (size_t(n) > chunks) {
            FUZZ_CHECK(overfull || store.MemoryProfileStore::read(chunkKey(n), layout.readBuffer).empty(),
                       "no chunk is read after the last one written");
            break;
        }
        FUZZ_CHECK(line, "chunk keys 1 to the last written");
        const std::string& value = line->value;
        FUZZ_CHECK(value.size() >= 3 && value.front() == '"' && value.back() == '"', "a chunk stands between quotes");
        FUZZ_CHECK(value.size() - 2 == (size_t(n) < chunks ? chunkLength : stored - (chunks - 1) * chunkLength),
                   "chunks of 40000 characters, only the last one shorter");
    }
    // The lines of other keys stay, in their order and with their values.
    std::vector<MemoryProfileStore::Line> othersBefore, othersAfter;
    for (const MemoryProfileStore::Line& line : handWritten)
        if (!isOwnKey(line.key, layout)) othersBefore.push_back(line);
    for (const MemoryProfileStore::Line& line : store.lines)
        if (!isOwnKey(line.key, layout)) othersAfter.push_back(line);
    FUZZ_CHECK(othersBefore.size() == othersAfter.size() &&
                   std::equal(othersBefore.begin(), othersBefore.end(), othersAfter.begin(),
                              [](const auto& a, const auto& b) { return a.key == b.key && a.value == b.value; }),
               "other keys' lines stay as they were");

    store.written.clear();
    store.removed.clear();
    checkLoadOfAnySection(store, layout);
    InstanceRecord loaded;
    loadInstanceSettings(loaded, store, layout);
    if (overfull) return 0;
    FUZZ_CHECK(loaded.menuIcons == record.menuIcons, "the icon choice comes back");
    FUZZ_CHECK(std::string(loaded.openFolderText) == expectedCaption(caption), "the caption comes back");
    FUZZ_CHECK(loaded.menuText == expectedMenuText(padding, fuzzedText, layout),
               "the menu text comes back up to the format's losses, whatever the section held before");
    return 0;
}

} // namespace settings_fuzz
