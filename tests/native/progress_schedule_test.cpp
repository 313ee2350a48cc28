// When Generate's progress window opens, redraws and looks at its messages, on a clock the test moves.
#include "options/progress_schedule.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lauvik;

namespace {

class SteppedClock : public MillisecondClock {
public:
    uint32_t time = 0;
    int reads = 0;
    uint32_t now() override {
        ++reads;
        return time;
    }
};

struct Counted {
    int opened = 0, drawn = 0, looked = 0;
};

// Runs entries one by one, the clock moving msPerEntry after each; the window is up once opened.
Counted walk(ProgressSchedule& schedule, SteppedClock& clock, int entries, uint32_t msPerEntry, bool windowMade = true) {
    Counted c;
    for (int k = 0; k < entries; ++k) {
        clock.time += msPerEntry;
        const ProgressStep step = schedule.afterEntry(clock, windowMade && c.opened > 0);
        c.opened += step.open;
        c.drawn += step.draw;
        c.looked += step.look;
    }
    return c;
}

TEST(ProgressSchedule, AShortWalkShowsNoWindow) {
    SteppedClock clock;
    ProgressSchedule schedule(0, 500);
    const Counted c = walk(schedule, clock, 1000, 0); // 1000 entries in no time
    EXPECT_EQ(c.opened, 0);
    EXPECT_EQ(c.looked, 0);
}

TEST(ProgressSchedule, TheClockIsReadEverySixteenEntriesOnly) {
    SteppedClock clock;
    ProgressSchedule schedule(0, 500);
    walk(schedule, clock, 1600, 0);
    EXPECT_EQ(clock.reads, 100);
}

TEST(ProgressSchedule, OpensOnceAfterTheDelayThenDrawsAndLooksAtTheirRates) {
    SteppedClock clock;
    ProgressSchedule schedule(0, 500);
    // 1 ms an entry: the clock is read every 16 ms.
    const Counted before = walk(schedule, clock, 496, 1);
    EXPECT_EQ(before.opened, 0) << "not before half a second";
    const Counted c = walk(schedule, clock, 16 * 1000, 1); // 16 more seconds
    EXPECT_EQ(c.opened, 1);
    // Looks at least 20 ms apart: read every 16 ms, so every second reading (32 ms).
    EXPECT_GE(c.looked, 16000 / 40);
    EXPECT_LE(c.looked, 16000 / 20 + 1);
    // Draws at least 100 ms apart, and keeps drawing.
    EXPECT_LE(c.drawn, 16000 / 100 + 1);
    EXPECT_GE(c.drawn, 16000 / 130);
}

TEST(ProgressSchedule, AWindowThatCouldNotBeMadeIsNeverLookedAtAgain) {
    SteppedClock clock;
    ProgressSchedule schedule(0, 0);
    const Counted c = walk(schedule, clock, 16 * 100, 10, false);
    EXPECT_EQ(c.opened, 1);
    EXPECT_EQ(c.looked, 1) << "only at the opening";
}

TEST(ProgressSchedule, TheClockWrappingAroundChangesNothing) {
    SteppedClock clock;
    clock.time = 0xFFFFFF00u;
    ProgressSchedule schedule(clock.time, 500);
    const Counted c = walk(schedule, clock, 16 * 40, 1); // 640 ms across the wrap
    EXPECT_EQ(c.opened, 1);
}

} // namespace
