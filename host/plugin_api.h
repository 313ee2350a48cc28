// The plug-in's ten exports by name, as a host loads and calls them: the stand-in host and the tests share it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <type_traits>

// Each export's member stays null until load finds it; a pointer is only callable after load
// returned true, since load does not stop at the first missing export.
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

    // Loads the library (by default from the calling program's folder); false when it or an export is missing.
    bool load(const char* path = "Lauvik.dll") {
        module = LoadLibraryA(path);
        if (!module) return false;
        bool ok = true;
        // Every name is looked up even after one fails, so ok ends false if any lookup failed
        // while the found members are still set.
        auto get = [&](auto& fn, const char* name) {
            using Pointer = std::remove_reference_t<decltype(fn)>;
            // The member's own pointer type comes from the reference, so each lookup is cast to
            // exactly the signature declared above.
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
        // On false the module stays loaded; unload still frees it.
        return ok;
    }

    void unload() {
        // Safe to repeat: once module is null, a second call frees nothing.
        if (module) FreeLibrary(module);
        module = nullptr;
    }

    // Passes the id, then 5001, then nine zeros to the eleven-argument export; actionRaw must have
    // been loaded.
    int32_t action(int32_t id) { return actionRaw(id, 5001, 0, 0, 0, 0, 0, 0, 0, 0, 0); }
};
