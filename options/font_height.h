// The character height the options dialog asks of its fonts, from a point size and the screen's resolution.
#pragma once

#include <cstdint>

namespace lauvik {

// LOGFONT's lfHeight for a font of `points` points on a screen of `pixelsPerInch` (LOGPIXELSY): the negated
// pixel height, points x pixelsPerInch / 72 truncated toward zero (negative: a character height, not a cell).
int32_t fontHeightForPoints(int32_t points, int32_t pixelsPerInch);

} // namespace lauvik
