// The popup part's one state, and its release when the library is unloaded.
#include "menu/popup_state_win32.h"

namespace lauvik {

namespace {
PopupState state;
}

PopupState& popupState() { return state; }

} // namespace lauvik
