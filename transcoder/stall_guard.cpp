// SPDX-License-Identifier: GPL-3.0-or-later
#include "stall_guard.h"

// The last touch starts at now, so the watchdog thread started below sees a full limit before its
// first stall; that thread starts only after every member is initialised.
StallGuard::StallGuard(std::chrono::seconds limit, std::function<void()> onStall)
    : m_limit(limit), m_onStall(std::move(onStall)), m_lastTouchMs(NowMs()) {
    m_thread = std::thread([this] { Watch(); });
}

// The flag is set under the mutex the watchdog waits with, so the wake cannot fall between its
// check and its wait; the join must come before the members it reads are destroyed.
StallGuard::~StallGuard() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

// The steady clock does not jump when the wall clock is set, so a clock change cannot fake or hide
// a stall.
int64_t StallGuard::NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void StallGuard::Touch() {
    m_lastTouchMs.store(NowMs(), std::memory_order_relaxed);
    m_suspended.store(false);
}

// With a 30 s limit, limitMs is 30000, and the guard reports a stall once more than 30000 ms have
// passed since the last Touch.
bool StallGuard::Stalled() const {
    if (m_suspended.load()) {
        return false;
    }
    const int64_t limitMs = std::chrono::duration_cast<std::chrono::milliseconds>(m_limit).count();
    return NowMs() - m_lastTouchMs.load(std::memory_order_relaxed) > limitMs;
}

AVIOInterruptCB StallGuard::InterruptCallback() {
    AVIOInterruptCB callback;
    // A lambda without captures converts to the plain function pointer the C callback needs; the
    // guard reaches it through opaque, so it has to outlive every I/O context given this callback.
    callback.callback = [](void* opaque) -> int {
        return static_cast<const StallGuard*>(opaque)->Stalled() ? 1 : 0;
    };
    callback.opaque = this;
    return callback;
}

// Wakes every 250 ms, or at once when the destructor notifies; after any wake, spurious ones
// included, it checks the stop flag again. With a 30 s limit, onStall runs once 35000 ms pass
// without a touch.
void StallGuard::Watch() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        m_wake.wait_for(lock, std::chrono::milliseconds(250));
        if (m_stopping) {
            return;
        }
        // Give the interrupt callback a few seconds to unwind blocked I/O the orderly way.
        if (!m_suspended.load() &&
            NowMs() - m_lastTouchMs.load(std::memory_order_relaxed) >
                std::chrono::duration_cast<std::chrono::milliseconds>(m_limit).count() + 5000) {
            m_onStall();
        }
    }
}
