// The loaded library: its module handle and the state its entry points share with every part.
#pragma once

#include "plugin/instance_table.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace lauvik {

// This library's module handle.
HINSTANCE pluginModule();

// What lives from load to unload and is shared by the parts: the instances, the host's window and the
// instance the options dialog works on.
struct PluginState {
    InstanceTable instances;
    HWND hostWindow = nullptr;   // from the latest dllstartup; owner of every window of the plug-in
    int32_t currentInstance = 0; // the instance for which the options dialog was opened
    std::string infoText;        // getinfo's answer for the date, kept until the next call
};

// The one state of the loaded library.
PluginState& pluginState();
// Back to the state at load, every text and table released (unload).
void releasePluginState();

} // namespace lauvik
