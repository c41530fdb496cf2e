// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/batch_state.h"

#include "encoder/encoder_contract.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// The journal after its snapshot, cut off after any byte as a power cut may leave it: every row
// whose line was written whole comes back as that line says, none other changes, and a journal
// left from an older snapshot changes nothing.
TEST(BatchState, AJournalCutOffAnywhereKeepsEveryWholeLine) {
    BatchState snapshot;
    snapshot.outputFormat = "MP3 (*.mp3)";
    snapshot.outputFolder = "/out";
    snapshot.generation = 7;
    snapshot.rows = {Row(true, SavedRowPhase::Waiting, "/in/a.flac", ""),
                     Row(true, SavedRowPhase::Waiting, "/in/b\tc.flac", ""),
                     Row(true, SavedRowPhase::Waiting, "/in/d.flac", "")};
    snapshot.rows[1].outputSubfolder = "Artist/Album";
    const std::optional<BatchState> base = ParseBatchState(FormatBatchState(snapshot));
    ASSERT_TRUE(base);
    EXPECT_EQ(base->generation, 7u);
    EXPECT_EQ(base->rows[1].outputSubfolder, "Artist/Album");

    std::vector<std::pair<std::size_t, SavedRow>> changes = {
        {0, Row(true, SavedRowPhase::Running, "/in/a.flac", "", "/out/a.mp3")},
        {0, Row(true, SavedRowPhase::Ended, "/in/a.flac", "Done")},
        {2, Row(false, SavedRowPhase::Waiting, "/in/d.flac", "")}, // unchecked meanwhile
        {1, Row(true, SavedRowPhase::Running, "/in/b\tc.flac", "", "/out/Artist/Album/b.mp3")},
        {1, Row(true, SavedRowPhase::Ended, "/in/b\tc.flac", "Failed")},
    };
    changes[3].second.outputSubfolder = "Artist/Album";
    changes[4].second.outputSubfolder = "Artist/Album";
    std::string journal = FormatJournalHeader(7);
    std::vector<std::size_t> lineEnds;
    for (const auto& [index, row] : changes) {
        journal += FormatJournalRecord(index, row);
        lineEnds.push_back(journal.size());
    }
    for (std::size_t cut = 0; cut <= journal.size(); ++cut) {
        SCOPED_TRACE(cut);
        BatchState state = *base;
        const std::size_t whole = static_cast<std::size_t>(
            std::upper_bound(lineEnds.begin(), lineEnds.end(), cut) - lineEnds.begin());
        ASSERT_EQ(ApplyJournal(state, std::string_view(journal).substr(0, cut)), whole);
        std::vector<SavedRow> expected = base->rows;
        for (std::size_t line = 0; line < whole; ++line) {
            expected[changes[line].first] = changes[line].second;
        }
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(state.rows[i].cells, expected[i].cells);
            EXPECT_EQ(state.rows[i].checked, expected[i].checked);
            EXPECT_EQ(state.rows[i].phase, expected[i].phase);
            EXPECT_EQ(state.rows[i].outputPath, expected[i].outputPath);
        }
        EXPECT_EQ(state.rows[1].outputSubfolder, "Artist/Album");
    }

    // An older journal, a damaged line and a row the list does not have stop the reading.
    BatchState state = *base;
    EXPECT_EQ(
        ApplyJournal(state, FormatJournalHeader(6) + FormatJournalRecord(0, changes[1].second)),
        0u);
    EXPECT_EQ(
        ApplyJournal(state, FormatJournalHeader(7) + FormatJournalRecord(3, changes[1].second)),
        0u);
    EXPECT_EQ(ApplyJournal(state, FormatJournalHeader(7) + "0\trow\t1\tx\n" +
                                      FormatJournalRecord(0, changes[1].second)),
              0u);
    EXPECT_EQ(state.rows[0].phase, SavedRowPhase::Waiting);
}

// A state left by the program before the sub-folders came is still taken up.
TEST(BatchState, TheFormerFormatIsStillRead) {
    const std::optional<BatchState> old =
        ParseBatchState("Kestrel Ravelcast batch 1\nformat\tMP3 (*.mp3)\nfolder\t/out\n"
                        "row\t1\te\t\t0\t/in/a.wav\t0 x 0\t0\t00:00:05\tMP3\tDone\t\nend\n");
    ASSERT_TRUE(old);
    ASSERT_EQ(old->rows.size(), 1u);
    EXPECT_EQ(old->rows[0].cells[0], "/in/a.wav");
    EXPECT_EQ(old->rows[0].cells[kProgress], "Done");
    EXPECT_EQ(old->rows[0].outputSubfolder, "");
}

} // namespace
