// What the Win32 files of the options dialog share among themselves: dialog-unit conversion, anchoring, fonts.
#pragma once

#include "common/win32/handles.h"
#include "options/anchor.h"
#include "options/options_state_win32.h"

#include <windows.h>

#include <cstdint>

namespace lauvik {

// Dialog units of the given dialog to pixels (MapDialogRect), a point or a size; 0, 0 when mapping fails.
POINT pixelsFromDialogUnits(HWND dialog, int32_t x, int32_t y);
// Pixels to dialog units of the given dialog, each axis by its own scale; 0, 0 when mapping fails.
POINT dialogUnitsFromPixels(HWND dialog, int32_t x, int32_t y);

// The dialog's named procedures: run an opening (1 after OK, 0 otherwise) and its message handler (nonzero
// when handled), both on the options part's state, and the Arial font of the given point size.
int32_t runOptionsDialog(OptionsState& state, HWND owner);
INT_PTR optionsDialogHandler(OptionsState& state, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
Font makeArialFont(int points);

// One anchoring call for the given dialog on its anchoring state (verbs as in options/anchor.h).
void anchorControl(AnchorState& anchoring, HWND dialog, int32_t id, const char* verb);

} // namespace lauvik
