// Loading and saving an instance's settings through a profile store: escape, chunks, join, decode.
#include "plugin/settings.h"

#include "common/text.h"

#include <algorithm>
#include <cstring>

namespace lauvik {

const char* const openFolderTextKey = "LauvikOpenFolderText";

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

void loadInstanceSettings(InstanceRecord& record, ProfileStore& store) {
    std::memset(record.openFolderText, 0, sizeof record.openFolderText);
    storeOpenFolderText(record, store.read(openFolderTextKey, settingsReadBuffer));

    std::string joined;
    for (int n = 1; n <= maxChunks; ++n) {
        std::string chunk = store.read(chunkKey(n), settingsReadBuffer);
        if (chunk.empty()) break;
        joined += chunk;
    }
    trimInPlace(joined);
    if (joined.size() >= 2 && joined.compare(joined.size() - 2, 2, "%b") == 0) joined.erase(joined.size() - 2);
    record.menuText = decodeLineBreaks(joined);
}

void saveInstanceSettings(const InstanceRecord& record, ProfileStore& store) {
    // The caption ends at a line break, should one ever get into it: the INI line must stay whole.
    std::string caption = openFolderTextOf(record);
    caption.erase(std::min(caption.find_first_of("\r\n"), caption.size()));
    store.write(openFolderTextKey, caption);

    const std::string stored = encodeLineBreaks(record.menuText);
    int written = 0;
    std::string value;
    for (int n = 1; n <= maxChunks; ++n) {
        size_t start = static_cast<size_t>(n - 1) * chunkLength;
        if (start >= stored.size()) break;
        // Between double quotes, so that spaces at a chunk's ends survive the reader.
        value.assign(1, '"');
        value.append(stored, start, chunkLength);
        value += '"';
        store.write(chunkKey(n), value);
        written = n;
    }

    // Chunks of an earlier, longer save would be read after the new ones: remove those that are there.
    for (int n = written + 1; n <= maxChunks; ++n) {
        std::string key = chunkKey(n);
        if (store.read(key, settingsReadBuffer).empty()) break;
        store.remove(key);
    }
}

} // namespace lauvik
