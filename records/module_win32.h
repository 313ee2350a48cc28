// This library's module handle, which every window class, dialog and resource of the plug-in belongs to.
#pragma once

#include <windows.h>

namespace lauvik {

HINSTANCE pluginModule();

} // namespace lauvik
