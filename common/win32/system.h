// What the parts ask of the system the same way: its folders, registry texts, and 8-bit texts in the wide
// calls' form.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace lauvik {

// The process's current folder, without a trailing separator (but "C:\" for a drive's root); empty on failure.
std::string currentFolder();
// The system folder (GetSystemDirectoryA) and the Windows folder; empty on failure.
std::string systemFolder();
std::string windowsFolder();
// The folder of the process's program file; empty on failure.
std::string programFolder();

// A text value of a registry key (nullptr: the default value) as stored, and whether it is stored for
// expansion (REG_EXPAND_SZ); nothing when the key or value is missing or is not text.
struct RegistryText {
    std::string text;
    bool expandable = false;
};
std::optional<RegistryText> registryText(HKEY root, const std::string& key, const char* value = nullptr);
// Whether the key can be opened for reading.
bool registryKeyExists(HKEY root, const std::string& key);

// An 8-bit text of the computer's code page (menu text, settings, paths from it) in the wide calls' form.
std::wstring wideFromAnsi(const std::string& text);

} // namespace lauvik
