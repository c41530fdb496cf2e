// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The flags and counters that the conversion run (its worker and job threads), and the
// watchdog, Stop, the close query and the power-off countdown (user-interface thread) share.
// Flags and counters are atomic; the two frame texts are exchanged whole under a lock.

#include <atomic>
#include <mutex>
#include <string>

// What belongs to one job: its abort and retry flags and its watchdog's counters. Every job
// keeps a set of its own. The conversion state holds one more, its view of the job: when files
// are converted one at a time, the running job keeps that view filled from its own set, so the
// state reads exactly as for a single job; side by side the view stays as the run began it.
class JobFlags {
public:
    std::atomic<bool> AbortRequested{false}; // the running job is being aborted
    std::atomic<bool> RetryWanted{false};    // the job just run is to be run once more
    std::atomic<bool> RetryPass{false};      // the job now running is the retry
    std::atomic<bool> Stalled{false};        // the watchdog ended the encoder
    std::atomic<int> StallTicks{0};          // watchdog ticks without a new frame count

    std::string LastFrameText() const {
        std::lock_guard lock(m_frameMutex);
        return m_lastFrameText;
    }
    void SetLastFrameText(std::string text) {
        std::lock_guard lock(m_frameMutex);
        m_lastFrameText = std::move(text);
    }
    std::string WatchedFrameText() const {
        std::lock_guard lock(m_frameMutex);
        return m_watchedFrameText;
    }
    void SetWatchedFrameText(std::string text) {
        std::lock_guard lock(m_frameMutex);
        m_watchedFrameText = std::move(text);
    }

    // Takes every value of `other`, each as one whole value.
    void CopyFrom(const JobFlags& other) {
        AbortRequested.store(other.AbortRequested.load());
        RetryWanted.store(other.RetryWanted.load());
        RetryPass.store(other.RetryPass.load());
        Stalled.store(other.Stalled.load());
        StallTicks.store(other.StallTicks.load());
        SetLastFrameText(other.LastFrameText());
        SetWatchedFrameText(other.WatchedFrameText());
    }

private:
    mutable std::mutex m_frameMutex;
    std::string m_lastFrameText;
    std::string m_watchedFrameText;
};

// The run-wide flags, and (as its JobFlags) the view of the one job running.
class ConversionState : public JobFlags {
public:
    std::atomic<bool> Converting{false};      // a job of the current run has started
    std::atomic<bool> StopRequested{false};   // the user confirmed Stop
    std::atomic<bool> AnyJobRan{false};       // at least one job of the run was started
    std::atomic<int> CurrentRow{0};           // the row reached last by the run
    std::atomic<bool> ShutdownPending{false}; // the power-off countdown runs
    std::atomic<int> CountdownSeconds{0};     // seconds counted by the countdown
};
