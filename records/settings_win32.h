// An instance's settings in the host's INI file, through the private-profile functions.
#pragma once

#include "records/instance_table.h"

namespace lauvik {

// The record's caption, menu text and icon choice replaced by what the section of the INI file holds
// (input_load_settings).
void loadSettings(InstanceRecord& record, const char* iniPath, const char* section);
// The caption and the menu text written to the section (input_save_settings); the record is not changed.
void saveSettings(const InstanceRecord& record, const char* iniPath, const char* section);

} // namespace lauvik
