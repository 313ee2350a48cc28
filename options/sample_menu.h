// The built-in example of menu definition text shown in the options dialog's top box.
#pragma once

#include <string>

namespace lauvik {

// The 41 sample lines joined by CR LF, without a line break after the last one.
std::string sampleMenuText();

} // namespace lauvik
