// Loading and saving an instance's settings through a profile store: escape, chunks, join, decode.
#include "records/settings.h"

#include "common/text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lauvik {

const char* const openFolderTextKey = "LauvikOpenFolderText";
const char* const menuIconsKey = "LauvikMenuIcons";

namespace {


class SingleByteCodePage : public LeadByteRule {
public:
    bool isLeadByte(unsigned char) const override { return false; }
};

// The rule asked once per byte value, not once per byte of an 8 MB text.
struct LeadByteTable {
    std::array<bool, 256> lead{};
    bool any = false;

    explicit LeadByteTable(const LeadByteRule& rule) {
        for (unsigned value = 0; value < lead.size(); ++value) {
            lead[value] = rule.isLeadByte(static_cast<unsigned char>(value));
            any = any || lead[value];
        }
    }
};

// The end of the chunk that starts at `start`: chunkLength characters on or the end of the text, but one
// byte earlier when the last byte would be a lead byte whose trail byte is left for the next chunk. Only a
// walk from the chunk's start tells lead from trail bytes, since a trail byte may have a lead byte's value.
size_t chunkEnd(const std::string& stored, size_t start, size_t chunkLength, const LeadByteTable& table) {
    const size_t limit = std::min(start + chunkLength, stored.size());
    if (!table.any || limit == stored.size()) return limit;
    size_t at = start;
    while (at < limit) at += table.lead[static_cast<unsigned char>(stored[at])] ? 2 : 1;
    return at > limit ? limit - 1 : limit;
}

} // namespace

const LeadByteRule& singleByteCodePage() {
    static const SingleByteCodePage rule;
    return rule;
}

std::string chunkKey(int number) { return "LauvikText" + std::to_string(number); }

std::string encodeLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 16);
    const char* run = text.data();
    const char* const end = run + text.size();
    for (const char* at = run; at < end; ++at) {
        if (*at != '\r' && *at != '\n') continue;
        out.append(run, at);
        out += "%b";
        // A CR or LF on its own would split the INI line it is written into: it is stored as a line break too.
        if (*at == '\r' && at + 1 < end && at[1] == '\n') ++at;
        run = at + 1;
    }
    out.append(run, end);
    return out;
}

void loadInstanceSettings(InstanceRecord& record, ProfileStore& store, const SettingsLayout& layout) {
    std::memset(record.openFolderText, 0, sizeof record.openFolderText);
    storeOpenFolderText(record, store.read(openFolderTextKey, layout.readBuffer));
    record.menuIcons = trimmed(store.read(menuIconsKey, layout.readBuffer)) != "0";

    std::string joined;
    for (int n = 1; n <= layout.maxChunks; ++n) {
        std::string chunk = store.read(chunkKey(n), layout.readBuffer);
        if (chunk.empty()) break;
        joined += chunk;
    }
    trimInPlace(joined);
    if (joined.size() >= 2 && joined.compare(joined.size() - 2, 2, "%b") == 0) joined.erase(joined.size() - 2);
    record.menuText = decodeLineBreaks(joined);
}

void saveInstanceSettings(const InstanceRecord& record, ProfileStore& store, const LeadByteRule& leadBytes,
                          const SettingsLayout& layout) {
    // The caption ends at a line break, should one ever get into it: the INI line must stay whole.
    std::string caption = openFolderTextOf(record);
    caption.erase(std::min(caption.find_first_of("\r\n"), caption.size()));
    store.write(openFolderTextKey, caption);

    // The icon choice is written only when it is off, so that a section the user never set keeps no key; a
    // "0" left from before is removed when the record now shows icons (after a paste, say).
    if (!record.menuIcons) {
        store.write(menuIconsKey, "0");
    } else {
        for (int removals = 0; trimmed(store.read(menuIconsKey, layout.readBuffer)) == "0"; ++removals)
            if (removals == maxLinesOfOneKey || !store.remove(menuIconsKey)) break;
    }

    const std::string stored = encodeLineBreaks(record.menuText);
    const LeadByteTable table(leadBytes);
    int written = 0;
    std::string value;
    for (size_t start = 0; written < layout.maxChunks && start < stored.size();) {
        const size_t end = chunkEnd(stored, start, layout.chunkLength, table);
        // Between double quotes, so that spaces at a chunk's ends survive the reader.
        value.assign(1, '"');
        value.append(stored, start, end - start);
        value += '"';
        store.write(chunkKey(++written), value);
        start = end;
    }

    // Chunks of an earlier, longer save would be read after the new ones. The private-profile functions
    // act on the first line of a name in any case, and a hand-edited section may hold a name twice
    // ("LauvikText2" and "lauviktext2"), so each stale number is removed until the reader finds none.
    // A load stops at the first missing chunk, and so does the clean-up.
    for (int n = written + 1; n <= layout.maxChunks; ++n) {
        const std::string key = chunkKey(n);
        int removals = 0;
        while (!store.read(key, layout.readBuffer).empty()) {
            if (removals == maxLinesOfOneKey || !store.remove(key)) return;
            ++removals;
        }
        if (removals == 0) break;
    }
}

} // namespace lauvik
