// The loaded library: the instance table, the popup menu and the options dialog, from load to unload.
#pragma once

#include "menu/popup_win32.h"
#include "options/options_win32.h"
#include "records/instance_table.h"

#include <windows.h>

#include <string>

namespace lauvik {

// Everything the entry points share. One value lives from DLL_PROCESS_ATTACH to a FreeLibrary's detach;
// its parts end in reverse order of declaration: the options dialog and the popup window before the records
// they were given.
struct Library {
    InstanceTable instances;
    HWND hostWindow = nullptr; // from the latest dllstartup; owner of every window of the plug-in
    std::string infoText;      // getinfo's answer for the date, kept until the next call
    PopupMenu popup;
    OptionsDialog options;
};

} // namespace lauvik
