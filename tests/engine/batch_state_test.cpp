// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/batch_state.h"

#include "encoder/encoder_contract.h"

#include <gtest/gtest.h>

namespace {

constexpr std::size_t kProgress = 5;
constexpr std::size_t kFrames = 6;

SavedRow Row(bool checked, SavedRowPhase phase, const std::string& source,
             const std::string& progress, const std::string& outputPath = {},
             bool outputExisted = false) {
    return SavedRow{checked,
                    phase,
                    {source, "160 x 120", "25", "00:00:02", "mp4", progress, "50"},
                    outputPath,
                    outputExisted};
}

// A file name may hold anything Linux allows but "/" and the zero byte, tabs and line ends
// among them: it comes back as it went.
TEST(BatchState, RoundTripKeepsEveryRowAndHostileNames) {
    BatchState state;
    state.outputFormat = "iPod (*.mp4)";
    state.outputFolder = "/out/with\ttab\\and\nline";
    state.rows = {Row(true, SavedRowPhase::Ended, "/in/a\r\n\\t.avi", "Done"),
                  Row(true, SavedRowPhase::Running, "/in/b.avi", "40%", "/out/b.mp4", true),
                  Row(false, SavedRowPhase::Waiting, "/in/c.avi", "")};
    const std::optional<BatchState> parsed = ParseBatchState(FormatBatchState(state));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->outputFormat, state.outputFormat);
    EXPECT_EQ(parsed->outputFolder, state.outputFolder);
    ASSERT_EQ(parsed->rows.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(parsed->rows[i].cells, state.rows[i].cells);
        EXPECT_EQ(parsed->rows[i].checked, state.rows[i].checked);
        EXPECT_EQ(parsed->rows[i].phase, state.rows[i].phase);
        EXPECT_EQ(parsed->rows[i].outputPath, state.rows[i].outputPath);
        EXPECT_EQ(parsed->rows[i].outputExisted, state.rows[i].outputExisted);
    }
}

TEST(BatchState, RestoreRules) {
    BatchState state;
    state.rows = {
        Row(true, SavedRowPhase::Ended, "/in/done.avi", "Done"),
        Row(true, SavedRowPhase::Ended, "/in/failed.avi", "Failed"),
        Row(true, SavedRowPhase::Running, "/in/new.avi", "40%", "/out/new.mp4", false),
        Row(true, SavedRowPhase::Running, "/in/over.avi", "Re-scan", "/out/over.mp4", true),
        Row(true, SavedRowPhase::Waiting, "/in/later.avi", ""),
        Row(false, SavedRowPhase::Waiting, "/in/off.avi", ""),
    };
    const RestorePlan plan = PlanRestore(state, kProgress, kFrames);
    struct Expected {
        bool checked;
        std::string progress;
        std::string frames;
    };
    const std::vector<Expected> expected = {
        {false, "Done", "50"},  // done: not converted again
        {true, "Failed", "50"}, // as it was
        {true, "", ""},         // cut off: like a row not yet reached
        {true, "", ""},         {true, "", "50"}, {false, "", "50"},
    };
    ASSERT_EQ(plan.rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(state.rows[i].cells[0]);
        EXPECT_EQ(plan.rows[i].cells[0], state.rows[i].cells[0]);
        EXPECT_EQ(plan.rows[i].checked, expected[i].checked);
        EXPECT_EQ(plan.rows[i].cells[kProgress], expected[i].progress);
        EXPECT_EQ(plan.rows[i].cells[kFrames], expected[i].frames);
    }
    // The cut-off rows' unfinished files go; a file from before a run is never among them.
    EXPECT_EQ(plan.filesToRemove,
              (std::vector<std::string>{"/out/new.mp4", PendingOutputPath("/out/new.mp4"),
                                        PendingOutputPath("/out/over.mp4")}));
}

} // namespace
