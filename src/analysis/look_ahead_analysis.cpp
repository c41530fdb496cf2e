// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/look_ahead_analysis.h"

#include "analysis/analysis_texts.h"
#include "analysis/media_info.h"
#include "analysis/probe_parser.h"
#include "base/ui_thread.h"
#include "encoder/encoder_runner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <algorithm>

int LookAheadAnalysis::DefaultLanes() {
    return std::max(2, QThread::idealThreadCount());
}

LookAheadAnalysis::LookAheadAnalysis(std::vector<std::string> paths,
                                     const LookAheadSettings& settings)
    : m_paths(std::move(paths)), m_settings(settings), m_done(m_paths.size()) {
    const int lanes = std::max(1, m_settings.lanes);
    try {
        for (int lane = 0; lane < lanes; ++lane) {
            m_workers.emplace_back([this] { Work(); });
        }
    } catch (...) {
        End();
        for (std::thread& worker : m_workers) {
            worker.join();
        }
        throw;
    }
}

LookAheadAnalysis::~LookAheadAnalysis() {
    End();
    // Quick: every helper finds the end at its next turn, its encoder ended, its read given up.
    for (std::thread& worker : m_workers) {
        if (worker.joinable()) {
            worker.join();
        }
    }
}

std::optional<FileAnalysis> LookAheadAnalysis::Take(std::size_t index) {
    const bool serveEvents = OnUiThread();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hand = index;
        m_workAllowed.notify_all();
    }
    if (serveEvents) {
        // Once, even when the file is done already: files analysed well ahead of time, one
        // after another, must not keep the windows from painting and Cancel from being heard.
        QCoreApplication::processEvents();
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (index < m_done.size() && m_done[index]) {
            std::optional<FileAnalysis> analysis = std::move(m_done[index]);
            m_done[index].reset();
            return analysis;
        }
        if (m_ended || index >= m_done.size()) {
            return std::nullopt;
        }
        if (!serveEvents) {
            m_progress.wait(lock);
            continue;
        }
        lock.unlock();
        // Woken by the helper that finishes a file (it posts after storing the result, so the
        // wake-up cannot be missed), or by any event the user brings, Cancel among them.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        lock.lock();
    }
}

void LookAheadAnalysis::End() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ended = true;
    for (RunningEncoder* encoder : m_running) {
        EndEncoder(*encoder);
    }
    m_workAllowed.notify_all();
    m_progress.notify_all();
}

bool LookAheadAnalysis::AllStopped() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stopped == m_workers.size();
}

void LookAheadAnalysis::WaitUntilStopped() {
    if (OnUiThread()) {
        while (!AllStopped()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    for (std::thread& worker : m_workers) {
        if (worker.joinable()) {
            worker.join();
        }
    }
}

void LookAheadAnalysis::Work() {
    const std::size_t lanes = static_cast<std::size_t>(std::max(1, m_settings.lanes));
    for (;;) {
        std::size_t index = 0;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_workAllowed.wait(lock, [&] {
                return m_ended || m_next >= m_paths.size() || m_next <= m_hand + lanes;
            });
            if (m_ended || m_next >= m_paths.size()) {
                break;
            }
            index = m_next++;
        }
        FileAnalysis analysis = Analyse(m_paths[index]);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done[index] = std::move(analysis);
            m_progress.notify_all();
        }
        PostToUiThread([] {});
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_stopped;
        m_progress.notify_all();
    }
    PostToUiThread([] {});
}

FileAnalysis LookAheadAnalysis::Analyse(const std::string& path) {
    FileAnalysis analysis;
    try {
        // Audio CD track entries are only pointers to tracks: nothing in them can be read, and
        // they are never probed. Their rows show no picture and no duration.
        if (IsAudioCdTrack(path)) {
            analysis.frameSize = FrameSizeText(0, 0);
            analysis.frameRate = FrameRateText(0);
            return analysis;
        }
        // A source without a picture (an audio-only file, or one the read could not open) goes
        // to the encoder, whose description gives its row. The read asks the encoder for that
        // description at once, so a song costs one start of the encoder, not two.
        ProbeRun described;
        MediaInfo info;
        info.SetAppDir(m_settings.appDir);
        info.SetFileName(path);
        info.SetAbortFlag(&m_ended);
        // Only a source with a picture keeps what the read found beyond its size.
        info.SetPictureOnly(true);
        info.SetDescriptionConsumer(
            [&described](std::string_view chunk) { return TakeProbeChunk(described, chunk); },
            m_settings.probeTimeLimitMs);
        info.Read();
        analysis.frameSize = FrameSizeText(info.Width(), info.Height());
        analysis.frameRate = FrameRateText(info.FrameRate());
        analysis.duration = FullDurationText(info.DurationText());
        if (analysis.frameSize == "0 x 0") {
            analysis.probed = true;
            analysis.direct = DirectProbe(path, info.Description(), std::move(described));
            const ProbeRun& direct = analysis.direct;
            if (direct.failed && !direct.ended && !direct.error) {
                analysis.directShow = Probe(path, true);
            }
        }
    } catch (...) {
        analysis.error = std::current_exception();
    }
    return analysis;
}

RunnerStep LookAheadAnalysis::TakeProbeChunk(ProbeRun& run, std::string_view chunk) {
    // The end of a chunk always ends a line, so the first line is complete after the first
    // chunk and the verdict settles there.
    run.log.AppendChunk(chunk);
    if (ProbeOutputRejected(run.log.Lines())) {
        run.failed = true;
        return RunnerStep::EndRun;
    }
    return RunnerStep::Continue;
}

ProbeRun LookAheadAnalysis::DirectProbe(const std::string& path, MediaInfo::DescriptionEnd end,
                                        ProbeRun described) {
    using End = MediaInfo::DescriptionEnd;
    if (end == End::NotGiven) {
        return Probe(path, false);
    }
    described.started = true;
    if (end == End::TimedOut) {
        described.failed = true;
    }
    if (end == End::Aborted || m_ended) {
        described.ended = true;
    }
    return described;
}

ProbeRun LookAheadAnalysis::Probe(const std::string& path, bool directShow) {
    ProbeRun run;
    if (m_ended) {
        run.ended = true;
        return run;
    }
    RunningEncoder encoder;
    EncoderRunSettings settings;
    // The output is read as it comes: nothing else waits on this thread.
    settings.pollDelayMs = 0;
    settings.waitAfterEnd = false;
    settings.appDir = m_settings.appDir;
    settings.timeLimitMs = m_settings.probeTimeLimitMs;
    settings.started = [this, &encoder](pid_t pid) { Track(encoder, pid); };
    // Once the analysis is ended, what is left in the pipe is of no use to anyone.
    settings.beforeRead = [this] { return m_ended ? RunnerStep::EndRun : RunnerStep::Continue; };
    settings.consumeChunk = [&run, &encoder](std::string_view chunk) {
        if (TakeProbeChunk(run, chunk) == RunnerStep::EndRun) {
            EndEncoder(encoder);
            return RunnerStep::EndRun;
        }
        return RunnerStep::Continue;
    };

    EncoderRunResult result;
    try {
        result = EncoderRunner(ProbeCommandLine(path, directShow), settings);
    } catch (...) {
        run.error = std::current_exception();
    }
    if (!run.error && result.end == EncoderRunEnd::TimeLimitReached) {
        EndEncoder(encoder);
        run.failed = true;
    }
    Untrack(encoder);
    run.started = result.started;
    if (result.end == EncoderRunEnd::EndedByCheck || m_ended) {
        run.ended = true;
    }
    return run;
}

void LookAheadAnalysis::Track(RunningEncoder& encoder, pid_t pid) {
    // The child is not reaped before the runner returns, so the id is still this child's.
    encoder.process.Attach(pid);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running.push_back(&encoder);
    if (m_ended) {
        EndEncoder(encoder);
    }
}

void LookAheadAnalysis::Untrack(RunningEncoder& encoder) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running.erase(std::remove(m_running.begin(), m_running.end(), &encoder), m_running.end());
    }
    encoder.process.Detach();
}

void LookAheadAnalysis::EndEncoder(RunningEncoder& encoder) {
    encoder.process.Kill();
}
