// Fuzz target: saving an instance's settings to an in-memory INI section and loading them back.
// Input: a mode byte (bits 0-1: no padding, or 'x' characters in front so that the text reaches a chunk
// boundary at 40000, 80000 or 120000 characters, or the 200-chunk limit when the byte is 255; bits 2-7:
// how far short of it the padding stops), a byte whose bit 7 asks for an earlier save of a two-chunk text into
// the same section and whose bits 0-6 give the caption's length, the caption's bytes, then the menu text (its
// NUL bytes dropped, as a C text has none).
#include "plugin/settings.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

using namespace lauvik;

namespace {

constexpr size_t storedLimit = chunkLength * maxChunks;

// One INI section with the private-profile reader's rules: blanks around a value dropped, one pair of
// matching outer quotes removed, the result cut to the buffer less its NUL.
struct SectionStore : ProfileStore {
    std::map<std::string, std::string> values;

    static bool isOwnKey(const std::string& key) {
        if (key == openFolderTextKey) return true;
        for (int n = 1; n <= maxChunks; ++n)
            if (key == chunkKey(n)) return true;
        return false;
    }

    std::string read(const std::string& key, size_t bufferSize) override {
        FUZZ_CHECK(isOwnKey(key) || key == menuIconsKey, "only the plug-in's keys are read");
        auto found = values.find(key);
        if (found == values.end() || bufferSize == 0) return std::string();
        std::string value = found->second;
        size_t b = 0, e = value.size();
        while (b < e && (value[b] == ' ' || value[b] == '\t')) ++b;
        while (e > b && (value[e - 1] == ' ' || value[e - 1] == '\t')) --e;
        value = value.substr(b, e - b);
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
            value = value.substr(1, value.size() - 2);
        if (value.size() > bufferSize - 1) value.resize(bufferSize - 1);
        return value;
    }

    void write(const std::string& key, const std::string& value) override {
        FUZZ_CHECK(isOwnKey(key), "only the plug-in's keys are written");
        FUZZ_CHECK(value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos,
                   "a written value holds no line break and no NUL (the INI line would break)");
        values[key] = value;
    }

    bool remove(const std::string& key) override {
        FUZZ_CHECK(isOwnKey(key), "only the plug-in's keys are removed");
        values.erase(key);
        return true;
    }
};

bool isBreak(char c) { return c == '\r' || c == '\n'; }

// Length of the stored form: every line break (CR LF, or CR or LF alone) takes two characters.
size_t storedLength(const std::string& text) {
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
std::string expectedMenuText(size_t padding, const std::string& text) {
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
std::string expectedCaption(const std::string& caption) {
    std::string c = caption.substr(0, std::min(caption.find('\0'), size_t(47)));
    c.erase(std::min(c.find_first_of("\r\n"), c.size()));
    size_t b = 0, e = c.size();
    while (b < e && (c[b] == ' ' || c[b] == '\t')) ++b;
    while (e > b && (c[e - 1] == ' ' || c[e - 1] == '\t')) --e;
    c = c.substr(b, e - b);
    if (c.size() >= 2 && (c[0] == '"' || c[0] == '\'') && c.back() == c[0]) c = c.substr(1, c.size() - 2);
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t mode = data[0];
    const bool earlierSave = (data[1] & 0x80) != 0;
    const size_t captionLength = std::min(size_t(data[1] & 0x7f), size - 2);
    const std::string caption(reinterpret_cast<const char*>(data) + 2, captionLength);
    std::string text;
    for (size_t i = 2 + captionLength; i < size; ++i)
        if (data[i] != 0) text += char(data[i]);
    // The 200-chunk limit costs seconds a run under the sanitizers: only mode 255 goes there.
    const size_t padTo[] = {0, chunkLength, 2 * chunkLength, mode == 255 ? storedLimit : 3 * chunkLength};
    const size_t padding = padTo[mode & 3] == 0 ? 0 : padTo[mode & 3] - (mode >> 2);
    const std::string fuzzedText = text;
    text.insert(0, padding, 'x');

    SectionStore store;
    if (earlierSave) {
        InstanceRecord older;
        storeOpenFolderText(older, "Older Caption");
        older.menuText.assign(chunkLength + 17, 'y');
        saveInstanceSettings(older, store);
    }

    InstanceRecord record;
    storeOpenFolderText(record, caption);
    record.menuText = text;
    const InstanceRecord before = record;
    saveInstanceSettings(record, store);
    FUZZ_CHECK(std::memcmp(before.openFolderText, record.openFolderText, sizeof record.openFolderText) == 0 &&
                   before.menuText == record.menuText,
               "saving leaves the record as it was");

    const size_t stored = std::min(padding + storedLength(fuzzedText), storedLimit);
    const size_t chunks = (stored + chunkLength - 1) / chunkLength;
    for (int n = 1; n <= maxChunks; ++n) {
        auto found = store.values.find(chunkKey(n));
        FUZZ_CHECK((found != store.values.end()) == (size_t(n) <= chunks), "chunk keys 1 to the last written, no more");
        if (found == store.values.end()) continue;
        const std::string& value = found->second;
        FUZZ_CHECK(value.size() >= 3 && value.front() == '"' && value.back() == '"', "a chunk stands between quotes");
        FUZZ_CHECK(value.size() - 2 == (size_t(n) < chunks ? chunkLength : stored - (chunks - 1) * chunkLength),
                   "chunks of 40000 characters, only the last one shorter");
    }

    InstanceRecord loaded;
    storeOpenFolderText(loaded, "Some earlier caption");
    loaded.menuText = "some earlier text";
    loadInstanceSettings(loaded, store);

    const size_t captionEnd = strnlen(loaded.openFolderText, sizeof loaded.openFolderText);
    FUZZ_CHECK(captionEnd <= 47, "the caption field keeps its NUL");
    for (size_t i = captionEnd; i < sizeof loaded.openFolderText; ++i)
        FUZZ_CHECK(loaded.openFolderText[i] == '\0', "the caption field is zero after its text");
    FUZZ_CHECK(std::string(loaded.openFolderText, captionEnd) == expectedCaption(caption), "the caption comes back");
    FUZZ_CHECK(loaded.menuText == expectedMenuText(padding, fuzzedText),
               "the menu text comes back up to the format's losses");
    return 0;
}
