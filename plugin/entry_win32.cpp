// The ten entry points the host calls, and the library's load and unload handling. Each finds the record it
// is about and hands it, with the window that owns the plug-in's windows, to the part that does the work.
// Nothing thrown may cross an entry point: every body runs inside guardedProcedure().
#include "common/guarded_procedure.h"
#include "plugin/info.h"
#include "plugin/library_win32.h"
#include "records/settings_win32.h"

#include <new>
#include <string>

namespace lauvik {
namespace {

// The one library object; null before load, after unload, and when it could not be made.
Library* library = nullptr;

const char* todayText(Library& lib) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char month[20] = {};
    const int got = GetLocaleInfoA(0, LOCALE_SMONTHNAME1 + now.wMonth - 1, month, sizeof month);
    month[19] = '\0';
    lib.infoText = formatInfoDate(localeMonthName(got, month), now.wDay, now.wYear);
    return lib.infoText.c_str();
}

// Runs body(library, record) for an id that dllstartup handed out; does nothing for any other id.
template <typename Body>
int32_t withInstance(int32_t id, Body body) {
    return guardedProcedure(
        [&] {
            if (library && library->instances.isInstanceId(id)) body(*library, id);
            return 0;
        },
        [] { return 0; });
}

} // namespace
} // namespace lauvik

using namespace lauvik;

extern "C" {

int32_t __stdcall dlltype() { return pluginType; }

int32_t __stdcall dllstartup(HWND window, int32_t) {
    return guardedProcedure([&] {
        if (!library) return 0;
        const int32_t id = library->instances.addInstance();
        library->hostWindow = window;
        SendMessageA(window, instanceStartedMessage, 0, 0);
        return id;
    }, [] { return 0; });
}

int32_t __stdcall dllshutdown(int32_t) {
    return guardedProcedure([] {
        if (library) library->popup.end();
        return 0;
    }, [] { return 0; });
}

const char* __stdcall getinfo(int32_t number) {
    return guardedProcedure([&] {
        const char* text = fixedInfoText(number);
        if (text) return text;
        return library ? todayText(*library) : "";
    }, [] { return ""; });
}

int32_t __stdcall pastemeter(int32_t source, int32_t target) {
    return withInstance(target, [&](Library& lib, int32_t) {
        if (lib.instances.isInstanceId(source)) lib.instances.pasteInstance(source, target);
    });
}

const char* __stdcall actionsprovided() { return actionList; }

int32_t __stdcall action(int32_t id, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                         int32_t, int32_t) {
    return withInstance(id, [](Library& lib, int32_t instance) {
        if (!lib.options.generating()) lib.popup.show(instance, lib.instances.record(instance), lib.hostWindow);
    });
}

int32_t __stdcall input_configure(int32_t id, int32_t) {
    return withInstance(id, [](Library& lib, int32_t instance) {
        if (!lib.options.generating()) lib.options.configure(lib.instances.recordForEditing(instance), lib.hostWindow);
    });
}

int32_t __stdcall input_load_settings(int32_t id, const char* iniPath, const char* section) {
    return withInstance(id, [&](Library& lib, int32_t instance) {
        if (iniPath && section) loadSettings(lib.instances.recordForWrite(instance), iniPath, section);
    });
}

int32_t __stdcall input_save_settings(int32_t id, const char* iniPath, const char* section) {
    return withInstance(id, [&](Library& lib, int32_t instance) {
        if (iniPath && section) saveSettings(lib.instances.record(instance), iniPath, section);
    });
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        library = new (std::nothrow) Library();
        return library ? TRUE : FALSE;
    case DLL_PROCESS_DETACH:
        // At process exit (reserved not null) other threads are gone and windows go with the process: no
        // User32 or GDI call under the loader lock, nothing freed that the system frees anyway.
        if (reserved == nullptr) {
            guardedProcedure([] {
                delete library;
                return 0;
            }, [] { return 0; });
        }
        library = nullptr;
        return TRUE;
    default:
        return TRUE;
    }
}

} // extern "C"
