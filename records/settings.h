// An instance's menu text and folder caption in one section of the host's INI file: keys, escape, chunks.
#pragma once

#include "records/instance_table.h"
#include "records/profile_store.h"

#include <cstddef>
#include <string>

namespace lauvik {

extern const char* const openFolderTextKey; // "LauvikOpenFolderText"
extern const char* const menuIconsKey;      // "LauvikMenuIcons": "0" turns the meter's icons off
constexpr size_t settingsReadBuffer = 40100; // characters, its NUL included, for every value read
constexpr size_t chunkLength = 40000;        // characters of stored form per chunk key, at most
constexpr int maxChunks = 200;               // LauvikText1 ... LauvikText200
// Of several lines with one key, at most this many are removed by one save: a store whose removals report
// success but change nothing cannot hold the save in a loop. A hand-edited section with more lines of one
// stale chunk key than this keeps the rest.
constexpr int maxLinesOfOneKey = 50;

// The sizes the format is written and read with: the three above. Other values serve tests that reach the
// format's limits with small texts; a read buffer longer than a chunk and its two quotes keeps chunks whole.
struct SettingsLayout {
    size_t readBuffer = settingsReadBuffer;
    size_t chunkLength = lauvik::chunkLength;
    int maxChunks = lauvik::maxChunks;
};

// Which bytes of the ANSI code page start a double-byte character (none on a single-byte code page).
class LeadByteRule {
public:
    virtual ~LeadByteRule() = default;
    virtual bool isLeadByte(unsigned char byte) const = 0;
};

// The rule of a single-byte code page: no byte starts a double-byte character.
const LeadByteRule& singleByteCodePage();

// "LauvikText" followed by the chunk number in plain decimal.
std::string chunkKey(int number);

// The stored form of a menu text: every CR LF, and every CR or LF on its own, becomes "%b".
std::string encodeLineBreaks(const std::string& text);

// The body of input_load_settings: the caption, the menu text and the icon choice of the record are
// replaced by what the section holds.
void loadInstanceSettings(InstanceRecord& record, ProfileStore& store, const SettingsLayout& layout = SettingsLayout());

// The body of input_save_settings: writes the caption, the icon choice ("0" when off; a "0" is removed when
// on) and the menu text, then removes the chunk keys that
// an earlier, longer save left above the last chunk written. A chunk that would end on the lead byte of a
// double-byte character ends one byte earlier, since each chunk is converted on its own when written. The
// record is not changed; no other key is touched.
void saveInstanceSettings(const InstanceRecord& record, ProfileStore& store,
                          const LeadByteRule& leadBytes = singleByteCodePage(),
                          const SettingsLayout& layout = SettingsLayout());

} // namespace lauvik
