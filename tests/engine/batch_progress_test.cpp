// SPDX-License-Identifier: GPL-3.0-or-later
// The batch's figures: durations read from the rows, the time-left text, the whole batch's
// percentage with jobs side by side, and the estimate of the time left.

#include "engine/batch_progress.h"

#include <gtest/gtest.h>

namespace {

TEST(BatchProgress, DurationsAndTimeTexts) {
    const struct {
        const char* text;
        std::optional<double> seconds;
    } durations[] = {
        {"00:03:25", 205},         {"01:02:03", 3723},
        {"00:00:02.40", 2},        {"04:05", 245},
        {"", std::nullopt},        {"Unknown", std::nullopt},
        {"00:x:01", std::nullopt}, {"1:", std::nullopt},
        {"1:2:3:4", std::nullopt},
    };
    for (const auto& d : durations) {
        EXPECT_EQ(DurationColumnSeconds(d.text), d.seconds) << d.text;
    }
    EXPECT_EQ(TimeLeftText(0), "0:00");
    EXPECT_EQ(TimeLeftText(6.2), "0:07");
    EXPECT_EQ(TimeLeftText(272), "4:32");
    EXPECT_EQ(TimeLeftText(3872), "1:04:32");
}

TEST(BatchProgress, JobsSideBySideMakeOneFigure) {
    BatchProgress batch;
    batch.Begin({{0, 60}, {1, 60}, {2, 60}, {3, 60}});
    EXPECT_EQ(batch.Percent(), 0);
    EXPECT_EQ(batch.SecondsLeft(10), std::nullopt); // no work seen yet
    batch.Started(0);
    batch.Started(1);
    batch.SetPercent(0, 50);
    batch.SetPercent(1, 50);
    EXPECT_EQ(batch.Percent(), 25);
    // A whole file's worth in 10 s: three more files' worth take 30 s.
    EXPECT_DOUBLE_EQ(*batch.SecondsLeft(10), 30);
    batch.Finished(0);
    batch.Skipped(3); // its source has gone: out of the batch
    EXPECT_EQ(batch.Percent(), (100 + 50) / 3);
    // A retry starts its row again at 0 %.
    batch.Started(1);
    EXPECT_EQ(batch.Percent(), 33);
    // Before a second has passed the speed is not trusted.
    EXPECT_EQ(batch.SecondsLeft(0.5), std::nullopt);
    // A row checked during the run joins when it starts; one unchecked goes.
    batch.Started(7);
    batch.Skipped(2);
    EXPECT_EQ(batch.Percent(), (100 + 0 + 0) / 3);
    EXPECT_EQ(batch.RowsToGo(), 2);
}

TEST(BatchProgress, LongSourcesWeighMoreAndUnknownLengthsTakeTheMean) {
    BatchProgress batch;
    batch.Begin({{0, 10}, {1, 100}, {2, 0}});
    batch.Started(0);
    batch.Finished(0);
    // 10 s of media in 5 s: the film (100 s) and the unknown row (taken as 55 s) need 77.5 s.
    EXPECT_DOUBLE_EQ(*batch.SecondsLeft(5), 77.5);
}

} // namespace
