// What the parts ask of the system the same way: its folders, and registry values.
#pragma once

#include <windows.h>

#include <string>

namespace lauvik {

// The process's current folder, without a trailing separator (but "C:\" for a drive's root); empty on failure.
std::string currentFolder();
// The system folder (GetSystemDirectoryA) and the Windows folder; empty on failure.
std::string systemFolder();
std::string windowsFolder();
// The folder of the process's program file; empty on failure.
std::string programFolder();

// A text value of a registry key (nullptr: the default value), REG_EXPAND_SZ values with their variables
// expanded; empty when the key or value is missing or is not text.
std::string registryText(HKEY root, const std::string& key, const char* value = nullptr);
// Whether the key can be opened for reading.
bool registryKeyExists(HKEY root, const std::string& key);

} // namespace lauvik
