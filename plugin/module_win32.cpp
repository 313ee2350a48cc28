// The module handle and the one PluginState of the loaded library.
#include "plugin/module_win32.h"

#include <utility>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace lauvik {

namespace {
PluginState state;
}

HINSTANCE pluginModule() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

PluginState& pluginState() { return state; }

void releasePluginState() {
    PluginState empty;
    std::swap(state, empty);
}

} // namespace lauvik
