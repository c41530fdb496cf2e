// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/media_info.h"

#include "encoder/child_handle.h"
#include "encoder/command_line.h"
#include "encoder/encoder_contract.h"
#include "encoder/encoder_runner.h"
#include "encoder/media_summary_text.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The summary is one short line; more than this before its line feed is not a summary.
constexpr std::size_t kMaxSummaryBytes = 1024;

// How often a read looks at its abort flag while the encoder works.
constexpr std::chrono::milliseconds kAbortCheckInterval(5);

std::string MediaSummaryCommandLine(const MediaSummaryRequest& request) {
    std::string commandLine = "\"";
    commandLine += kEncoderFileName;
    commandLine += '"';
    for (const std::string& argument : MediaSummaryArguments(request)) {
        commandLine += " \"";
        commandLine += EscapeForQuotes(argument);
        commandLine += '"';
    }
    return commandLine;
}

// Ends the encoder once the abort flag is set or its deadline passes. The runner waits for the
// encoder's output without looking at anything else, and its own time limit cannot be moved
// once the summary is in and the description's own limit begins.
class RunWatch {
public:
    RunWatch(const std::atomic<bool>* abort, ChildHandle& child, Clock::time_point deadline)
        : m_abort(abort), m_child(child), m_deadline(deadline), m_thread([this] { Watch(); }) {}
    ~RunWatch() {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_one();
        m_thread.join();
    }
    RunWatch(const RunWatch&) = delete;
    RunWatch& operator=(const RunWatch&) = delete;

    void SetDeadline(Clock::time_point deadline) {
        {
            std::lock_guard lock(m_mutex);
            m_deadline = deadline;
        }
        m_changed.notify_one();
    }
    // Whether the watch ended the encoder because its deadline had passed.
    bool TimedOut() {
        std::lock_guard lock(m_mutex);
        return m_timedOut;
    }

private:
    void Watch() {
        std::unique_lock lock(m_mutex);
        while (!m_done) {
            // Until the child is attached a signal goes nowhere; the start-up hook looks at
            // the flag itself once it has attached, and the deadline is looked at again.
            if (m_abort != nullptr && m_abort->load() && m_child.Kill()) {
                return;
            }
            const Clock::time_point now = Clock::now();
            if (now >= m_deadline && m_child.Kill()) {
                m_timedOut = true;
                return;
            }
            Clock::time_point wake = now >= m_deadline ? now + kAbortCheckInterval : m_deadline;
            if (m_abort != nullptr) {
                wake = std::min(wake, now + kAbortCheckInterval);
            }
            m_changed.wait_until(lock, wake);
        }
    }

    const std::atomic<bool>* m_abort;
    ChildHandle& m_child;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Clock::time_point m_deadline;
    bool m_done = false;
    bool m_timedOut = false;
    std::thread m_thread; // last: started once everything it uses is in place
};

} // namespace

std::string MediaDurationText(long long seconds) {
    if (seconds < 0) {
        seconds = 0;
    }
    const long long hours = seconds / 3600;
    const long long minutes = seconds / 60 % 60;
    const long long rest = seconds % 60;
    char text[48];
    if (hours > 0) {
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hours, minutes, rest);
    } else {
        std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, rest);
    }
    return text;
}

void MediaInfo::Reset() {
    m_description = DescriptionEnd::NotGiven;
    m_width = 0;
    m_height = 0;
    m_frameRate = 0;
    m_durationText = MediaDurationText(0);
}

void MediaInfo::Read() noexcept {
    try {
        Reset();
        ReadFile();
    } catch (...) {
        Reset();
    }
}

bool MediaInfo::Aborted() const {
    return m_abort != nullptr && m_abort->load();
}

void MediaInfo::SetDescriptionConsumer(std::function<RunnerStep(std::string_view)> consume,
                                       int timeLimitMs) {
    m_describe = std::move(consume);
    m_describeTimeLimitMs = timeLimitMs;
}

void MediaInfo::ReadFile() {
    if (Aborted()) {
        return;
    }
    const int limitMs = std::clamp(m_timeLimitMs, 1, kMaxMediaSummaryTimeLimitMs);
    const int describeLimitMs =
        m_describe ? std::clamp(m_describeTimeLimitMs, 1, kMaxMediaSummaryTimeLimitMs) : 0;
    const MediaSummaryRequest request{m_fileName, m_pictureOnly, static_cast<bool>(m_describe),
                                      limitMs};

    // The summary comes first; with a description asked for and no picture in the summary,
    // the rest of the output is the description, otherwise nothing may follow.
    enum class Stage { Summary, Describing, Done };
    Stage stage = Stage::Summary;
    std::string output;
    std::optional<MediaSummary> summary;
    ChildHandle child;
    RunWatch watch(m_abort, child,
                   Clock::now() + std::chrono::milliseconds(limitMs + kStartAllowanceMs));

    EncoderRunSettings settings;
    // The output is read as it comes: nothing else waits on this thread.
    settings.pollDelayMs = 0;
    settings.waitAfterEnd = false;
    settings.appDir = m_appDir;
    // Only in case the watch cannot end the encoder: its deadlines come first.
    settings.timeLimitMs = limitMs + kStartAllowanceMs + describeLimitMs + 1000;
    settings.started = [this, &child](pid_t pid) {
        // The child is not reaped before the runner returns, so the id is still this child's.
        child.Attach(pid);
        if (Aborted()) {
            child.Kill();
        }
    };
    settings.beforeRead = [this] { return Aborted() ? RunnerStep::EndRun : RunnerStep::Continue; };
    settings.consumeChunk = [&](std::string_view chunk) {
        if (stage == Stage::Describing) {
            return m_describe(chunk);
        }
        if (stage == Stage::Done) {
            summary.reset();
            return RunnerStep::EndRun;
        }
        output += chunk;
        const std::size_t end = output.find('\n');
        if (end == std::string::npos) {
            return output.size() > kMaxSummaryBytes ? RunnerStep::EndRun : RunnerStep::Continue;
        }
        summary = ParseMediaSummary(std::string_view(output).substr(0, end + 1));
        if (!summary) {
            return RunnerStep::EndRun;
        }
        const std::string_view rest = std::string_view(output).substr(end + 1);
        if (!request.describeWithoutPicture || !ShowsNoPicture(*summary)) {
            stage = Stage::Done;
            if (!rest.empty()) {
                summary.reset();
                return RunnerStep::EndRun;
            }
            return RunnerStep::Continue;
        }
        stage = Stage::Describing;
        watch.SetDeadline(Clock::now() + std::chrono::milliseconds(describeLimitMs));
        return rest.empty() ? RunnerStep::Continue : m_describe(rest);
    };

    EncoderRunResult result;
    try {
        result = EncoderRunner(MediaSummaryCommandLine(request), settings);
    } catch (...) {
        child.Kill();
        throw;
    }
    // The runner leaves an encoder it stopped reading running: out of time, given up, refused
    // or talking far too much. It is ended here, through its own process, never by name: other
    // reads and probes run side by side.
    if (result.end != EncoderRunEnd::OutputClosed) {
        child.Kill();
    }
    child.Detach();
    const bool timedOut = watch.TimedOut() || result.end == EncoderRunEnd::TimeLimitReached;
    if (stage == Stage::Describing) {
        if (Aborted()) {
            m_description = DescriptionEnd::Aborted;
        } else if (timedOut) {
            m_description = DescriptionEnd::TimedOut;
        } else if (result.end == EncoderRunEnd::EndedByConsumer) {
            m_description = DescriptionEnd::Refused;
        } else {
            m_description = DescriptionEnd::Complete;
        }
    } else if (stage == Stage::Summary || result.end != EncoderRunEnd::OutputClosed || timedOut) {
        // No complete answer, or one the encoder could not be bothered to end after.
        return;
    }
    if (!summary) {
        return;
    }
    m_width = summary->width;
    m_height = summary->height;
    m_frameRate =
        summary->rateNum > 0 ? static_cast<double>(summary->rateNum) / summary->rateDen : 0;
    m_durationText = MediaDurationText(summary->seconds);
}
