// Anchoring of a resizable dialog's controls to its right and bottom edges: verbs recorded once, then replayed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace lauvik {

// What the anchoring needs of a dialog. Every value is in dialog units of that dialog. A control id that names
// no control measures as (0, 0), and moving or sizing it does nothing.
struct GeometrySource {
    virtual ~GeometrySource() = default;
    // The dialog's size: its window rectangle, frame and title bar included.
    virtual void dialogSize(int32_t& width, int32_t& height) = 0;
    // The top-left corner of the control's window rectangle, relative to the dialog's client area.
    virtual void controlPosition(int32_t id, int32_t& x, int32_t& y) = 0;
    // The size of the control's window rectangle.
    virtual void controlSize(int32_t id, int32_t& width, int32_t& height) = 0;
    // Places the control without changing its size or z-order.
    virtual void moveControl(int32_t id, int32_t x, int32_t y) = 0;
    // Changes only the control's size.
    virtual void sizeControl(int32_t id, int32_t width, int32_t height) = 0;
    // Invalidates the control without erasing its background and paints it at once.
    virtual void repaintControl(int32_t id) = 0;
};

// The module-wide anchoring state; all 0 (and no table) when the library is loaded.
constexpr int32_t anchorRowCount = 101; // rows 0..100; row 0 is never used
using AnchorRow = std::array<int32_t, 4>; // field 0 unused, 1 control id, 2 and 3 the recorded values
extern int32_t anchorBaseWidth, anchorBaseHeight;
extern int32_t anchorWidth, anchorHeight;
extern int32_t anchorRow;
extern int32_t anchorReplay;
extern std::vector<AnchorRow> anchorTable; // empty until the first "INITIALIZE", then anchorRowCount rows

// One anchoring call: "INITIALIZE", "MOVE-V", "SCALE-V", "MOVE-H", "SCALE-H" or "REPAINT", compared with the
// letters a to z upper-cased. Any other verb (or none) only uses up a row.
void anchorControl(GeometrySource& geometry, int32_t id, const char* verb);

// Back to the state at load; the table is released.
void releaseAnchorState();

// Pixels to dialog units: pixels x 1024 / pixelsPer1024Units, rounded to nearest with halves upward for
// pixels >= 0 and rounded down for negative pixels. pixelsPer1024Units is the pixel length of 1024 dialog
// units along the same axis; 0 or less means the mapping failed, and the result is 0.
int32_t pixelsToDialogUnits(int32_t pixels, int32_t pixelsPer1024Units);

} // namespace lauvik
