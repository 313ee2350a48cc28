// The instances the host has created, one settings record each, and the values shared by every subsystem.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lauvik {

// One meter's settings. openFolderText is a fixed 48-byte field: at most 47 characters and a NUL.
struct InstanceRecord {
    char openFolderText[48] = {};
    std::string menuText;
};

// Indexed by instance id; slot 0 exists and no id refers to it.
extern std::vector<InstanceRecord> instanceTable;
// The number of instances created so far, equal to the id dllstartup returned last.
extern int32_t instanceCount;
// The instance for which the options dialog was opened.
extern int32_t currentInstance;

// Sets up the table as it is when the library has just been loaded: slots 0 and 1, no instances.
void resetInstanceTable();
// Releases the table and resets the counters, as on unload.
void releaseInstanceTable();

// Counts a new instance and grows the table so that its id has a slot; returns the id.
int32_t addInstance();

// True for an id that addInstance has returned. Entry points ignore every other id.
bool isInstanceId(int32_t id);
// The record of an id for which isInstanceId holds.
InstanceRecord& instanceRecord(int32_t id);

// Stores up to 47 characters of text (stopping at a NUL) and one NUL; later bytes stay as they were.
void storeOpenFolderText(InstanceRecord& record, const char* text);
void storeOpenFolderText(InstanceRecord& record, const std::string& text);
// The field's text up to its first NUL.
std::string openFolderTextOf(const InstanceRecord& record);

// Copies the whole record of source into target (all 48 bytes of the caption, a copy of the menu text).
void pasteInstance(int32_t source, int32_t target);

// Replaces every "%b" with CR LF, left to right, case-sensitive.
std::string decodeLineBreaks(const std::string& text);

} // namespace lauvik
