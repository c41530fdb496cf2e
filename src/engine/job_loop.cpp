// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/job_loop.h"

#include "base/conversion_state.h"
#include "base/ui_thread.h"
#include "command/job_command.h"
#include "engine/conversion_job.h"
#include "engine/engine_window.h"
#include "engine/job_slot_pool.h"
#include "support/check_required_files.h"

#include <memory>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// A source is converted only while something other than a folder is there.
bool SourceFileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

enum class RowEnd { Next, EndRun };

RowEnd ConvertRow(EngineWindow& window, ConversionState& state, JobSlotPool& pool, int row) {
    // Linux file names may begin or end with a blank: the caption is the path as it stands.
    JobRowSnapshot snapshot = window.ReadRow(row);
    window.EmptyJobBar();
    state.CurrentRow = row;
    if (state.StopRequested.load()) {
        // Jobs side by side may still be ending; the run is converting until they have.
        if (!pool.AnyJobRunning()) {
            state.Converting = false;
        }
        return RowEnd::EndRun;
    }

    if (!snapshot.checked || !SourceFileExists(snapshot.sourcePath)) {
        // Built for every row, as the output naming always has been; nothing is claimed.
        std::string appDir;
        BuildRowCommand(window, snapshot, FirstPassRoute(snapshot.sourcePath), {}, appDir);
        // Out of the batch's figures, also when its check was taken off during the run.
        window.RowSkipped(row);
        return RowEnd::Next;
    }
    auto job = std::make_shared<ConversionJob>(std::move(snapshot), state, pool.OneAtATime());
    const JobCommand command = job->ClaimFirstCommand(window, pool);

    state.Converting = true;
    window.DisableCombos();
    window.ScrollToRow(row);
    if (state.StopRequested.load()) {
        pool.ReleaseName(command.outputFilePath);
        return RowEnd::EndRun;
    }
    state.AnyJobRan = true;
    const bool started =
        pool.StartJob(job, [&window, &pool, job, command] { job->Run(window, pool, command); });
    if (!started) {
        pool.ReleaseName(command.outputFilePath);
        throw std::runtime_error("no thread for the job");
    }
    job->WaitUntilUnderWay();
    return RowEnd::Next;
}

// True when every row was worked through without a stop.
bool ConvertCheckedRows(EngineWindow& window, ConversionState& state, JobSlotPool& pool) {
    const int rowCount = window.RowCount();
    if (rowCount == 0) {
        window.Inform(kNoFileText);
        state.AnyJobRan = false;
        return false;
    }
    if (!window.AnyRowChecked()) {
        window.Inform(kNothingCheckedText);
        return false;
    }
    window.EmptyProgressColumn();
    window.LockForRun();
    pool.Begin(window.FilesAtOnce());
    window.BeginBatch(!pool.OneAtATime());
    // Rows are neither added nor removed while the run is busy, so the count taken now holds.
    for (int row = 0; row < rowCount; ++row) {
        // One at a time this waits for the row before to be done, retry and all.
        pool.WaitForFreeSlot();
        if (ConvertRow(window, state, pool, row) == RowEnd::EndRun) {
            pool.WaitForAllJobs();
            return false;
        }
    }
    pool.WaitForAllJobs();
    // A stop during the last rows' jobs would otherwise close with "All Conversion Jobs
    // Done!", as if nothing had been stopped.
    if (state.StopRequested.load()) {
        return false;
    }
    // Told before the message box, which would make the window the active one.
    window.AnnounceRunCompleted();
    // With the power-off option the countdown says it all.
    if (!window.ShutDownBoxChecked()) {
        window.Inform(kAllDoneText);
    }
    return true;
}

void EndRun(EngineWindow& window, ConversionState& state, bool workedThrough) {
    window.UnlockAfterRun();
    window.EndBatch(workedThrough);
    // Lowered on the user-interface thread, where Stop looks at it after its question: a Stop
    // either comes in before this and is handled by the steps below, or finds the run over.
    RunOnUiThread([&state] { state.Converting = false; });
    // The view of the job: no job is left to be retried.
    state.RetryPass = false;
    state.RetryWanted = false;
    window.EnableCombos();
    if (window.ShutDownBoxChecked() && !state.StopRequested.load() && state.AnyJobRan.load()) {
        window.StartCountdown();
    }
    state.StopRequested = false;
}

} // namespace

void JobLoop(EngineWindow& window, ConversionState& state, JobSlotPool& pool) {
    window.SetProgressBar(0);
    state.Converting = false;
    state.StopRequested = false;
    state.AnyJobRan = false;
    // The view of the job: nothing of the last run's job is aborted or wanted again.
    state.AbortRequested = false;
    state.RetryWanted = false;
    // The launcher entry counts the rows still to go from here; a stale row of the last run
    // would leave the rows above it out until the first row is reached.
    state.CurrentRow = 0;

    // The check has told the user and unlocked the window itself; nothing else follows.
    if (CheckRequiredFiles(window.AppDir(), window.Controls().MessageParent,
                           [&window] { window.EnableCombos(); })) {
        return;
    }
    bool workedThrough = false;
    try {
        workedThrough = ConvertCheckedRows(window, state, pool);
    } catch (...) {
        // Whatever went wrong, the window must come back unlocked; the remaining rows wait
        // for the next run. Jobs already started are seen to their end first.
    }
    pool.WaitForAllJobs();
    EndRun(window, state, workedThrough);
}
