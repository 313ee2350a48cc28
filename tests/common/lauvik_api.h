// Loads the real Lauvik.dll as the host does and calls it through its exported names.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <type_traits>

struct LauvikApi {
    using Fn0 = int32_t(__stdcall*)();
    using Fn1 = int32_t(__stdcall*)(int32_t);
    using Fn2 = int32_t(__stdcall*)(int32_t, int32_t);
    using Text0 = const char*(__stdcall*)();
    using Text1 = const char*(__stdcall*)(int32_t);
    using Startup = int32_t(__stdcall*)(HWND, int32_t);
    using Action = int32_t(__stdcall*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                       int32_t, int32_t, int32_t);
    using Settings = int32_t(__stdcall*)(int32_t, const char*, const char*);

    HMODULE module = nullptr;
    Fn0 dlltype = nullptr;
    Startup dllstartup = nullptr;
    Fn1 dllshutdown = nullptr;
    Text1 getinfo = nullptr;
    Fn2 pastemeter = nullptr;
    Text0 actionsprovided = nullptr;
    Action actionRaw = nullptr;
    Fn2 input_configure = nullptr;
    Settings input_load_settings = nullptr;
    Settings input_save_settings = nullptr;

    // Loads the library from the test program's folder; false when it or an export is missing.
    bool load(const char* path = "Lauvik.dll") {
        module = LoadLibraryA(path);
        if (!module) return false;
        bool ok = true;
        auto get = [&](auto& fn, const char* name) {
            using Pointer = std::remove_reference_t<decltype(fn)>;
            fn = reinterpret_cast<Pointer>(reinterpret_cast<void*>(GetProcAddress(module, name)));
            ok = ok && fn != nullptr;
        };
        get(dlltype, "dlltype");
        get(dllstartup, "dllstartup");
        get(dllshutdown, "dllshutdown");
        get(getinfo, "getinfo");
        get(pastemeter, "pastemeter");
        get(actionsprovided, "actionsprovided");
        get(actionRaw, "action");
        get(input_configure, "input_configure");
        get(input_load_settings, "input_load_settings");
        get(input_save_settings, "input_save_settings");
        return ok;
    }

    void unload() {
        if (module) FreeLibrary(module);
        module = nullptr;
    }

    int32_t action(int32_t id) { return actionRaw(id, 5001, 0, 0, 0, 0, 0, 0, 0, 0, 0); }
};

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
