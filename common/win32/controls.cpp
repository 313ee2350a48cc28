// Controls from rows, and window texts.
#include "common/win32/controls.h"

#include <vector>

namespace lauvik {

HWND createControl(HWND dialog, HINSTANCE module, const ControlRow& row) {
    // Position and size are mapped each on its own, as the system does for a dialog template's items: mapping
    // the right and bottom edges instead can make a control one unit taller or wider than its row.
    RECT r = {row.x, row.y, row.width, row.height};
    MapDialogRect(dialog, &r);
    return CreateWindowExA(row.exStyle, row.className, row.text, row.style, r.left, r.top, r.right, r.bottom, dialog,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), module, nullptr);
}

std::string windowText(HWND window) {
    const int length = GetWindowTextLengthA(window);
    if (length <= 0) return std::string();
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(window, buffer.data(), length + 1);
    return std::string(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0);
}

} // namespace lauvik
