// The system's folders and registry texts, each asked for in one place.
#include "common/win32/system.h"

#include "common/win32/handles.h"

#include <vector>

namespace lauvik {

namespace {

// A text from a call that takes a buffer and its size and returns the length (or the size needed).
template <typename Call>
std::string textOfSize(Call call) {
    std::vector<char> buffer(MAX_PATH + 1, '\0');
    for (int tries = 0; tries < 3; ++tries) {
        const DWORD length = call(buffer.data(), DWORD(buffer.size()));
        if (length == 0) return std::string();
        if (length < buffer.size()) return std::string(buffer.data(), length);
        buffer.assign(size_t(length) + 1, '\0');
    }
    return std::string();
}

} // namespace

std::string currentFolder() {
    return textOfSize([](char* b, DWORD n) { return GetCurrentDirectoryA(n, b); });
}

std::string systemFolder() {
    return textOfSize([](char* b, DWORD n) { return DWORD(GetSystemDirectoryA(b, n)); });
}

std::string windowsFolder() {
    return textOfSize([](char* b, DWORD n) { return DWORD(GetWindowsDirectoryA(b, n)); });
}

std::string programFolder() {
    // GetModuleFileNameA returns the buffer's size when the name did not fit.
    const std::string path = textOfSize([](char* b, DWORD n) {
        const DWORD got = GetModuleFileNameA(nullptr, b, n);
        return got >= n ? n : got;
    });
    const size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::optional<RegistryText> registryText(HKEY root, const std::string& key, const char* value) {
    RegistryKey handle;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_QUERY_VALUE, handle.receive()) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(handle.get(), value, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || size > 32768) return std::nullopt;
    std::vector<char> text(size_t(size) + 1, '\0');
    if (RegQueryValueExA(handle.get(), value, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // Up to the first NUL: stored texts may or may not end in one.
    return RegistryText{std::string(text.data()), type == REG_EXPAND_SZ};
}

bool registryKeyExists(HKEY root, const std::string& key) {
    RegistryKey handle;
    return RegOpenKeyExA(root, key.c_str(), 0, KEY_QUERY_VALUE, handle.receive()) == ERROR_SUCCESS;
}

std::wstring wideFromAnsi(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), &wide[0], length);
    return wide;
}

} // namespace lauvik
