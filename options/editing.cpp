// The options dialog's rules for the record it edits.
#include "options/editing.h"

namespace lauvik {

EditedTexts openRecordForEditing(InstanceRecord& record) {
    EditedTexts texts;
    texts.menuText = decodeLineBreaks(record.menuText);
    texts.caption = openFolderTextOf(record);
    if (record.openFolderText[0] == '\0') texts.caption = defaultOpenFolderText;
    replaceRecordTexts(record, texts.menuText, texts.caption);
    return texts;
}

void storeEditedTexts(InstanceRecord& record, const EditedTexts& texts) {
    replaceRecordTexts(record, texts.menuText, texts.caption);
}

} // namespace lauvik
