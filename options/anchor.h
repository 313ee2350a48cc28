// Anchoring of a resizable dialog's controls to its right and bottom edges: verbs recorded once, then replayed.
#pragma once

#include <array>
#include <cstdint>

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

// One anchoring verb as the recording pass saw it: the control, and its x or width (horizontal) and its y or
// height (vertical), position for a move verb, size for a scale verb.
struct AnchorRow {
    int32_t controlId = 0;
    int32_t horizontal = 0;
    int32_t vertical = 0;
};
inline bool operator==(const AnchorRow& a, const AnchorRow& b) {
    return a.controlId == b.controlId && a.horizontal == b.horizontal && a.vertical == b.vertical;
}

// The anchoring of one dialog layout, as it stands between calls; a default value is the state at load.
struct AnchorState {
    static constexpr int32_t maxRows = 100; // verbs one pass can anchor

    int32_t anchorBaseWidth = 0, anchorBaseHeight = 0; // the dialog's size at the first "INITIALIZE"
    int32_t anchorWidth = 0, anchorHeight = 0;         // its size at the start of the latest call
    int32_t anchorRow = 0;                              // 1-based number of the row the next verb uses
    bool anchorReplay = false;                          // false while recording, true on every later pass
    bool recordingStarted = false;                      // an "INITIALIZE" has been seen
    // Rows 1 to rowCount of the recording; a row that a verb was not recorded for holds zeros.
    std::array<AnchorRow, maxRows> rows{};
    int32_t rowCount = 0;

    // Row n (1-based) as recorded; zeros past the recorded rows.
    const AnchorRow& row(int32_t n) const;
};

// One anchoring call: "INITIALIZE", "MOVE-V", "SCALE-V", "MOVE-H", "SCALE-H" or "REPAINT", compared with the
// letters a to z upper-cased. Any other verb (or none) only uses up a row.
void anchorControl(AnchorState& state, GeometrySource& geometry, int32_t id, const char* verb);

// Pixels to dialog units: pixels x 1024 / pixelsPer1024Units, rounded to nearest with halves upward for
// pixels >= 0 and rounded down for negative pixels. pixelsPer1024Units is the pixel length of 1024 dialog
// units along the same axis; 0 or less means the mapping failed, and the result is 0.
int32_t pixelsToDialogUnits(int32_t pixels, int32_t pixelsPer1024Units);

} // namespace lauvik
