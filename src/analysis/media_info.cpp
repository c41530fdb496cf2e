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

// The summary is one short line; more than this is not a summary, and is not kept.
constexpr std::size_t kMaxOutputBytes = 1024;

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

// Ends the encoder once the abort flag is set. The runner waits for the encoder's output
// without looking at anything else, so without this a source that never ends would hold the
// read (and whoever waits for it) until the time limit.
class AbortWatch {
public:
    AbortWatch(const std::atomic<bool>* abort, ChildHandle& child) {
        if (abort != nullptr) {
            m_thread = std::thread([this, abort, &child] { Watch(*abort, child); });
        }
    }
    ~AbortWatch() {
        if (m_thread.joinable()) {
            {
                std::lock_guard lock(m_mutex);
                m_done = true;
            }
            m_changed.notify_one();
            m_thread.join();
        }
    }
    AbortWatch(const AbortWatch&) = delete;
    AbortWatch& operator=(const AbortWatch&) = delete;

private:
    void Watch(const std::atomic<bool>& abort, ChildHandle& child) {
        std::unique_lock lock(m_mutex);
        while (!m_done) {
            // Until the child is attached the signal goes nowhere; the start-up hook looks at
            // the flag itself once it has attached.
            if (abort.load() && child.Kill()) {
                return;
            }
            m_changed.wait_for(lock, kAbortCheckInterval);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false;
    std::thread m_thread;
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

void MediaInfo::ReadFile() {
    if (Aborted()) {
        return;
    }
    ChildHandle child;
    std::string output;
    EncoderRunSettings settings;
    // The output is read as it comes: nothing else waits on this thread.
    settings.pollDelayMs = 0;
    settings.waitAfterEnd = false;
    settings.appDir = m_appDir;
    settings.timeLimitMs = std::max(m_timeLimitMs, 1) + kStartAllowanceMs;
    settings.started = [this, &child](pid_t pid) {
        // The child is not reaped before the runner returns, so the id is still this child's.
        child.Attach(pid);
        if (Aborted()) {
            child.Kill();
        }
    };
    settings.beforeRead = [this] { return Aborted() ? RunnerStep::EndRun : RunnerStep::Continue; };
    settings.consumeChunk = [&output](std::string_view chunk) {
        output += chunk;
        return output.size() > kMaxOutputBytes ? RunnerStep::EndRun : RunnerStep::Continue;
    };

    const MediaSummaryRequest request{m_fileName, m_pictureOnly, std::max(m_timeLimitMs, 1)};
    EncoderRunResult result;
    try {
        const AbortWatch watch(m_abort, child);
        result = EncoderRunner(MediaSummaryCommandLine(request), settings);
    } catch (...) {
        child.Kill();
        throw;
    }
    // The runner leaves an encoder it stopped reading running: out of time, given up, or
    // talking far too much. It is ended here, through its own process, never by name: other
    // reads and probes run side by side.
    if (result.end != EncoderRunEnd::OutputClosed) {
        child.Kill();
        return;
    }
    child.Detach();
    const std::optional<MediaSummary> summary = ParseMediaSummary(output);
    if (!summary) {
        return;
    }
    m_width = summary->width;
    m_height = summary->height;
    m_frameRate =
        summary->rateNum > 0 ? static_cast<double>(summary->rateNum) / summary->rateDen : 0;
    m_durationText = MediaDurationText(summary->seconds);
}
