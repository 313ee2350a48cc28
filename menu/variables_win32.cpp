// Variable values from GetEnvironmentVariableA, names compared as the system compares them.
#include "menu/variables_win32.h"

#include <windows.h>

#include <vector>

namespace lauvik {

std::optional<std::string> ProcessEnvironment::find(const std::string& name) const {
    if (name.find('\0') != std::string::npos) return std::nullopt;
    std::vector<char> buffer(256);
    for (;;) {
        // 0 stands both for an empty value and for a missing variable; only the error code tells them apart.
        SetLastError(ERROR_SUCCESS);
        DWORD length = GetEnvironmentVariableA(name.c_str(), buffer.data(), DWORD(buffer.size()));
        if (length == 0)
            return GetLastError() == ERROR_ENVVAR_NOT_FOUND ? std::nullopt : std::optional<std::string>("");
        if (length < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(length);
    }
}

} // namespace lauvik
