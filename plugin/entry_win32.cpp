// The ten entry points the host calls, and the library's load and unload handling.
// Nothing thrown may cross an entry point: every body runs inside guarded().
#include "plugin/plugin_win32.h"

#include "menu/menu_tree.h"
#include "plugin/info.h"
#include "plugin/instance_table.h"

#include <string>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace lauvik {

HWND hostWindow = nullptr;

HINSTANCE pluginModule() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

template <class F> static auto guarded(F body, decltype(body()) onFailure) noexcept -> decltype(body()) {
    try {
        return body();
    } catch (...) {
        return onFailure;
    }
}

static std::string infoText; // the text of the last getinfo call

static const char* todayText() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char month[20] = {};
    GetLocaleInfoA(0, LOCALE_SMONTHNAME1 + now.wMonth - 1, month, sizeof month);
    month[19] = '\0';
    infoText = formatInfoDate(month, now.wDay, now.wYear);
    return infoText.c_str();
}

} // namespace lauvik

using namespace lauvik;

extern "C" {

int32_t __stdcall dlltype() { return 4; }

int32_t __stdcall dllstartup(HWND window, int32_t) {
    return guarded([&] {
        int32_t id = addInstance();
        hostWindow = window;
        SendMessageA(hostWindow, 39999, 0, 0);
        return id;
    }, 0);
}

int32_t __stdcall dllshutdown(int32_t) {
    return guarded([] { endPopupHost(); return 0; }, 0);
}

const char* __stdcall getinfo(int32_t number) {
    return guarded([&] {
        const char* text = fixedInfoText(number);
        return text ? text : todayText();
    }, "");
}

int32_t __stdcall pastemeter(int32_t source, int32_t target) {
    return guarded([&] {
        if (isInstanceId(source) && isInstanceId(target)) pasteInstance(source, target);
        return 0;
    }, 0);
}

const char* __stdcall actionsprovided() { return actionList; }

int32_t __stdcall action(int32_t id, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                         int32_t, int32_t) {
    return guarded([&] {
        if (isInstanceId(id)) showPopupMenu(id);
        return 0;
    }, 0);
}

int32_t __stdcall input_configure(int32_t id, int32_t) {
    return guarded([&] {
        if (isInstanceId(id)) configureInstance(id);
        return 0;
    }, 0);
}

int32_t __stdcall input_load_settings(int32_t id, const char* iniPath, const char* section) {
    return guarded([&] {
        if (isInstanceId(id) && iniPath && section) loadSettings(id, iniPath, section);
        return 0;
    }, 0);
}

int32_t __stdcall input_save_settings(int32_t id, const char* iniPath, const char* section) {
    return guarded([&] {
        if (isInstanceId(id) && iniPath && section) saveSettings(id, iniPath, section);
        return 0;
    }, 0);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        return guarded([] {
            resetInstanceTable();
            splitMenuText(std::string());
            resetMenuTables();
            return TRUE;
        }, FALSE);
    case DLL_PROCESS_DETACH:
        guarded([] {
            releasePopupState();
            releaseOptionsState();
            hostWindow = nullptr;
            releaseInstanceTable();
            releaseMenuTables();
            return 0;
        }, 0);
        return FALSE;
    default:
        return FALSE;
    }
}

} // extern "C"
