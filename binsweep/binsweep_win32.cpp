// binsweep.exe: empties the Recycle Bin as its command line asks, then refreshes the bin's icon and exits 0.
// No C runtime: the process starts at binsweepEntry and leaves through ExitProcess.
#include "binsweep/sweep.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

// In libshell32.a, but the mingw-w64 headers do not declare it.
extern "C" __declspec(dllimport) HRESULT WINAPI SHUpdateRecycleBinIcon(void);

namespace {

// A Windows command line is at most 32,767 characters, so any root path taken from it fits. Uninitialised
// data costs no bytes in the file.
char rootPath[32768];

} // namespace

extern "C" void WINAPI binsweepEntry() {
    HRESULT com = CoInitialize(nullptr);
    binsweep::SweepDecision decision =
        binsweep::decideSweep(binsweep::commandTail(GetCommandLineA()), rootPath, sizeof rootPath);
    if (decision.action != binsweep::SweepAction::Nothing)
        SHEmptyRecycleBinA(nullptr, decision.rootPath, decision.flags);
    SHUpdateRecycleBinIcon();
    if (SUCCEEDED(com)) CoUninitialize();
    ExitProcess(0);
}
