// The instances the host has created, one settings record each.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace lauvik {

// One meter's settings. openFolderText is a fixed 48-byte field: at most 47 characters and a NUL.
struct InstanceRecord {
    char openFolderText[48] = {};
    std::string menuText;
    // Whether the meter's popup menu shows icons: off only when its section holds LauvikMenuIcons=0.
    bool menuIcons = true;
    // Counts the writes to this record (InstanceTable::recordForWrite), so that a menu built from it can
    // tell that the record has changed since.
    uint64_t revision = 0;
};

// The records indexed by instance id. Ids 1, 2, 3, ... are handed out by addInstance and never reused;
// slot 0 exists and no id refers to it. A new table is the table of a library just loaded: slots 0 and
// 1, no instance. Records never move: a reference to one stays good for as long as the table, so a part
// may keep the record it works on across calls that add instances (the options dialog runs a loop of its
// own, in which the host may start new meters).
class InstanceTable {
public:
    InstanceTable() : records_(2) {}

    // Counts a new instance and grows the table so that its id has a slot; returns the id.
    int32_t addInstance();
    // True for an id that addInstance has returned. Entry points ignore every other id.
    bool isInstanceId(int32_t id) const {
        return id >= 1 && id <= instanceCount_ && static_cast<size_t>(id) < records_.size();
    }
    // The record of an id for which isInstanceId holds.
    const InstanceRecord& record(int32_t id) const { return records_[static_cast<size_t>(id)]; }
    // The same record for changing it: its revision moves on, whatever the caller then writes.
    InstanceRecord& recordForWrite(int32_t id) {
        InstanceRecord& r = records_[static_cast<size_t>(id)];
        ++r.revision;
        return r;
    }
    // The same record for a part that changes it only through replaceRecordTexts, which moves the revision
    // on itself, and only when something changed.
    InstanceRecord& recordForEditing(int32_t id) { return records_[static_cast<size_t>(id)]; }
    // Copies the whole record of source into target (all 48 bytes of the caption, a copy of the menu text,
    // the icon choice); only the target's revision is its own, moved on like any write's.
    void pasteInstance(int32_t source, int32_t target);

    // The number of instances created so far, equal to the id addInstance returned last.
    int32_t instanceCount() const { return instanceCount_; }
    size_t slotCount() const { return records_.size(); }

private:
    std::deque<InstanceRecord> records_;
    int32_t instanceCount_ = 0;
};

// Stores up to 47 characters of text (stopping at a NUL) and one NUL; later bytes stay as they were.
void storeOpenFolderText(InstanceRecord& record, const char* text);
void storeOpenFolderText(InstanceRecord& record, const std::string& text);
// The field's text up to its first NUL.
std::string openFolderTextOf(const InstanceRecord& record);

// Sets the record's menu text and caption (stored as storeOpenFolderText stores it). The revision moves on
// once when either text changed, and not at all otherwise, so that a menu built from the record is kept.
// True when something changed.
bool replaceRecordTexts(InstanceRecord& record, const std::string& menuText, const std::string& caption);

// Replaces every "%b" with CR LF, left to right, case-sensitive.
std::string decodeLineBreaks(const std::string& text);

} // namespace lauvik
