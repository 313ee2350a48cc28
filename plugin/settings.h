// An instance's menu text and folder caption in one section of the host's INI file: keys, escape, chunks.
#pragma once

#include "plugin/instance_table.h"
#include "plugin/profile_store.h"

#include <cstddef>
#include <string>

namespace lauvik {

extern const char* const openFolderTextKey; // "LauvikOpenFolderText"
constexpr size_t settingsReadBuffer = 40100; // characters, its NUL included, for every value read
constexpr size_t chunkLength = 40000;        // characters of stored form per chunk key
constexpr int maxChunks = 200;               // LauvikText1 ... LauvikText200

// "LauvikText" followed by the chunk number in plain decimal.
std::string chunkKey(int number);

// The stored form of a menu text: every CR LF, and every CR or LF on its own, becomes "%b".
std::string encodeLineBreaks(const std::string& text);

// The body of input_load_settings: both fields of the record are replaced by what the section holds.
void loadInstanceSettings(InstanceRecord& record, ProfileStore& store);

// The body of input_save_settings: writes both fields, then removes the chunk keys that an earlier,
// longer save left above the last chunk written. The record is not changed; no other key is touched.
void saveInstanceSettings(const InstanceRecord& record, ProfileStore& store);

} // namespace lauvik
