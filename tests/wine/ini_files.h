// Files of the settings tests under Wine: INI files written and read byte for byte, and read back through
// the host's own private-profile reader.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

inline std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A path in a folder of these tests inside the prefix's temporary folder.
inline std::string settingsTestPath(const std::string& name) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + "lauvik-settings-test";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\" + name;
}

inline bool writeFile(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    CloseHandle(file);
    return done == bytes.size();
}

// Moves the file's last-write time an hour back. Wine's profile reader parses a file again on every call
// while its last write is less than about two seconds old: a large file just written is otherwise parsed
// once per key read.
inline void ageFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time;
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    time.QuadPart -= 3600ull * 10000000ull;
    FILETIME earlier = {time.LowPart, time.HighPart};
    SetFileTime(file, nullptr, nullptr, &earlier);
    CloseHandle(file);
}

inline std::string readFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::string();
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD done = 0;
    if (!bytes.empty()) ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &done, nullptr);
    CloseHandle(file);
    bytes.resize(done);
    return bytes;
}

// The value as the host's reader sees it; "<missing>" when the key is not there.
inline std::string valueOf(const std::string& path, const char* section, const std::string& key) {
    std::vector<char> buffer(40100);
    DWORD length = GetPrivateProfileStringA(section, key.c_str(), "<missing>", buffer.data(),
                                            static_cast<DWORD>(buffer.size()), path.c_str());
    return std::string(buffer.data(), length);
}

// An INI file as a host would leave it: one section with the plug-in's keys, the chunks given as they stand.
inline std::string iniText(const char* section, const std::string& caption, const std::vector<std::string>& chunks) {
    std::string text = std::string("[") + section + "]\r\nLauvikOpenFolderText=" + caption + "\r\n";
    for (size_t n = 0; n < chunks.size(); ++n)
        text += "LauvikText" + std::to_string(n + 1) + "=" + quoted(chunks[n]) + "\r\n";
    return text;
}
