// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/watchdog_rule.h"

#include "base/conversion_state.h"

#include <gtest/gtest.h>

namespace {

// What the job run does at each frame report: the Frames column and, trimmed, the shared text.
struct Job {
    ConversionState state;
    std::string framesColumn;

    // Starting the job resets the watch first, which leaves the shared frame text at "2", the
    // watched text at "0" and the count at 0.
    Job() { ResetStallWatch(state); }
    void Report(const std::string& frames) {
        framesColumn = frames;
        state.SetLastFrameText(frames);
    }
    // Each call stands for one timer tick and passes the state and the column as the job shows
    // them.
    WatchdogAction Tick() { return WatchdogTick(state, framesColumn); }
};

TEST(StallWatchdog, JobStartResetsTheWatch) {
    ConversionState state;
    state.StallTicks = 5;
    state.SetWatchedFrameText("300");
    state.SetLastFrameText("300");
    ResetStallWatch(state);
    EXPECT_EQ(state.StallTicks.load(), 0);
    EXPECT_EQ(state.WatchedFrameText(), "0");
    EXPECT_EQ(state.LastFrameText(), "2");
}

// The first tick after the report sees "100" differ from the watched "0" and keeps the count at 0.
// Each later unchanged tick adds one, and the eighth such tick returns the terminate action and
// marks the state stalled.
TEST(StallWatchdog, FrameCountThatStopsIsStalledAfterExactlyEightTicks) {
    Job job;
    job.Report("100");
    EXPECT_EQ(job.Tick(), WatchdogAction::KeepWatching); // first sight of "100" is a change
    for (int tick = 1; tick < kStallTickLimit; ++tick) {
        SCOPED_TRACE(tick);
        EXPECT_EQ(job.Tick(), WatchdogAction::KeepWatching);
        EXPECT_EQ(job.state.StallTicks.load(), tick);
        EXPECT_FALSE(job.state.Stalled.load());
    }
    EXPECT_EQ(job.Tick(), WatchdogAction::TerminateAndStopTimer);
    EXPECT_TRUE(job.state.Stalled.load());
    EXPECT_EQ(job.state.WatchedFrameText(), "100");
}

TEST(StallWatchdog, NewFrameCountStartsTheCountAgain) {
    Job job;
    job.Report("100");
    job.Tick();
    for (int tick = 1; tick < kStallTickLimit; ++tick) {
        job.Tick();
    }
    // A new count seen after the firing is a change again, so the count restarts at 0 and a whole
    // new run of unchanged ticks is needed.
    job.Report("101");
    EXPECT_EQ(job.Tick(), WatchdogAction::KeepWatching);
    EXPECT_EQ(job.state.StallTicks.load(), 0);
    for (int tick = 1; tick < kStallTickLimit; ++tick) {
        EXPECT_EQ(job.Tick(), WatchdogAction::KeepWatching);
    }
    EXPECT_EQ(job.Tick(), WatchdogAction::TerminateAndStopTimer);
}

TEST(StallWatchdog, BlanksAroundTheFramesColumnDoNotCountAsChange) {
    Job job;
    job.state.SetLastFrameText("7");
    // The column's blanks do not count as a change from the trimmed "7". Nine ticks pass before
    // the firing, the first being the change from the watched "0".
    job.framesColumn = " 7 ";
    for (int tick = 0; tick < kStallTickLimit; ++tick) {
        EXPECT_EQ(job.Tick(), WatchdogAction::KeepWatching);
    }
    EXPECT_EQ(job.Tick(), WatchdogAction::TerminateAndStopTimer);
}

TEST(StallWatchdog, JobThatNeverReportsFramesIsNeverStalled) {
    // An audio-only output prints no frame count: "2" is compared with the empty column.
    Job job;
    for (int tick = 0; tick < 100; ++tick) {
        ASSERT_EQ(job.Tick(), WatchdogAction::KeepWatching) << "tick " << tick;
    }
    EXPECT_EQ(job.state.StallTicks.load(), 0);
    EXPECT_FALSE(job.state.Stalled.load());
}

TEST(StallWatchdog, FiresOnlyOnTheEighthTick) {
    // Should the timer tick on after firing, the count goes past the limit without firing again.
    Job job;
    job.Report("5");
    job.Tick();
    // Twenty ticks after the change tick run well past the limit, and exactly one of them returns
    // the terminate action.
    int fired = 0;
    for (int tick = 0; tick < 20; ++tick) {
        if (job.Tick() == WatchdogAction::TerminateAndStopTimer) {
            ++fired;
        }
    }
    EXPECT_EQ(fired, 1);
}

} // namespace
