// Loads the real Lauvik.dll as the host does and calls it through its exported names.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "host/plugin_api.h"

// Gives an instance its settings through an INI file, as the host does at start-up: the section is written
// afresh with the caption and the menu text in stored form ("%b" for CR LF), in chunks kept below the
// length at which Wine's ANSI profile writer breaks, then loaded with input_load_settings.
inline void loadMenuText(LauvikApi& api, int32_t id, const std::string& text, const std::string& ini,
                         const char* caption = "Open Folder") {
    std::string stored;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            stored += "%b";
            ++i;
        } else {
            stored += text[i];
        }
    }
    std::string section = "Meter" + std::to_string(id);
    WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, ini.c_str());
    WritePrivateProfileStringA(section.c_str(), "LauvikOpenFolderText", caption, ini.c_str());
    int chunk = 1;
    for (size_t at = 0; at < stored.size() || chunk == 1; at += 30000, ++chunk) {
        std::string key = "LauvikText" + std::to_string(chunk);
        std::string value = "\"" + stored.substr(at < stored.size() ? at : stored.size(), 30000) + "\"";
        WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), ini.c_str());
    }
    api.input_load_settings(id, ini.c_str(), section.c_str());
}
