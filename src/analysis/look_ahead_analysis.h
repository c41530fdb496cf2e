// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis of the chosen files, done in the background and ahead of the file in hand.
//
// Asking the encoder about a source costs tens of milliseconds, most of them the encoder's own
// start-up, and every file needs it: the media information is read by the encoder (the program
// parses no media itself), and a song is then probed by it too. One file after another, a
// folder of songs would keep the analysis dialog up for minutes. So a few helper threads (one
// per processor, at least two) read the media information of the next files and run their
// probes while the user-interface thread turns the file in hand into its row. The rows still
// come strictly in the order the files were chosen: the caller takes the files' analyses one by
// one, in order, and only the caller touches the list.
//
// Work runs ahead of the file in hand by at most one file per helper thread, so a Cancel wastes
// little. End stops everything: no file is begun any more, the media-information reads end
// their encoders, and every probe the analysis still has running is ended. Only the analysis's own
// encoders are ended, each through its own process, never by name: several probes run side by
// side, and ending one by name would end its neighbours too.

#include "analysis/media_info.h"
#include "analysis/source_probe.h"
#include "encoder/child_handle.h"
#include "encoder/encoder_runner.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <thread>
#include <vector>

// What the background work found out about one source.
struct FileAnalysis {
    // From the media-information read, written as the row shows them (no duration for an audio
    // CD track entry). Meaningful only when the source was not probed.
    std::string frameSize;
    std::string frameRate;
    std::string duration;
    // No picture was found: the encoder was asked, first directly and, after a rejection,
    // through its second route.
    bool probed = false;
    ProbeRun direct;
    std::optional<ProbeRun> directShow;
    // What went wrong outside the probes, if anything did.
    std::exception_ptr error;
};

struct LookAheadSettings {
    std::string appDir; // the encoder is looked for here first; ends in "/"
    int probeTimeLimitMs = SourceProbe::kDefaultTimeLimitMs;
    int lanes = 2; // helper threads, and how many files the work may run ahead
};

class LookAheadAnalysis {
public:
    // One helper thread per processor, and at least two: the encoder's start-up waits on the
    // disk now and then, and the file in hand should always have company.
    static int DefaultLanes();

    // Starts the work on `paths` (local file names, in the chosen order) at once.
    LookAheadAnalysis(std::vector<std::string> paths, const LookAheadSettings& settings);
    // Ends the work and waits for the helper threads.
    ~LookAheadAnalysis();
    LookAheadAnalysis(const LookAheadAnalysis&) = delete;
    LookAheadAnalysis& operator=(const LookAheadAnalysis&) = delete;

    // Makes file `index` the file in hand and returns its analysis, waiting for it if it is
    // not done yet. On the user-interface thread pending events are served first and the wait
    // serves events, so the windows stay alive and Cancel is heard. Nothing once End has been
    // called before the analysis was done. Each file is taken once, in order.
    std::optional<FileAnalysis> Take(std::size_t index);

    // No file is begun any more, reads under way give up and every encoder still running for
    // the analysis is ended. May be called from an event served while waiting in Take.
    void End();

    // Waits until every helper thread has finished, serving events meanwhile on the
    // user-interface thread. Call after End or after the last file was taken; afterwards no
    // encoder of the analysis is left, and each has been handed to the reaper.
    void WaitUntilStopped();

private:
    // An encoder the analysis has running, held by a handle on its process, so that ending it
    // can never reach another process that took its id.
    struct RunningEncoder {
        ChildHandle process;
    };

    void Work();
    FileAnalysis Analyse(const std::string& path);
    // The first probe of a source without a picture: the description the media-information
    // read brought along, or a probe of its own when there was none.
    ProbeRun DirectProbe(const std::string& path, MediaInfo::DescriptionEnd end,
                         ProbeRun described);
    ProbeRun Probe(const std::string& path, bool directShow);
    // Adds a chunk of a probe's output to `run`; ends the run once the encoder has refused the
    // source.
    static RunnerStep TakeProbeChunk(ProbeRun& run, std::string_view chunk);
    void Track(RunningEncoder& encoder, pid_t pid);
    void Untrack(RunningEncoder& encoder);
    static void EndEncoder(RunningEncoder& encoder);
    bool AllStopped();

    const std::vector<std::string> m_paths;
    const LookAheadSettings m_settings;
    std::atomic<bool> m_ended{false};

    std::mutex m_mutex;
    std::condition_variable m_workAllowed; // helpers wait here for a file they may begin
    std::condition_variable m_progress;    // a file is done or a helper has stopped
    std::size_t m_next = 0;                // the next file to begin
    std::size_t m_hand = 0;                // the file in hand
    std::size_t m_stopped = 0;             // helper threads that have finished
    std::vector<std::optional<FileAnalysis>> m_done;
    std::vector<RunningEncoder*> m_running;

    std::vector<std::thread> m_workers;
};
