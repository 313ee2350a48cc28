// A program the tests start through the shell: appends its command line and working folder to the file
// named by LAUVIK_RECORD, one line "cmdline|cwd" per start, then exits.
#include <windows.h>

int main() {
    char path[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("LAUVIK_RECORD", path, sizeof path)) return 1;
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 2;
    const char* line = GetCommandLineA();
    DWORD written = 0;
    WriteFile(file, line, lstrlenA(line), &written, nullptr);
    WriteFile(file, "|", 1, &written, nullptr);
    WriteFile(file, folder, lstrlenA(folder), &written, nullptr);
    WriteFile(file, "\r\n", 2, &written, nullptr);
    CloseHandle(file);
    return 0;
}
