// The ten entry points the host calls, and the library's load and unload handling.
// Nothing thrown may cross an entry point: every body runs inside guardedProcedure().
#include "common/guarded_procedure.h"
#include "menu/popup_win32.h"
#include "options/options_win32.h"
#include "plugin/info.h"
#include "plugin/module_win32.h"
#include "plugin/settings_win32.h"

#include <string>

namespace lauvik {

static const char* todayText() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char month[20] = {};
    const int got = GetLocaleInfoA(0, LOCALE_SMONTHNAME1 + now.wMonth - 1, month, sizeof month);
    month[19] = '\0';
    std::string& text = pluginState().infoText;
    text = formatInfoDate(localeMonthName(got, month), now.wDay, now.wYear);
    return text.c_str();
}

static InstanceTable& instances() { return pluginState().instances; }

} // namespace lauvik

using namespace lauvik;

extern "C" {

int32_t __stdcall dlltype() { return 4; }

int32_t __stdcall dllstartup(HWND window, int32_t) {
    return guardedProcedure([&] {
        int32_t id = instances().addInstance();
        pluginState().hostWindow = window;
        SendMessageA(window, 39999, 0, 0);
        return id;
    }, [] { return 0; });
}

int32_t __stdcall dllshutdown(int32_t) {
    return guardedProcedure([] { endPopupHost(); return 0; }, [] { return 0; });
}

const char* __stdcall getinfo(int32_t number) {
    return guardedProcedure([&] {
        const char* text = fixedInfoText(number);
        return text ? text : todayText();
    }, [] { return ""; });
}

int32_t __stdcall pastemeter(int32_t source, int32_t target) {
    return guardedProcedure([&] {
        if (instances().isInstanceId(source) && instances().isInstanceId(target))
            instances().pasteInstance(source, target);
        return 0;
    }, [] { return 0; });
}

const char* __stdcall actionsprovided() { return actionList; }

int32_t __stdcall action(int32_t id, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                         int32_t, int32_t) {
    return guardedProcedure([&] {
        if (instances().isInstanceId(id) && !pluginState().generating.busy()) showPopupMenu(id);
        return 0;
    }, [] { return 0; });
}

int32_t __stdcall input_configure(int32_t id, int32_t) {
    return guardedProcedure([&] {
        if (instances().isInstanceId(id) && !pluginState().generating.busy()) configureInstance(id);
        return 0;
    }, [] { return 0; });
}

int32_t __stdcall input_load_settings(int32_t id, const char* iniPath, const char* section) {
    return guardedProcedure([&] {
        if (instances().isInstanceId(id) && iniPath && section) loadSettings(instances().recordForWrite(id), iniPath, section);
        return 0;
    }, [] { return 0; });
}

int32_t __stdcall input_save_settings(int32_t id, const char* iniPath, const char* section) {
    return guardedProcedure([&] {
        if (instances().isInstanceId(id) && iniPath && section) saveSettings(instances().record(id), iniPath, section);
        return 0;
    }, [] { return 0; });
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        // Every part's state is built, empty, with the library's static objects.
        return TRUE;
    case DLL_PROCESS_DETACH:
        guardedProcedure([] {
            releasePopupState();
            releaseOptionsState();
            releasePluginState();
            return 0;
        }, [] { return 0; });
        return FALSE;
    default:
        return FALSE;
    }
}

} // extern "C"
