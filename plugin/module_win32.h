// The loaded library: its module handle and the state its entry points share with every part.
#pragma once

#include "common/busy_flag.h"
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
    // Up while Generate walks a tree: the walk's progress window hands on messages that other threads send
    // to the thread's windows, the host's included, and a host that calls action or input_configure from
    // such a message would run a menu or dialog loop inside the walk. Those entry points return at once
    // meanwhile; the others run, since they neither loop nor touch what the walk uses.
    BusyFlag generating;
};

// The one state of the loaded library.
PluginState& pluginState();
// Back to the state at load, every text and table released (unload).
void releasePluginState();

} // namespace lauvik
