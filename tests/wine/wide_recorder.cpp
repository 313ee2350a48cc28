// A program the live folder tests start through a file type of their own: appends its wide command line and
// working folder, in UTF-8, to the file named by LAUVIK_RECORD, one line "cmdline|cwd" per start.
#include <windows.h>

#include <string>

namespace {
std::string utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return std::string();
    std::string out(size_t(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], size, nullptr, nullptr);
    return out;
}
} // namespace

int main() {
    wchar_t path[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"LAUVIK_RECORD", path, MAX_PATH)) return 1;
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    const std::string line = utf8(GetCommandLineW()) + "|" + utf8(folder) + "\r\n";
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 2;
    DWORD written = 0;
    WriteFile(file, line.data(), DWORD(line.size()), &written, nullptr);
    CloseHandle(file);
    return 0;
}
