// SPDX-License-Identifier: GPL-3.0-or-later
#include "pipeline.h"

// A thread stays joinable until Join has run on it, so a joinable thread here means the caller
// returned before Join; stopping and closing the queues first wakes every stage blocked in a Pop
// or Push, so the joins below can finish.
Pipeline::~Pipeline() {
    bool running = false;
    for (const std::thread& thread : m_threads) {
        running = running || thread.joinable();
    }
    if (running) {
        // Only after an early return: nothing may be left waiting on a queue.
        m_stopped = true;
        CloseQueues();
    }
    Join();
}

void Pipeline::Start(std::function<void()> work) {
    m_threads.emplace_back(std::move(work));
}

void Pipeline::Join() {
    for (std::thread& thread : m_threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

// The line and the flag are set under the mutex that FailureLine reads with, and the queues are
// closed only after the lock is released, because CloseQueues takes the same mutex, which does not
// allow a second lock from the same thread.
void Pipeline::Fail(const std::string& line) {
    {
        std::lock_guard lock(m_mutex);
        if (m_failureLine.empty()) {
            m_failureLine = line;
        }
        m_stopped = true;
    }
    CloseQueues();
}

// AddQueue checks m_stopped under this same lock, so a queue added while Fail runs is either
// closed here or closed as it is made.
void Pipeline::CloseQueues() {
    std::lock_guard lock(m_mutex);
    for (const auto& close : m_closers) {
        close();
    }
}

std::string Pipeline::FailureLine() const {
    std::lock_guard lock(m_mutex);
    return m_failureLine;
}
