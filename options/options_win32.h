// The options dialog of an instance, as the entry points open and release it.
#pragma once

#include <cstdint>

namespace lauvik {

// The body of input_configure: opens the options dialog for the instance and returns once it is closed;
// returns at once when the dialog is already open.
void configureInstance(int32_t id);
// Unload: the dialog's remembered state and the help popup are released.
void releaseOptionsState();

} // namespace lauvik
