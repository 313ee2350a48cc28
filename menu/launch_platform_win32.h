// The launch split's questions answered by Win32: whether a path exists, and the ANSI code page's lead bytes.
#pragma once

#include "menu/command.h"

namespace lauvik {

class Win32LaunchPlatform : public LaunchPlatform {
public:
    bool exists(const std::string& path) const override;
    bool isLeadByte(unsigned char byte) const override;
};

} // namespace lauvik
