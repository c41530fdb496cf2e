// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state of a batch kept on disk while it runs, so that a batch cut off by the end of the
// program (a crash, the session ending, the out-of-memory killer) can be taken up at the next
// start: its text form, and what a restore makes of it.
//
// The state lives in two files. The snapshot holds the whole list and is written rarely, whole,
// and put in place by a rename; its text is line based and versioned, and its last line marks
// it complete: a snapshot cut short, one that is not ours, or one from a newer version of the
// program is refused as a whole. The journal beside it holds what happened to single rows since
// (a job started, a job ended, a check box changed), one line a change, appended and flushed
// as it happens: what one job costs to keep does not grow with the list. A journal belongs to
// the snapshot of its generation, and is read up to its first line that is cut short or
// damaged, so a batch cut off at any write comes back with every row finished before it.

#include "base/translatable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kRestoreBatchQuestionText =
    RC_TRANSLATABLE("Messages", "The last batch did not finish. Restore its files to the list?");

// Where a row stood when the state was written.
enum class SavedRowPhase {
    Waiting, // not started in this batch (or not to be converted)
    Running, // its encoder was started and the row had no verdict yet
    Ended,   // its job ended; the Progress text is its verdict
};

struct SavedRow {
    bool checked = false;
    SavedRowPhase phase = SavedRowPhase::Waiting;
    // The job list's cells left to right, the source path first.
    std::vector<std::string> cells;
    // Of a running row: the file its encoder writes, and whether a file was there before the
    // run (then the encoder writes beside it, and that file is not the run's).
    std::string outputPath;
    bool outputExisted = false;
    // Where the source lies under a folder added as a whole (see JobOutputSubfolder), so that
    // a restored batch writes to the same places.
    std::string outputSubfolder{};
};

struct BatchState {
    std::string outputFormat; // the output format list's text
    std::string outputFolder;
    // Counts the snapshots of one program's batch; a journal applies to its own generation only.
    std::uint64_t generation = 0;
    std::vector<SavedRow> rows;
};

std::string FormatBatchState(const BatchState& state);
// Nothing for a text cut short, a foreign text or a newer format.
std::optional<BatchState> ParseBatchState(std::string_view text);

// The journal's first line, for the snapshot of `generation`.
std::string FormatJournalHeader(std::uint64_t generation);
// One journal line: row `index` is now `row`.
std::string FormatJournalRecord(std::size_t index, const SavedRow& row);
// Applies the journal's lines to `state`, in order, up to the first one that is incomplete or
// damaged or names a row the state does not have. A journal of another generation (left from
// before the snapshot was last written) changes nothing. Returns the lines applied.
std::size_t ApplyJournal(BatchState& state, std::string_view journal);

// A row as a restore puts it back, and the files to remove first.
struct RestorePlan {
    std::vector<SavedRow> rows;
    std::vector<std::string> filesToRemove;
};

// Rows come back in their order. A row that ended "Done" keeps its verdict and is unchecked, so
// it is not converted again. The row that was cut off is checked with empty Progress and Frames,
// like the rows not yet reached, and loses its unfinished output (never a file from before
// its run). Other rows come back as they were.
RestorePlan PlanRestore(const BatchState& state, std::size_t progressColumn,
                        std::size_t framesColumn);
