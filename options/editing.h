// What the options dialog does to the record it edits: when it opens, and when OK stores its boxes.
#pragma once

#include "records/instance_table.h"

#include <string>

namespace lauvik {

constexpr const char* defaultOpenFolderText = "Open Folder";

// The texts the dialog's boxes start with.
struct EditedTexts {
    std::string menuText; // the bottom box
    std::string caption;  // the "Open Folder" text box
};

// Opening the dialog on a record: its stored line breaks ("%b") become CR LF and an empty caption becomes
// "Open Folder", both kept in the record as well as shown. One write: the revision moves on once, and only
// when one of them changed, so Cancel leaves a record that was already in this form (and its menu) alone.
EditedTexts openRecordForEditing(InstanceRecord& record);

// OK: the boxes' texts become the record's (the caption cut as the record's field cuts it); the revision
// moves on only when something changed.
void storeEditedTexts(InstanceRecord& record, const EditedTexts& texts);

} // namespace lauvik
