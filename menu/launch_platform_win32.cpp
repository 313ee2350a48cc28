// GetFileAttributesA and IsDBCSLeadByte for the launch split.
#include "menu/launch_platform_win32.h"

#include <windows.h>

namespace lauvik {

bool Win32LaunchPlatform::exists(const std::string& path) const {
    // The ANSI call takes at most MAX_PATH characters; a longer text names nothing it could open.
    if (path.empty() || path.size() >= MAX_PATH) return false;
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Win32LaunchPlatform::isLeadByte(unsigned char byte) const { return IsDBCSLeadByte(byte) != FALSE; }

} // namespace lauvik
