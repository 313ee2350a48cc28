// The progress window of a long Generate walk: it appears once the walk has run for half a second, shows the
// folder being read and what was found so far, and lets the user stop the walk.
#pragma once

#include "menu/generator.h"
#include "options/progress_schedule.h"

#include <windows.h>

#include <string>

namespace lauvik {

// The walk's progress hook on the Win32 side. While its window is up, the walk handles that window's
// messages, and only those.
class GenerateProgress : public WalkProgress {
public:
    // owner: the options dialog; module: the library, which the window's template belongs to.
    GenerateProgress(HWND owner, HINSTANCE module, DWORD showAfterMs = 500);
    ~GenerateProgress() override;
    GenerateProgress(const GenerateProgress&) = delete;
    GenerateProgress& operator=(const GenerateProgress&) = delete;

    bool proceed(const WalkCounts& counts, const std::string& folderPart) override;
    // Closes the window; the result is wanted only while its owner is still there and nobody cancelled.
    bool walkEnded(const WalkCounts& counts) override;

    // Cancel, Escape, or the window closed: the walk stops at its next entry.
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }

private:
    void open();
    void show(const WalkCounts& counts, const std::string& folderPart);
    void handleOwnMessages();
    void close();

    HWND owner_;
    HINSTANCE module_;
    ProgressSchedule schedule_;
    bool cancelled_ = false;
    HWND window_ = nullptr;
};

} // namespace lauvik
