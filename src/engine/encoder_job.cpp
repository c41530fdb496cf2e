// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/encoder_job.h"

#include "analysis/analysis_texts.h"
#include "base/conversion_state.h"
#include "encoder/encoder_contract.h"
#include "encoder/encoder_runner.h"
#include "encoder/file_size.h"
#include "encoder/output_lines.h"
#include "engine/conversion_job.h"
#include "engine/engine_ui.h"
#include "engine/job_verdict.h"
#include "engine/progress_monitor.h"
#include "engine/report_chunks.h"
#include "engine/watchdog_rule.h"

#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

bool FileExistsAt(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Tells a file put at the output path by this run from the one that was there before it.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
};

FileIdentity IdentityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    return {true, info.st_dev, info.st_ino};
}

// The file this run wrote: the output path, unless a file from before the run is still there;
// the encoder then wrote beside it, and put its file in place only if it was complete.
std::string WrittenPath(const std::string& outputPath, const FileIdentity& before) {
    if (!before.exists) {
        return outputPath;
    }
    const FileIdentity now = IdentityOf(outputPath);
    if (now.exists && (now.device != before.device || now.inode != before.inode)) {
        return outputPath;
    }
    return PendingOutputPath(outputPath);
}

// The output as the verdict sees it right now.
OutputFileState OutputFileNow(const std::string& path) {
    std::string sizeText;
    FileSizeText(path, sizeText);
    return OutputFileStateFrom(FileExistsAt(path), sizeText);
}

// The run's reading of the pipe, in the order the runner calls it: the stop check before each
// read, then the chunk.
class JobReading {
public:
    JobReading(EngineUi& ui, ConversionJob& job, const EncoderJob& run)
        : m_ui(ui), m_job(job), m_row(run.row),
          m_monitor(MonitorSetup{job.Flags().RetryPass.load(), IsAudioCdTrack(run.sourcePath)}) {}

    RunnerStep BeforeRead() {
        if (m_job.Flags().AbortRequested.load()) {
            m_job.EndEncoder();
            return RunnerStep::EndRun;
        }
        return RunnerStep::Continue;
    }

    RunnerStep ConsumeChunk(std::string_view chunk) {
        if (m_broken) {
            return RunnerStep::Continue;
        }
        try {
            const std::string text = m_joiner.Next(chunk);
            if (text.empty()) {
                return RunnerStep::Continue;
            }
            if (Feed(text) == ReadDecision::KeepReading) {
                return RunnerStep::Continue;
            }
        } catch (...) {
            // Nothing the report holds can get here; should it happen anyway, the rest of the
            // report is passed over and the encoder judged by how it ends.
            m_broken = true;
            return RunnerStep::Continue;
        }
        // No encoder is left writing while the verdict, the retry or the next row follows.
        m_job.EndEncoder();
        return RunnerStep::EndRun;
    }

    // The output has closed: a last piece still held back is the end of the report.
    void FinishReading() {
        if (m_broken || !m_joiner.HoldsPiece() || m_monitor.EndCause() != ReadingEndCause::None) {
            return;
        }
        try {
            Feed(m_joiner.TakeRest());
        } catch (...) {
            m_broken = true;
        }
    }

    const ProgressMonitor& Monitor() const { return m_monitor; }

private:
    ReadDecision Feed(std::string_view text) {
        ChunkOutcome outcome = m_monitor.FeedChunk(SplitChunkIntoLines(text));
        for (const MonitorUpdate& update : outcome.updates) {
            if (update.target == MonitorUpdate::Target::LastFrameText) {
                m_job.Flags().SetLastFrameText(update.text);
            }
        }
        m_ui.ShowMonitorUpdates(m_row, std::move(outcome.updates));
        return outcome.decision;
    }

    EngineUi& m_ui;
    ConversionJob& m_job;
    int m_row;
    ProgressMonitor m_monitor;
    bool m_broken = false;
    ReportChunkJoiner m_joiner;
};

std::function<void()>& JobStartProbe() {
    static std::function<void()> probe;
    return probe;
}

} // namespace

void SetJobStartProbe(std::function<void()> probe) {
    JobStartProbe() = std::move(probe);
}

bool RunEncoderJob(EngineUi& ui, ConversionJob& job, const EncoderJob& run) {
    JobFlags& flags = job.Flags();
    const ConversionState& state = job.State();
    flags.RetryWanted = false;
    flags.Stalled = false;
    // A Stop confirmed in the moment between the run's last look at StopRequested and this
    // start still aborts the job. Stop raises StopRequested before AbortRequested, so
    // whenever it lands, either its AbortRequested comes after this clearing or its
    // StopRequested is seen by the look that follows it.
    flags.AbortRequested = false;
    if (const auto& probe = JobStartProbe()) {
        probe();
    }
    if (state.StopRequested.load()) {
        flags.AbortRequested = true;
    }

    const FileIdentity before = IdentityOf(run.outputFilePath);
    JobReading reading(ui, job, run);
    ui.RowStarted(run.row, run.outputFilePath, before.exists);
    // The watchdog is armed just before the start: the runner gives no word between starting
    // the encoder and its first read, and a tick comes 2 s later at the earliest. A start that
    // fails disarms it again below.
    ResetStallWatch(flags);
    ui.StartWatchdog(job);

    EncoderRunSettings settings;
    settings.pollDelayMs = kJobPollDelayMs;
    settings.beforeRead = [&reading] { return reading.BeforeRead(); };
    settings.consumeChunk = [&reading](std::string_view chunk) {
        return reading.ConsumeChunk(chunk);
    };
    settings.started = [&job](pid_t pid) { job.EncoderStarted(pid); };
    settings.waitAfterEnd = true;
    settings.appDir = run.appDir;
    EncoderRunResult result;
    try {
        result = EncoderRunner(run.commandLine, settings);
    } catch (...) {
        job.EncoderGone();
        ui.StopWatchdog(job);
        throw;
    }
    // The encoder has been waited for, or handed to the reaper: from here on nothing may be
    // signalled through the job.
    job.EncoderGone();
    if (result.end == EncoderRunEnd::OutputClosed) {
        reading.FinishReading();
    }

    JobEndFacts facts;
    facts.started = result.started;
    facts.failureSeen = reading.Monitor().FailureSeen();
    facts.retryPass = flags.RetryPass.load();
    facts.retryWanted = reading.Monitor().RetryWanted();
    facts.abortRequested = flags.AbortRequested.load();
    facts.stalled = flags.Stalled.load();
    facts.exitFailed = result.exit == ChildExit::NonZero || result.exit == ChildExit::Signalled;
    const std::string written = WrittenPath(run.outputFilePath, before);
    facts.outputFile = OutputFileNow(written);
    const bool keptOldFile = written != run.outputFilePath;
    const bool wroteBesideOldFile = keptOldFile && FileExistsAt(written);
    if (keptOldFile) {
        // What a killed encoder left beside a file from before is given up, not that file.
        ::unlink(written.c_str());
    }
    // Read after the queued progress of the last chunk: the same queue carries both.
    facts.progressText = ui.ProgressText(run.row);
    const JobVerdict verdict = JudgeJob(facts);
    flags.RetryWanted = verdict.retryWanted;

    if (verdict.pauseThenEmptyBar) {
        ui.SetProgressText(run.row, verdict.judgedText);
        // One at a time the bar is the job's: full for a moment after a verdict, empty after
        // an abort. Side by side it is the batch's, and the run keeps it.
        if (job.OneAtATime()) {
            if (verdict.fillBarBeforePause) {
                ui.ShowFullBarThenEmpty();
            } else {
                ui.SetProgressBar(0);
            }
        }
    }
    // The final look at the output: a file that is not there now is a failure whatever came
    // before. A file from before the run does not count: the run's own file is the one it
    // wrote beside it.
    if (keptOldFile ? !wroteBesideOldFile : !FileExistsAt(run.outputFilePath)) {
        ui.SetProgressText(run.row, "Failed");
    }
    ui.StopWatchdog(job);
    flags.Stalled = false;
    return written == run.outputFilePath;
}
