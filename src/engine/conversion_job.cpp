// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/conversion_job.h"

#include "encoder/encoder_contract.h"
#include "encoder/process_killer.h"

ConversionJob::ConversionJob(int row, ConversionState& state, bool oneAtATime)
    : m_row(row), m_state(state), m_oneAtATime(oneAtATime),
      m_ownFlags(oneAtATime ? nullptr : std::make_unique<JobFlags>()),
      m_flags(oneAtATime ? static_cast<JobFlags&>(state) : *m_ownFlags) {}

void ConversionJob::EndEncoder() {
    if (m_oneAtATime) {
        ProcessKiller(kEncoderFileName);
    } else {
        m_encoder.Kill();
    }
}

void ConversionJob::EncoderStarted(pid_t pid) {
    if (!m_oneAtATime) {
        m_encoder.Attach(pid);
    }
    MarkUnderWay();
}

void ConversionJob::EncoderGone() {
    m_encoder.Detach();
    MarkUnderWay();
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
