// An instance's settings in the host's INI file, through the private-profile functions.
#pragma once

#include "plugin/instance_table.h"

namespace lauvik {

// Both fields of the record replaced by what the section of the INI file holds (input_load_settings).
void loadSettings(InstanceRecord& record, const char* iniPath, const char* section);
// Both fields written to the section (input_save_settings); the record is not changed.
void saveSettings(const InstanceRecord& record, const char* iniPath, const char* section);

} // namespace lauvik
