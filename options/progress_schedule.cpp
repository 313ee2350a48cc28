// The progress window's timing: shown after a delay, redrawn and looked at no more often than set.
#include "options/progress_schedule.h"

namespace lauvik {

ProgressStep ProgressSchedule::afterEntry(MillisecondClock& clock, bool windowUp) {
    ProgressStep step;
    if (++entries_ % clockEvery != 0) return step;
    if (opened_ && !windowUp) return step; // it failed or went: the walk goes on without it, unseen
    const uint32_t now = clock.now();
    if (!opened_) {
        if (now - started_ < showAfter_) return step;
        opened_ = true;
        lastLook_ = lastDrawn_ = now;
        step.open = step.draw = step.look = true;
        return step;
    }
    if (now - lastLook_ < lookEveryMs) return step;
    lastLook_ = now;
    step.look = true;
    if (now - lastDrawn_ >= drawEveryMs) {
        lastDrawn_ = now;
        step.draw = true;
    }
    return step;
}

} // namespace lauvik
