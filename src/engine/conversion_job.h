// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One started row of a conversion run: its row, its flags, its encoder process and its
// watchdog. The job's reading runs on a thread of its own; Stop and the watchdog reach the job
// from the user-interface thread. Converting one file at a time and several side by side run
// through the same job; they differ only in whose flags the job uses and in how it ends its
// encoder.

#include "base/conversion_state.h"
#include "encoder/child_handle.h"

#include <QMetaObject>
#include <QPointer>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <sys/types.h>

class QTimer;

class ConversionJob : public std::enable_shared_from_this<ConversionJob> {
public:
    // One at a time, the job works on the conversion state's own flags, so the state reads as
    // the one job's; side by side it has flags of its own, which neighbours cannot touch.
    ConversionJob(int row, ConversionState& state, bool oneAtATime);
    ConversionJob(const ConversionJob&) = delete;
    ConversionJob& operator=(const ConversionJob&) = delete;

    int Row() const { return m_row; }
    JobFlags& Flags() { return m_flags; }
    ConversionState& State() { return m_state; }
    bool OneAtATime() const { return m_oneAtATime; }

    // Ends the job's encoder. One at a time that is every encoder of the program's name, as it
    // always has been; side by side only the job's own process, so that a neighbour's encoder
    // is never ended for this job's reasons. Any thread.
    void EndEncoder();

    // The job's encoder has started (job thread, before its first read), and has ended or
    // been given up (job thread, once the run is over).
    void EncoderStarted(pid_t pid);
    void EncoderGone();

    // The job is under way once its first encoder has started, or it is over without one.
    // The run waits for that before it starts the next row, so that rows start in list order
    // even when their threads race each other.
    void MarkUnderWay();
    void WaitUntilUnderWay();

    // The job's watchdog timer and its connection; user-interface thread only.
    QPointer<QTimer> watchdog;
    QMetaObject::Connection watchdogTick;

private:
    int m_row;
    ConversionState& m_state;
    bool m_oneAtATime;
    std::unique_ptr<JobFlags> m_ownFlags;
    JobFlags& m_flags;
    ChildHandle m_encoder;
    std::mutex m_underWayMutex;
    std::condition_variable m_underWayChanged;
    bool m_underWay = false;
};
