// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/conversion_job.h"

#include "base/ui_thread.h"
#include "command/text_rules.h"
#include "encoder/encoder_contract.h"
#include "encoder/encoder_runner.h"
#include "encoder/file_size.h"
#include "encoder/process_killer.h"
#include "engine/job_reading.h"
#include "engine/job_slot_pool.h"
#include "engine/job_verdict.h"
#include "engine/progress_monitor.h"
#include "engine/watchdog_rule.h"

#include <QObject>
#include <QTimer>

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

void DeleteOutputFile(const std::string& path) {
    // unlink, not a recursive remove: only ever a file goes, and a failure is of no concern
    // (a retry's command names its output anew).
    ::unlink(path.c_str());
}

// The encoder's report is read as it arrives: no pause before a read.
constexpr int kJobPollDelayMs = 0;

std::function<void()>& JobStartProbe() {
    static std::function<void()> probe;
    return probe;
}

} // namespace

void SetJobStartProbe(std::function<void()> probe) {
    JobStartProbe() = std::move(probe);
}

JobCommand BuildRowCommand(EngineWindow& window, const JobRowSnapshot& row, const InputRoute& route,
                           const OutputNameClaimed& claimed, std::string& appDir) {
    const JobSettings settings = window.ReadJobSettings();
    appDir = settings.appDir;
    JobRequest request;
    request.route = route;
    request.sourcePath = row.sourcePath;
    request.rowVideoSize = row.videoSize;
    request.outputExtension = LowerAscii(TrimAscii(row.outputText));
    request.outputSubfolder = row.outputSubfolder;
    JobCommand command;
    BuildJobCommand(settings, request, command, claimed);
    return command;
}

ConversionJob::ConversionJob(JobRowSnapshot row, ConversionState& state, bool oneAtATime)
    : m_row(std::move(row)), m_firstRoute(FirstPassRoute(m_row.sourcePath)), m_state(state),
      m_oneAtATime(oneAtATime), m_framesColumnText(m_row.framesText) {}

ConversionJob::~ConversionJob() {
    // Every run stops its watchdog; should one be left, it goes on its own thread.
    if (m_watchdog != nullptr) {
        m_watchdog->deleteLater();
    }
}

JobCommand ConversionJob::ClaimCommand(EngineWindow& window, JobSlotPool& pool,
                                       const InputRoute& route, const std::string& previousOutput) {
    return pool.BuildAndClaim(
        [&](const OutputNameClaimed& claimed) {
            return BuildRowCommand(window, m_row, route, claimed, m_appDir);
        },
        previousOutput);
}

JobCommand ConversionJob::ClaimFirstCommand(EngineWindow& window, JobSlotPool& pool) {
    return ClaimCommand(window, pool, m_firstRoute, {});
}

void ConversionJob::Run(EngineWindow& window, JobSlotPool& pool, const JobCommand& firstCommand) {
    std::string output = firstCommand.outputFilePath;
    try {
        const EncoderJobResult first = RunEncoderJob(window, firstCommand);
        EncoderJobResult last = first;
        // A stop ends the row as it stands; the run ends at its next look at the flag.
        if (!m_state.StopRequested.load() && m_flags.RetryWanted.load()) {
            // A file the first run did not replace was there before the run, and stays.
            if (first.ownsOutput) {
                DeleteOutputFile(firstCommand.outputFilePath);
            }
            if (!m_state.StopRequested.load()) {
                const JobCommand retry =
                    ClaimCommand(window, pool, RetryRoute(m_row.sourcePath, m_firstRoute), output);
                output = retry.outputFilePath;
                window.SetProgressText(Row(), "Re-scan");
                m_flags.RetryPass = true;
                ShowInState();
                last = RunEncoderJob(window, retry);
                m_flags.RetryWanted = false;
                ShowInState();
            }
        }
        // A row that failed leaves nothing under its output name: a cut-off file there looks
        // like a whole conversion in the folder, and the next run of the same source would
        // have to take a numbered name. Only the run's own file goes, never one from before
        // it; a stopped job reads "Aborted" and keeps what it wrote. This comes before the row
        // counts as ended, so the batch kept on disk never holds a "Failed" row with a file.
        if (last.verdictText == "Failed" && last.ownsOutput) {
            DeleteOutputFile(output);
        }
    } catch (...) {
        // The row keeps what it shows; its name is given up below all the same.
    }
    pool.ReleaseName(output);
    window.RowFinished(Row());
}

ConversionJob::EncoderJobResult ConversionJob::RunEncoderJob(EngineWindow& window,
                                                             const JobCommand& command) {
    const std::string& outputPath = command.outputFilePath;
    // With the folder tree kept, the output's folder may not exist yet.
    if (!command.outputSubfolder.empty()) {
        MakeOutputSubfolders(command.outputFolder, command.outputSubfolder);
    }
    m_flags.RetryWanted = false;
    m_flags.Stalled = false;
    // A Stop confirmed in the moment between the run's last look at StopRequested and this
    // start still aborts the job. Stop raises StopRequested before it aborts the jobs, so
    // whenever it lands, either its abort comes after this clearing or its StopRequested is
    // seen by the look that follows it.
    m_flags.AbortRequested = false;
    if (const auto& probe = JobStartProbe()) {
        probe();
    }
    if (m_state.StopRequested.load()) {
        m_flags.AbortRequested = true;
    }

    const FileIdentity before = IdentityOf(outputPath);
    JobReading reading(window, *this, Row(), m_flags.RetryPass.load(), m_row.sourcePath);
    window.RowStarted(Row(), outputPath, before.exists);
    // The watchdog is armed just before the start: the runner gives no word between starting
    // the encoder and its first read, and a tick comes 2 s later at the earliest. A start that
    // fails disarms it again below.
    ResetStallWatch(m_flags);
    ShowInState();
    StartWatchdog(window);

    EncoderRunSettings settings;
    settings.pollDelayMs = kJobPollDelayMs;
    settings.beforeRead = [&reading] { return reading.BeforeRead(); };
    settings.consumeChunk = [&reading](std::string_view chunk) {
        return reading.ConsumeChunk(chunk);
    };
    settings.started = [this](pid_t pid) { EncoderStarted(pid); };
    settings.waitAfterEnd = true;
    settings.appDir = m_appDir;
    EncoderJobResult result;
    EncoderRunResult run;
    try {
        run = EncoderRunner(command.commandLine, settings);
    } catch (...) {
        EncoderGone();
        StopWatchdog();
        throw;
    }
    // The encoder has been waited for, or handed to the reaper: from here on nothing may be
    // signalled through the job.
    EncoderGone();
    if (run.end == EncoderRunEnd::OutputClosed) {
        reading.FinishReading();
    }

    JobEndFacts facts;
    facts.started = run.started;
    facts.failureSeen = reading.Monitor().FailureSeen();
    facts.retryPass = m_flags.RetryPass.load();
    facts.retryWanted = reading.Monitor().RetryWanted();
    facts.abortRequested = m_flags.AbortRequested.load();
    facts.stalled = m_flags.Stalled.load();
    facts.exitFailed = run.exit == ChildExit::NonZero || run.exit == ChildExit::Signalled;
    const std::string written = WrittenPath(outputPath, before);
    facts.outputFile = OutputFileNow(written);
    if (written != outputPath) {
        // What a killed encoder left beside a file from before is given up, not that file.
        ::unlink(written.c_str());
    }
    // Read after the queued progress of the last chunk: the same queue carries both.
    facts.progressText = window.ProgressText(Row());
    const JobVerdict verdict = JudgeJob(facts);
    m_flags.RetryWanted = verdict.retryWanted;

    std::string shown = facts.progressText;
    if (verdict.pauseThenEmptyBar) {
        window.SetProgressText(Row(), verdict.judgedText);
        shown = verdict.judgedText;
        window.ShowJobVerdictOnBar(verdict.fillBarBeforePause);
    }
    // The final look at the output: a run that left no file has failed, whatever came before.
    if (verdict.finalText != shown) {
        window.SetProgressText(Row(), verdict.finalText);
    }
    StopWatchdog();
    m_flags.Stalled = false;
    ShowInState();
    result.ownsOutput = written == outputPath;
    result.verdictText = verdict.finalText;
    return result;
}

void ConversionJob::Abort() {
    m_flags.AbortRequested = true;
    ShowInState();
    EndEncoder();
}

void ConversionJob::EndEncoder() {
    // One at a time the encoder is ended by the program's name, as a single job always has
    // been. Side by side only the job's own process: a neighbour's encoder is never ended for
    // this job's reasons.
    if (m_oneAtATime) {
        ProcessKiller(kEncoderFileName);
    } else {
        m_encoder.Kill();
    }
}

void ConversionJob::KeepFrameCounts(const std::vector<MonitorUpdate>& updates) {
    bool changed = false;
    for (const MonitorUpdate& update : updates) {
        if (update.target == MonitorUpdate::Target::FramesColumn) {
            std::lock_guard lock(m_framesMutex);
            m_framesColumnText = update.text;
        } else if (update.target == MonitorUpdate::Target::LastFrameText) {
            m_flags.SetLastFrameText(update.text);
            changed = true;
        }
    }
    if (changed) {
        ShowInState();
    }
}

void ConversionJob::EncoderStarted(pid_t pid) {
    m_encoder.Attach(pid);
    MarkUnderWay();
}

void ConversionJob::EncoderGone() {
    m_encoder.Detach();
    MarkUnderWay();
}

void ConversionJob::StartWatchdog(EngineWindow& window) {
    // The tick holds the job only weakly: a job that has ended is never ticked.
    std::weak_ptr<ConversionJob> weakJob = weak_from_this();
    RunOnUiThread([this, &window, weakJob] {
        m_watchdog = new QTimer();
        m_watchdog->setInterval(window.WatchdogIntervalMs());
        QObject::connect(m_watchdog, &QTimer::timeout, m_watchdog, [weakJob] {
            if (const auto job = weakJob.lock()) {
                job->WatchdogTick();
            }
        });
        m_watchdog->start();
    });
}

void ConversionJob::StopWatchdog() {
    RunOnUiThread([this] {
        delete m_watchdog;
        m_watchdog = nullptr;
    });
}

void ConversionJob::WatchdogTick() {
    std::string framesColumn;
    {
        std::lock_guard lock(m_framesMutex);
        framesColumn = m_framesColumnText;
    }
    if (::WatchdogTick(m_flags, framesColumn) == WatchdogAction::TerminateAndStopTimer) {
        EndEncoder();
        m_watchdog->stop();
    }
    ShowInState();
}

void ConversionJob::ShowInState() {
    if (!m_oneAtATime) {
        return;
    }
    // One copy at a time: the last copy made is always of the job's latest values.
    std::lock_guard lock(m_showMutex);
    m_state.CopyFrom(m_flags);
}

void ConversionJob::MarkUnderWay() {
    {
        std::lock_guard lock(m_underWayMutex);
        m_underWay = true;
    }
    m_underWayChanged.notify_all();
}

void ConversionJob::WaitUntilUnderWay() {
    std::unique_lock lock(m_underWayMutex);
    m_underWayChanged.wait(lock, [this] { return m_underWay; });
}
