// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/job_reading.h"

#include "analysis/analysis_texts.h"
#include "encoder/output_lines.h"
#include "engine/conversion_job.h"
#include "engine/engine_window.h"

#include <string>
#include <utility>

JobReading::JobReading(EngineWindow& window, ConversionJob& job, int row, bool retryPass,
                       std::string_view sourcePath)
    : m_window(window), m_job(job), m_row(row),
      m_monitor(MonitorSetup{retryPass, IsAudioCdTrack(sourcePath)}) {}

RunnerStep JobReading::BeforeRead() {
    if (m_job.AbortRequested()) {
        m_job.EndEncoder();
        return RunnerStep::EndRun;
    }
    return RunnerStep::Continue;
}

RunnerStep JobReading::ConsumeChunk(std::string_view chunk) {
    if (m_broken) {
        return RunnerStep::Continue;
    }
    try {
        const std::string text = m_joiner.Next(chunk);
        if (text.empty()) {
            return RunnerStep::Continue;
        }
        if (Feed(text) == ReadDecision::KeepReading) {
            return RunnerStep::Continue;
        }
    } catch (...) {
        // Nothing the report holds can get here; should it happen anyway, the rest of the
        // report is passed over and the encoder judged by how it ends.
        m_broken = true;
        return RunnerStep::Continue;
    }
    // No encoder is left writing while the verdict, the retry or the next row follows.
    m_job.EndEncoder();
    return RunnerStep::EndRun;
}

void JobReading::FinishReading() {
    if (m_broken || !m_joiner.HoldsPiece() || m_monitor.EndCause() != ReadingEndCause::None) {
        return;
    }
    try {
        Feed(m_joiner.TakeRest());
    } catch (...) {
        m_broken = true;
    }
}

ReadDecision JobReading::Feed(std::string_view text) {
    ChunkOutcome outcome = m_monitor.FeedChunk(SplitChunkIntoLines(text));
    m_job.KeepFrameCounts(outcome.updates);
    m_window.ShowMonitorUpdates(m_row, std::move(outcome.updates));
    return outcome.decision;
}
