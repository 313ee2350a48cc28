// A recording stand-in for hhctrl.ocx: HtmlHelpA writes its command and every HH_POPUP field, one line per call,
// to the file named by LAUVIK_HHCTRL_RECORD, and returns the caller window as if a popup were shown.
#include <windows.h>

#include <htmlhelp.h>

#include <cstdio>

extern "C" HWND WINAPI HtmlHelpA(HWND caller, LPCSTR file, UINT command, DWORD_PTR data) {
    char path[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("LAUVIK_HHCTRL_RECORD", path, MAX_PATH)) return nullptr;
    FILE* out = std::fopen(path, "ab");
    if (!out) return nullptr;
    std::fprintf(out, "command=%u caller=%lu file=%s", command, (unsigned long)(ULONG_PTR)caller,
                 file ? file : "(null)");
    if (command == HH_DISPLAY_TEXT_POPUP && data) {
        const HH_POPUP* popup = reinterpret_cast<const HH_POPUP*>(data);
        std::fprintf(out,
                     " cbStruct=%d hinst=%lu idString=%u pszText=[%s] pt=%ld,%ld clrForeground=%08lx "
                     "clrBackground=%08lx rcMargins=%ld,%ld,%ld,%ld pszFont=%s",
                     popup->cbStruct, (unsigned long)(ULONG_PTR)popup->hinst, popup->idString,
                     popup->pszText ? popup->pszText : "(null)", popup->pt.x, popup->pt.y,
                     (unsigned long)popup->clrForeground, (unsigned long)popup->clrBackground,
                     popup->rcMargins.left, popup->rcMargins.top, popup->rcMargins.right,
                     popup->rcMargins.bottom, popup->pszFont ? popup->pszFont : "(null)");
    }
    std::fprintf(out, "\n");
    std::fclose(out);
    return caller;
}
