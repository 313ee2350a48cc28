// A program that ends while Lauvik.dll is still loaded with its popup window up, as a host does that exits
// without unloading it. It watches the popup window: a WM_DESTROY reaching it during the exit means the
// library did window work under the loader lock. Writes "destroyed" or "left" to the file named on its
// command line, and exits with 7.
#include "lauvik_api.h"
#include "menu_session_win32.h"

#include <cstdio>
#include <string>

namespace {

std::string recordPath;
WNDPROC libraryProc = nullptr;

void record(const char* what) {
    if (FILE* out = std::fopen(recordPath.c_str(), "wb")) {
        std::fputs(what, out);
        std::fclose(out);
    }
}

LRESULT CALLBACK watchingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) record("destroyed");
    return CallWindowProcA(libraryProc, window, message, wParam, lParam);
}

VOID CALLBACK escapeMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    if (HWND menu = shownMenuWindow()) {
        KillTimer(nullptr, timer);
        pressKeys(menu, {VK_ESCAPE});
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    recordPath = argv[1];
    static LauvikApi api; // never unloaded
    if (!api.load()) return 3;
    HWND host = createTestHost("LauvikExitHost");
    const int32_t id = api.dllstartup(host, 0);
    loadMenuText(api, id, "A=a.exe", recordPath + ".ini");
    SetCursorPos(300, 200);
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, escapeMenu);
    api.action(id);
    KillTimer(nullptr, timer);
    HWND popup = findPopupWindow();
    if (!popup) return 4;
    libraryProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(popup, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchingProc)));
    DeleteFileA((recordPath + ".ini").c_str());
    record("left");
    std::fflush(nullptr);
    ExitProcess(7);
}
