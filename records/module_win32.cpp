// The module handle from the image's own header: right in a DLL, whatever loaded it.
#include "records/module_win32.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace lauvik {

HINSTANCE pluginModule() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

} // namespace lauvik
