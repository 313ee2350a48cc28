// The options part's one state, and its release when the library is unloaded.
#include "options/options_state_win32.h"
#include "options/dialog_win32.h"
#include "options/options_win32.h"

#include <utility>

namespace lauvik {

namespace {
OptionsState state;
}

OptionsState& optionsState() { return state; }

void releaseOptionsState() {
    releaseHelpPopup();
    OptionsState empty;
    std::swap(state, empty);
}

} // namespace lauvik
