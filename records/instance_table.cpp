// The instance table and the record operations that every subsystem uses.
#include "records/instance_table.h"

#include <cstring>

namespace lauvik {

// The deque grows only at its end, so records already handed out keep their addresses; the first
// id fits the two starting slots, and the second makes three.
int32_t InstanceTable::addInstance() {
    ++instanceCount_;
    if (records_.size() <= static_cast<size_t>(instanceCount_)) records_.resize(static_cast<size_t>(instanceCount_) + 1);
    return instanceCount_;
}

void storeOpenFolderText(InstanceRecord& record, const char* text) {
    size_t n = 0;
    while (n < 47 && text[n] != '\0') ++n;
    std::memcpy(record.openFolderText, text, n);
    record.openFolderText[n] = '\0';
}

void storeOpenFolderText(InstanceRecord& record, const std::string& text) {
    storeOpenFolderText(record, text.c_str());
}

std::string openFolderTextOf(const InstanceRecord& record) {
    return std::string(record.openFolderText, strnlen(record.openFolderText, sizeof record.openFolderText));
}

void InstanceTable::pasteInstance(int32_t source, int32_t target) {
    if (source == target) return;
    InstanceRecord& to = recordForWrite(target);
    // recordForWrite has just moved the target's revision on; it is saved here so that copying the
    // source does not replace it with the source's count.
    const uint64_t revision = to.revision;
    to = record(source);
    to.revision = revision;
}

bool replaceRecordTexts(InstanceRecord& record, const std::string& menuText, const std::string& caption) {
    // The caption is stored into a scratch copy of the current 48 bytes, so the bytes past the new
    // NUL match what an in-place store would leave.
    InstanceRecord stored;
    std::memcpy(stored.openFolderText, record.openFolderText, sizeof stored.openFolderText);
    storeOpenFolderText(stored, caption);
    // Captions are compared up to the first NUL: a new caption whose first 47 characters equal the
    // stored text counts as unchanged, and nothing is written.
    if (menuText == record.menuText && openFolderTextOf(stored) == openFolderTextOf(record)) return false;
    record.menuText = menuText;
    std::memcpy(record.openFolderText, stored.openFolderText, sizeof record.openFolderText);
    ++record.revision;
    return true;
}

std::string decodeLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t run = 0;
    for (size_t at = text.find("%b"); at != std::string::npos; at = text.find("%b", run)) {
        out.append(text, run, at - run);
        out += "\r\n";
        run = at + 2;
    }
    out.append(text, run, std::string::npos);
    return out;
}

} // namespace lauvik
