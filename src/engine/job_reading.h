// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reading of one encoder run's report, in the order the runner calls it: the abort check
// before each read, then each chunk. Chunks are joined into whole lines, the monitor turns the
// lines into the row's progress and a decision, the job keeps its frame counts and the window
// is shown the rest. Job thread.

#include "encoder/encoder_runner.h"
#include "engine/progress_monitor.h"
#include "engine/report_chunks.h"

#include <string_view>

class ConversionJob;
class EngineWindow;

class JobReading {
public:
    // `retryPass`: the run is the row's retry. `sourcePath`: the row's source (an audio CD
    // track gets its Duration column rewritten).
    JobReading(EngineWindow& window, ConversionJob& job, int row, bool retryPass,
               std::string_view sourcePath);

    // Ends the encoder and the run once the job is being aborted.
    RunnerStep BeforeRead();
    // Ends the encoder and the run once the monitor has seen enough.
    RunnerStep ConsumeChunk(std::string_view chunk);
    // The output has closed: a last piece still held back is the end of the report.
    void FinishReading();

    const ProgressMonitor& Monitor() const { return m_monitor; }

private:
    ReadDecision Feed(std::string_view text);

    EngineWindow& m_window;
    ConversionJob& m_job;
    int m_row;
    ProgressMonitor m_monitor;
    bool m_broken = false;
    ReportChunkJoiner m_joiner;
};
