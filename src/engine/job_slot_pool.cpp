// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/job_slot_pool.h"

#include "engine/conversion_job.h"

#include <algorithm>

// Waits for every job first, because destroying a std::thread that is still joinable ends the
// program.
JobSlotPool::~JobSlotPool() {
    WaitForAllJobs();
}

void JobSlotPool::Begin(int filesAtOnce) {
    // Jobs of an earlier run are waited for before the limit and the claimed names are reset; a
    // limit of 0 or below becomes 1.
    WaitForAllJobs();
    m_filesAtOnce = std::max(filesAtOnce, 1);
    std::lock_guard lock(m_claimsMutex);
    m_claims.clear();
}

// Joining while m_jobsMutex is held cannot block for long: a thread sets done under that lock and
// afterwards only notifies and returns.
void JobSlotPool::JoinDoneLocked() {
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        if ((*it)->done) {
            // Its work has returned; only the thread's last steps are left to wait for.
            (*it)->thread.join();
            it = m_slots.erase(it);
        } else {
            ++it;
        }
    }
}

void JobSlotPool::WaitForFreeSlot() {
    std::unique_lock lock(m_jobsMutex);
    // The predicate runs on each wake-up, so finished slots are joined before counting; with 2 at
    // once and one of 2 slots done, that slot is removed and 1 < 2 lets the worker go on.
    m_jobEnded.wait(lock, [this] {
        JoinDoneLocked();
        return static_cast<int>(m_slots.size()) < FilesAtOnce();
    });
}

bool JobSlotPool::StartJob(const std::shared_ptr<ConversionJob>& job, std::function<void()> work) {
    std::lock_guard lock(m_jobsMutex);
    auto slot = std::make_unique<Slot>();
    slot->job = job;
    // The thread may use this raw pointer because it needs m_jobsMutex to mark itself done, and
    // this function holds that lock until the slot is in m_slots.
    Slot* slotPointer = slot.get();
    try {
        slot->thread = std::thread([this, slotPointer, work = std::move(work)] {
            try {
                work();
            } catch (...) {
                // The job catches its own errors; nothing may escape a thread.
            }
            // Marked again after work returns or throws, so a job that never marked itself still
            // counts as under way.
            slotPointer->job->MarkUnderWay();
            {
                std::lock_guard doneLock(m_jobsMutex);
                slotPointer->done = true;
                // BuildAndClaim compares this count to notice that some job has ended.
                ++m_endedCount;
            }
            m_jobEnded.notify_all();
        });
    } catch (...) {
        // std::thread throws when no thread can be started; the slot is then dropped and never
        // counted.
        return false;
    }
    m_slots.push_back(std::move(slot));
    return true;
}

void JobSlotPool::WaitForAllJobs() {
    std::unique_lock lock(m_jobsMutex);
    m_jobEnded.wait(lock, [this] {
        JoinDoneLocked();
        return m_slots.empty();
    });
}

bool JobSlotPool::AnyJobRunning() const {
    std::lock_guard lock(m_jobsMutex);
    return std::any_of(m_slots.begin(), m_slots.end(),
                       [](const std::unique_ptr<Slot>& slot) { return !slot->done; });
}

std::vector<std::shared_ptr<ConversionJob>> JobSlotPool::RunningJobs() const {
    std::lock_guard lock(m_jobsMutex);
    std::vector<std::shared_ptr<ConversionJob>> jobs;
    for (const std::unique_ptr<Slot>& slot : m_slots) {
        if (!slot->done) {
            jobs.push_back(slot->job);
        }
    }
    return jobs;
}

bool JobSlotPool::NameClaimed(const std::string& path) const {
    std::lock_guard lock(m_claimsMutex);
    return m_claims.count(path) != 0;
}

JobCommand
JobSlotPool::BuildAndClaim(const std::function<JobCommand(const OutputNameClaimed&)>& build,
                           const std::string& previous) {
    std::unique_lock naming(m_namingMutex);
    // The row's own earlier name is given up first, so its retry can take the same name without
    // waiting on itself.
    if (!previous.empty()) {
        ReleaseName(previous);
    }
    const OutputNameClaimed claimed = [this](const std::string& path) { return NameClaimed(path); };
    for (;;) {
        // The count is read before building, so a job that ends between the build and the wait
        // still ends the wait at once.
        unsigned long long endedBefore = 0;
        {
            std::lock_guard lock(m_jobsMutex);
            endedBefore = m_endedCount;
        }
        JobCommand command = build(claimed);
        if (!NameClaimed(command.outputFilePath)) {
            std::lock_guard lock(m_claimsMutex);
            m_claims.insert(command.outputFilePath);
            return command;
        }
        // Overwriting is on and a running job writes this very file: it is replaced once that
        // job is done, not while it is being written.
        naming.unlock();
        {
            // The naming lock is released during this wait, so other jobs can name their outputs
            // meanwhile.
            std::unique_lock lock(m_jobsMutex);
            m_jobEnded.wait(lock, [&] { return m_endedCount != endedBefore; });
        }
        naming.lock();
    }
}

void JobSlotPool::ReleaseName(const std::string& path) {
    std::lock_guard lock(m_claimsMutex);
    m_claims.erase(path);
}
