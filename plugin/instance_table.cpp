// The instance table and the record operations that every subsystem uses.
#include "plugin/instance_table.h"

#include <cstring>

namespace lauvik {

// Starts with slots 0 and 1, so the first id needs no growth.
std::vector<InstanceRecord> instanceTable(2);
int32_t instanceCount = 0;
int32_t currentInstance = 0;

void resetInstanceTable() {
    instanceTable.assign(2, InstanceRecord{});
    instanceCount = 0;
    currentInstance = 0;
}

void releaseInstanceTable() {
    // Swapping with an empty vector frees the storage, which clear would keep; afterwards there
    // are no slots, and isInstanceId fails for every id.
    std::vector<InstanceRecord>().swap(instanceTable);
    instanceCount = 0;
    currentInstance = 0;
}

int32_t addInstance() {
    ++instanceCount;
    // Keeps the size at least one past the newest id: the first id fits the two starting slots,
    // and the second grows the table to three.
    if (instanceTable.size() <= static_cast<size_t>(instanceCount))
        instanceTable.resize(static_cast<size_t>(instanceCount) + 1);
    return instanceCount;
}

bool isInstanceId(int32_t id) {
    return id >= 1 && id <= instanceCount && static_cast<size_t>(id) < instanceTable.size();
}

// There is no range check here: the caller tests isInstanceId first.
InstanceRecord& instanceRecord(int32_t id) { return instanceTable[static_cast<size_t>(id)]; }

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

void pasteInstance(int32_t source, int32_t target) {
    // Pasting an instance onto itself would copy a buffer onto itself and change nothing, so it
    // returns at once.
    if (source == target) return;
    InstanceRecord& from = instanceRecord(source);
    InstanceRecord& to = instanceRecord(target);
    std::memcpy(to.openFolderText, from.openFolderText, sizeof to.openFolderText);
    to.menuText = from.menuText;
}

std::string decodeLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t run = 0;
    // The search restarts after each replaced pair, so "%b%b" gives two breaks and "a%bb" gives
    // "a", CR LF, "b".
    for (size_t at = text.find("%b"); at != std::string::npos; at = text.find("%b", run)) {
        out.append(text, run, at - run);
        out += "\r\n";
        run = at + 2;
    }
    out.append(text, run, std::string::npos);
    return out;
}

} // namespace lauvik
