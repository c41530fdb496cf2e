// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/job_loop.h"

#include "base/conversion_state.h"
#include "base/ui_thread.h"
#include "command/job_command.h"
#include "command/text_rules.h"
#include "engine/conversion_job.h"
#include "engine/conversion_run.h"
#include "engine/encoder_job.h"
#include "engine/engine_ui.h"
#include "support/check_required_files.h"

#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A source is converted only while something other than a folder is there.
bool SourceFileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

void DeleteOutputFile(const std::string& path) {
    // unlink, not a recursive remove: only ever a file goes, and a failure is of no concern
    // (the retry's command names its output anew).
    ::unlink(path.c_str());
}

struct RowJob {
    int row = 0;
    std::string sourcePath;
    std::string videoSize;
    std::string outputExtension;
    std::string outputSubfolder;
};

// The command of one run of the row, its output named with the names running jobs hold
// counted as taken.
JobCommand BuildCommand(EngineUi& ui, const RowJob& job, const InputRoute& route,
                        const OutputNameClaimed& claimed, std::string& appDir) {
    const JobSettings settings = ui.ReadJobSettings();
    appDir = settings.appDir;
    JobRequest request;
    request.route = route;
    request.sourcePath = job.sourcePath;
    request.rowVideoSize = job.videoSize;
    request.outputExtension = job.outputExtension;
    request.outputSubfolder = job.outputSubfolder;
    JobCommand command;
    BuildJobCommand(settings, request, command, claimed);
    return command;
}

// Builds and claims the row's command in one step.
JobCommand ClaimCommand(EngineUi& ui, ConversionRun& run, const RowJob& job,
                        const InputRoute& route, std::string& appDir,
                        const std::string& previousOutput = {}) {
    return run.BuildAndClaim(
        [&](const OutputNameClaimed& claimed) {
            return BuildCommand(ui, job, route, claimed, appDir);
        },
        previousOutput);
}

// True when the file at the output path is this run's own (see RunEncoderJob).
bool RunJob(EngineUi& ui, ConversionJob& job, const RowJob& row, const JobCommand& command,
            const std::string& appDir) {
    if (!command.outputSubfolder.empty()) {
        MakeOutputSubfolders(command.outputFolder, command.outputSubfolder);
    }
    EncoderJob encoderJob;
    encoderJob.commandLine = command.commandLine;
    encoderJob.row = row.row;
    encoderJob.sourcePath = row.sourcePath;
    encoderJob.outputFilePath = command.outputFilePath;
    encoderJob.appDir = appDir;
    return RunEncoderJob(ui, job, encoderJob);
}

// The second run of a row, with the source read the other way. There is never a third.
// Returns the output the row ends with.
std::string RetryRow(EngineUi& ui, ConversionRun& run, ConversionJob& job, const RowJob& row,
                     const InputRoute& firstRoute, const JobCommand& firstCommand,
                     bool firstRunOwnsOutput) {
    // A file the first run did not replace was there before the run, and stays.
    if (firstRunOwnsOutput) {
        DeleteOutputFile(firstCommand.outputFilePath);
    }
    if (job.State().StopRequested.load()) {
        return firstCommand.outputFilePath;
    }
    std::string appDir;
    const JobCommand command = ClaimCommand(ui, run, row, RetryRoute(row.sourcePath, firstRoute),
                                            appDir, firstCommand.outputFilePath);
    ui.SetProgressText(row.row, "Re-scan");
    job.Flags().RetryPass = true;
    RunJob(ui, job, row, command, appDir);
    job.Flags().RetryWanted = false;
    return command.outputFilePath;
}

// Everything a started row goes through, on the job's own thread: the first run and, where it
// asks for one, the retry.
void RunRow(EngineUi& ui, ConversionRun& run, ConversionJob& job, const RowJob& row,
            const InputRoute& firstRoute, const JobCommand& command, const std::string& appDir) {
    std::string output = command.outputFilePath;
    try {
        const bool ownsOutput = RunJob(ui, job, row, command, appDir);
        // A stop ends the row as it stands; the run ends at its next look at the flag.
        if (!job.State().StopRequested.load() && job.Flags().RetryWanted.load()) {
            output = RetryRow(ui, run, job, row, firstRoute, command, ownsOutput);
        }
    } catch (...) {
        // The row keeps what it shows; its name is given up below all the same.
    }
    run.ReleaseName(output);
    ui.RowFinished(row.row);
}

enum class RowEnd { Next, EndRun };

RowEnd ConvertRow(EngineUi& ui, ConversionState& state, ConversionRun& run, int row) {
    const JobRowSnapshot snapshot = ui.ReadRow(row);
    RowJob job;
    job.row = row;
    job.outputExtension = LowerAscii(TrimAscii(snapshot.outputText));
    state.AbortRequested = false;
    // Linux file names may begin or end with a blank: the caption is the path as it stands.
    job.sourcePath = snapshot.sourcePath;
    job.videoSize = snapshot.videoSize;
    job.outputSubfolder = snapshot.outputSubfolder;
    if (run.OneAtATime()) {
        ui.SetProgressBar(0);
    }
    state.RetryPass = false;
    state.CurrentRow = row;
    if (state.StopRequested.load()) {
        // Jobs side by side may still be ending; the run is converting until they have.
        if (!run.AnyJobRunning()) {
            state.Converting = false;
        }
        return RowEnd::EndRun;
    }

    const InputRoute firstRoute = FirstPassRoute(job.sourcePath);
    const bool converts = snapshot.checked && SourceFileExists(job.sourcePath);
    std::string appDir;
    if (!converts) {
        // Built for every row, as the output naming always has been; nothing is claimed.
        BuildCommand(ui, job, firstRoute, {}, appDir);
        // Out of the batch's figures, also when its check was taken off during the run.
        ui.RowSkipped(row);
        return RowEnd::Next;
    }
    const JobCommand command = ClaimCommand(ui, run, job, firstRoute, appDir);

    state.Converting = true;
    ui.DisableCombos();
    ui.ScrollToRow(row);
    if (state.StopRequested.load()) {
        run.ReleaseName(command.outputFilePath);
        return RowEnd::EndRun;
    }
    state.RetryPass = false;
    state.AnyJobRan = true;
    auto rowJob = std::make_shared<ConversionJob>(row, state, run.OneAtATime());
    const bool started =
        run.StartJob(rowJob, [&ui, &run, rowJob, job, firstRoute, command, appDir] {
            RunRow(ui, run, *rowJob, job, firstRoute, command, appDir);
        });
    if (!started) {
        run.ReleaseName(command.outputFilePath);
        throw std::runtime_error("no thread for the job");
    }
    rowJob->WaitUntilUnderWay();
    return RowEnd::Next;
}

// True when every row was worked through without a stop.
bool ConvertCheckedRows(EngineUi& ui, ConversionState& state, ConversionRun& run) {
    const int rowCount = ui.RowCount();
    if (rowCount == 0) {
        ui.Inform(kNoFileText);
        state.AnyJobRan = false;
        return false;
    }
    if (!ui.AnyRowChecked()) {
        ui.Inform(kNothingCheckedText);
        return false;
    }
    ui.EmptyProgressColumn();
    ui.LockForRun();
    run.Begin(ui.FilesAtOnce());
    ui.BeginBatch(!run.OneAtATime());
    // Rows are neither added nor removed while the run is busy, so the count taken now holds.
    for (int row = 0; row < rowCount; ++row) {
        // One at a time this waits for the row before to be done, retry and all.
        run.WaitForFreeSlot();
        if (ConvertRow(ui, state, run, row) == RowEnd::EndRun) {
            run.WaitForAllJobs();
            return false;
        }
    }
    run.WaitForAllJobs();
    // A stop during the last rows' jobs would otherwise close with "All Conversion Jobs
    // Done!", as if nothing had been stopped.
    if (state.StopRequested.load()) {
        return false;
    }
    // Told before the message box, which would make the window the active one.
    ui.AnnounceRunCompleted();
    // With the power-off option the countdown says it all.
    if (!ui.ShutDownBoxChecked()) {
        ui.Inform(kAllDoneText);
    }
    return true;
}

void EndRun(EngineUi& ui, ConversionState& state, bool workedThrough) {
    ui.UnlockAfterRun();
    ui.EndBatch(workedThrough);
    // Lowered on the user-interface thread, where Stop looks at it after its question: a Stop
    // either comes in before this and is handled by the steps below, or finds the run over.
    RunOnUiThread([&state] { state.Converting = false; });
    state.RetryPass = false;
    state.RetryWanted = false;
    ui.EnableCombos();
    if (ui.ShutDownBoxChecked() && !state.StopRequested.load() && state.AnyJobRan.load()) {
        ui.StartCountdown();
    }
    state.StopRequested = false;
}

} // namespace

void JobLoop(EngineUi& ui, ConversionState& state, ConversionRun& run) {
    ui.SetProgressBar(0);
    state.Converting = false;
    state.StopRequested = false;
    state.AbortRequested = false;
    state.RetryWanted = false;
    state.AnyJobRan = false;
    // The launcher entry counts the rows still to go from here; a stale row of the last run
    // would leave the rows above it out until the first row is reached.
    state.CurrentRow = 0;

    // The check has told the user and unlocked the window itself; nothing else follows.
    if (CheckRequiredFiles(ui.AppDir(), ui.Controls().MessageParent,
                           [&ui] { ui.EnableCombos(); })) {
        return;
    }
    bool workedThrough = false;
    try {
        workedThrough = ConvertCheckedRows(ui, state, run);
    } catch (...) {
        // Whatever went wrong, the window must come back unlocked; the remaining rows wait
        // for the next run. Jobs already started are seen to their end first.
    }
    run.WaitForAllJobs();
    EndRun(ui, state, workedThrough);
}
