// The anchoring's geometry source on a real dialog: window rectangles measured and set in dialog units.
#include "options/anchor.h"
#include "options/dialog_win32.h"

namespace lauvik {

// Puts the anchoring's geometry source onto a real dialog. Window rectangles are read in pixels
// and turned into dialog units using MapDialogRect's pixel length for 1024 units. Values being set
// go back to pixels through MapDialogRect. The HWND overload of anchorControl wraps the dialog in
// this source for one call.
POINT pixelsFromDialogUnits(HWND dialog, int32_t x, int32_t y) {
    // MapDialogRect converts a zero-size rectangle's corners, so left and top carry the point or
    // the size.
    RECT r = {x, y, x, y};
    if (!MapDialogRect(dialog, &r)) return POINT{0, 0};
    return POINT{r.left, r.top};
}

// Mapping 1024 units keeps precision. Example: if 1024 horizontal units span 1536 pixels, 300
// pixels become 300 × 1024 / 1536 = 200 units.
POINT dialogUnitsFromPixels(HWND dialog, int32_t x, int32_t y) {
    RECT per1024 = {0, 0, 1024, 1024};
    if (!MapDialogRect(dialog, &per1024)) return POINT{0, 0};
    return POINT{pixelsToDialogUnits(x, per1024.right), pixelsToDialogUnits(y, per1024.bottom)};
}

namespace {

struct DialogGeometry : GeometrySource {
    HWND dialog;
    explicit DialogGeometry(HWND d) : dialog(d) {}

    void dialogSize(int32_t& width, int32_t& height) override {
        RECT r;
        // A window that cannot be measured counts as 0 by 0.
        if (!GetWindowRect(dialog, &r)) r = RECT{};
        sizeInUnits(r, width, height);
    }
    void controlPosition(int32_t id, int32_t& x, int32_t& y) override {
        RECT r;
        POINT corner = {0, 0};
        if (controlRect(id, r)) {
            corner = POINT{r.left, r.top};
            // GetWindowRect gives screen coordinates, and the interface wants client-relative
            // ones. A missing control stays at 0, 0.
            ScreenToClient(dialog, &corner);
        }
        const POINT units = dialogUnitsFromPixels(dialog, corner.x, corner.y);
        x = units.x;
        y = units.y;
    }
    void controlSize(int32_t id, int32_t& width, int32_t& height) override {
        RECT r;
        if (!controlRect(id, r)) r = RECT{};
        sizeInUnits(r, width, height);
    }
    void moveControl(int32_t id, int32_t x, int32_t y) override {
        HWND control = GetDlgItem(dialog, id);
        if (!control) return;
        POINT p = pixelsFromDialogUnits(dialog, x, y);
        // SWP_NOSIZE makes the zero size arguments ignored.
        SetWindowPos(control, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    void sizeControl(int32_t id, int32_t width, int32_t height) override {
        HWND control = GetDlgItem(dialog, id);
        if (!control) return;
        POINT p = pixelsFromDialogUnits(dialog, width, height);
        // SWP_NOMOVE makes the zero position arguments ignored.
        SetWindowPos(control, nullptr, 0, 0, p.x, p.y, SWP_NOMOVE | SWP_NOZORDER);
    }
    // A rectangle's width and height in dialog units.
    void sizeInUnits(const RECT& r, int32_t& width, int32_t& height) const {
        const POINT units = dialogUnitsFromPixels(dialog, r.right - r.left, r.bottom - r.top);
        width = units.x;
        height = units.y;
    }
    // The control's window rectangle on the screen; false when there is no such control.
    bool controlRect(int32_t id, RECT& r) const {
        HWND control = GetDlgItem(dialog, id);
        return control && GetWindowRect(control, &r);
    }
    void repaintControl(int32_t id) override {
        HWND control = GetDlgItem(dialog, id);
        if (!control) return;
        InvalidateRect(control, nullptr, FALSE);
        // Paints now instead of waiting for the next WM_PAINT from the message loop.
        UpdateWindow(control);
    }
};

} // namespace

void anchorControl(AnchorState& anchoring, HWND dialog, int32_t id, const char* verb) {
    // The source holds only the handle, so everything that lasts between calls lives in anchoring.
    DialogGeometry geometry(dialog);
    anchorControl(anchoring, geometry, id, verb);
}

} // namespace lauvik
