// When the Generate progress window appears, redraws and looks at its messages, on a clock passed in.
#pragma once

#include <cstdint>

namespace lauvik {

// Milliseconds that wrap around like GetTickCount.
class MillisecondClock {
public:
    virtual ~MillisecondClock() = default;
    virtual uint32_t now() = 0;
};

// What to do after one entry of the walk.
struct ProgressStep {
    bool open = false; // make the window now (once)
    bool draw = false; // set its texts
    bool look = false; // handle its messages
};

class ProgressSchedule {
public:
    static constexpr uint32_t clockEvery = 16;    // entries between two readings of the clock
    static constexpr uint32_t lookEveryMs = 20;   // between two looks at the window's messages
    static constexpr uint32_t drawEveryMs = 100;  // between two changes of what the window shows

    // started: the clock when the walk began; showAfterMs: how long a walk runs before its window shows.
    ProgressSchedule(uint32_t started, uint32_t showAfterMs) : started_(started), showAfter_(showAfterMs) {}

    // After each entry. windowUp: the window exists (it may have failed to be made, or gone since). Most
    // entries cost a count and a compare: the clock is read every clockEvery entries only.
    ProgressStep afterEntry(MillisecondClock& clock, bool windowUp);

private:
    uint32_t started_;
    uint32_t showAfter_;
    uint32_t entries_ = 0;
    bool opened_ = false;
    uint32_t lastLook_ = 0;
    uint32_t lastDrawn_ = 0;
};

} // namespace lauvik
