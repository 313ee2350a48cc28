// The font height rule of the options dialog.
#include "options/font_height.h"

namespace lauvik {

int32_t fontHeightForPoints(int32_t points, int32_t pixelsPerInch) {
    const int64_t pixels = static_cast<int64_t>(points) * pixelsPerInch / 72; // C++ division truncates toward zero
    return static_cast<int32_t>(-pixels);
}

} // namespace lauvik
