// In-memory dialog templates: the plug-in builds its dialogs at run time and ships no resources.
#pragma once

#include <windows.h>

#include <vector>

namespace lauvik {

// A DLGTEMPLATE without items (controls are created one by one), then no menu, the standard dialog class,
// the title and the DS_SETFONT font "MS Sans Serif" 8, all as 16-bit words.
inline std::vector<WORD> emptyDialogTemplate(DWORD style, DWORD exStyle, short x, short y, short width, short height,
                                             const char* title) {
    std::vector<WORD> t;
    auto text = [&t](const char* s) {
        for (; *s; ++s) t.push_back(static_cast<unsigned char>(*s));
        t.push_back(0);
    };
    t.push_back(LOWORD(style));
    t.push_back(HIWORD(style));
    t.push_back(LOWORD(exStyle));
    t.push_back(HIWORD(exStyle));
    t.push_back(0); // no items
    t.push_back(WORD(x));
    t.push_back(WORD(y));
    t.push_back(WORD(width));
    t.push_back(WORD(height));
    t.push_back(0); // no menu
    t.push_back(0); // the standard dialog class
    text(title);
    t.push_back(8);
    text("MS Sans Serif");
    return t;
}

} // namespace lauvik
