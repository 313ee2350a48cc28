// Where a Windows test program finds its own folder (the DLL and helper programs beside it) and puts its
// throwaway files.
#pragma once

#include <windows.h>

#include <string>

// The folder of the running test program, without a trailing backslash.
inline std::string binFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string s(path);
    return s.substr(0, s.find_last_of('\\'));
}

// A file of that name in the temporary folder (inside the test prefix).
inline std::string tempFile(const char* name) {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}
