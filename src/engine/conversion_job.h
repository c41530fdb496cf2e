// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One started row of a conversion run, and everything about it: the row as the run read it,
// its commands, its abort, retry and stall state, its encoder, its watchdog and its frame
// counts. The job runs on a thread of its own (see JobSlotPool); Stop and the watchdog's tick
// reach it from the user-interface thread.
//
// Converting one file at a time and several side by side run through this same code. Two
// things differ, both so that one at a time behaves exactly as the single job always has: the
// job keeps the conversion state's view of the running job filled from its own state, and it
// ends its encoder by the program's name instead of through its own process.

#include "base/conversion_state.h"
#include "command/job_command.h"
#include "encoder/child_handle.h"
#include "engine/engine_window.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

class JobSlotPool;
class QTimer;
struct MonitorUpdate;

class ConversionJob : public std::enable_shared_from_this<ConversionJob> {
public:
    // `row` as the run read it when it reached the row; `state` holds the run-wide flags. One
    // at a time (`oneAtATime`), the job also keeps `state`'s view of the running job filled.
    ConversionJob(JobRowSnapshot row, ConversionState& state, bool oneAtATime);
    ~ConversionJob();
    ConversionJob(const ConversionJob&) = delete;
    ConversionJob& operator=(const ConversionJob&) = delete;

    int Row() const { return m_row.row; }

    // Builds the row's first command from the window's settings as they are now and claims
    // its output name in `pool`. Worker thread, before Run, in the order of the rows.
    JobCommand ClaimFirstCommand(EngineWindow& window, JobSlotPool& pool);

    // Converts the row with the command ClaimFirstCommand built: the first run and, where it
    // asks for one, the retry with the source read the other way (there is never a third).
    // Afterwards a row that reads "Failed" loses the file its run wrote (never a file from
    // before the run), the output name is given up and the row counts as finished. Returns
    // when all that is done. Job thread.
    void Run(EngineWindow& window, JobSlotPool& pool, const JobCommand& firstCommand);

    // Stop: the job is aborted and its encoder ended. The run has raised StopRequested first.
    // Any thread.
    void Abort();

    // The job is under way once its first encoder has started, or it is over without one.
    // The run waits for that before it starts the next row, so that rows start in list order
    // even when their threads race each other.
    void MarkUnderWay();
    void WaitUntilUnderWay();

    // For the reading of the encoder's report (job thread): whether the job is being aborted,
    // ending its encoder, and the frame counts of one chunk (the Frames column's text and
    // the latest count, which the watchdog compares).
    bool AbortRequested() const { return m_flags.AbortRequested.load(); }
    void EndEncoder();
    void KeepFrameCounts(const std::vector<MonitorUpdate>& updates);

private:
    // What one encoder run leaves for the row.
    struct EncoderJobResult {
        // The file at the output path is this run's (it was not there before, or the run
        // replaced it); a file from before that is still there is not.
        bool ownsOutput = false;
        // The Progress column as the run left it.
        std::string verdictText;
    };

    // One encoder run of `command`, watched to its end and judged. Leaves RetryWanted in the
    // job's flags.
    EncoderJobResult RunEncoderJob(EngineWindow& window, const JobCommand& command);
    JobCommand ClaimCommand(EngineWindow& window, JobSlotPool& pool, const InputRoute& route,
                            const std::string& previousOutput);

    void EncoderStarted(pid_t pid);
    void EncoderGone();

    // The watchdog: a timer of the job's own on the user-interface thread, whose tick compares
    // the job's own frame counts.
    void StartWatchdog(EngineWindow& window);
    void StopWatchdog();
    void WatchdogTick();

    // Copies the job's flags into the conversion state's view (one at a time only). Called
    // after every change of them, from whichever thread made it.
    void ShowInState();

    JobRowSnapshot m_row;
    InputRoute m_firstRoute;
    std::string m_appDir;
    ConversionState& m_state;
    const bool m_oneAtATime;

    JobFlags m_flags;
    std::mutex m_showMutex;
    mutable std::mutex m_framesMutex;
    std::string m_framesColumnText; // the row's Frames column as the job last wrote it

    ChildHandle m_encoder;
    QTimer* m_watchdog = nullptr; // user-interface thread only

    std::mutex m_underWayMutex;
    std::condition_variable m_underWayChanged;
    bool m_underWay = false;
};

// The command of one run of `row` through `route`, built from the window's settings as they are
// now, with the names `claimed` holds counted as taken (may be empty). `appDir` receives where
// the encoder is looked for first. Any thread but the user-interface thread.
JobCommand BuildRowCommand(EngineWindow& window, const JobRowSnapshot& row, const InputRoute& route,
                           const OutputNameClaimed& claimed, std::string& appDir);

// Called on the job's thread at the start of every encoder run, between the clearing of
// AbortRequested and the look at StopRequested that follows it, so that tests can land a Stop
// exactly there. Not set in the program.
void SetJobStartProbe(std::function<void()> probe);
