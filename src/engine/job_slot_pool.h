// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The slot pool of a conversion run: the running jobs, the slots they run in, and the output
// names they hold. The worker that walks the rows takes a slot for every row it starts, up to
// the number of files the user allows at once; each job runs on a thread of its own and frees
// its slot when its row has its verdict. Stop and the closing window look at the running jobs
// from the user-interface thread.
//
// Output names: two jobs side by side must never write one file. A name chosen by a running
// job counts as taken when the next job's name is chosen, just as the finished file would if
// the jobs had run one after the other. With overwriting on, a job whose name a running job
// holds waits until that job is done and then replaces its file, as it would one at a time.
//
// Locks: the job list's lock is never held while the user-interface thread is waited for, so
// that thread can always look at the jobs; the naming lock may be (building a command reads
// the window), and the user-interface thread never takes it.

#include "command/job_command.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class ConversionJob;

class JobSlotPool {
public:
    JobSlotPool() = default;
    // Every job thread must have been waited for (WaitForAllJobs) before this.
    ~JobSlotPool();
    JobSlotPool(const JobSlotPool&) = delete;
    JobSlotPool& operator=(const JobSlotPool&) = delete;

    // A new run with at most `filesAtOnce` jobs side by side (at least 1). Worker thread.
    void Begin(int filesAtOnce);
    int FilesAtOnce() const { return m_filesAtOnce.load(); }
    bool OneAtATime() const { return FilesAtOnce() == 1; }

    // Returns once fewer jobs run than the run allows. Worker thread.
    void WaitForFreeSlot();
    // Runs `work` for `job` on a new thread; the job counts as running until `work` returns.
    // Worker thread, with a free slot. Returns false when no thread could be started.
    bool StartJob(const std::shared_ptr<ConversionJob>& job, std::function<void()> work);
    // Returns once no job runs any more, their threads joined. Worker thread.
    void WaitForAllJobs();
    bool AnyJobRunning() const;
    // The jobs running now. Any thread.
    std::vector<std::shared_ptr<ConversionJob>> RunningJobs() const;

    // Builds a job's command through `build`, which is handed the names running jobs hold,
    // and claims the output name it chose. `previous` (may be empty) is a name the same row
    // holds and gives up in the same step: the first run's, when the retry names its output.
    // While the chosen name is held by another job, waits for a job to end and builds again.
    JobCommand BuildAndClaim(const std::function<JobCommand(const OutputNameClaimed&)>& build,
                             const std::string& previous = {});
    // Gives up a name claimed by BuildAndClaim.
    void ReleaseName(const std::string& path);

private:
    struct Slot {
        std::shared_ptr<ConversionJob> job;
        std::thread thread;
        bool done = false;
    };
    // Joins the threads of jobs that are done. Called with m_jobsMutex held.
    void JoinDoneLocked();
    bool NameClaimed(const std::string& path) const;

    std::atomic<int> m_filesAtOnce{1};

    mutable std::mutex m_jobsMutex;
    std::condition_variable m_jobEnded;
    std::vector<std::unique_ptr<Slot>> m_slots;
    unsigned long long m_endedCount = 0;

    std::mutex m_namingMutex;
    mutable std::mutex m_claimsMutex;
    std::set<std::string> m_claims;
};
