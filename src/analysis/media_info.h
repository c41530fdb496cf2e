// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the add-files analysis learns about a source before anything else: picture size, frame
// rate and length. A source without a picture, or one that cannot be read at all, reports
// 0 x 0; the analysis then asks the encoder for its description instead.
//
// The program parses no media itself: a hostile file must not get at the process that holds
// the user's session. The read starts the encoder in its media-summary mode
// (encoder/media_summary_text.h), which opens the source, and reads the one line it answers
// with. An encoder that cannot be started, or that answers anything else, reads as a source
// that cannot be read.
//
// Only regular files are opened (the encoder sees to that): a named pipe or a device would
// block the read for ever. Opening and stream analysis run under a time limit, and the encoder
// is ended, through its own process, once that limit and an allowance for its start-up have
// passed, so a pathological file ends the read instead of hanging it. Free of Qt and of shared
// state, so a read may run on a helper thread, beside other reads; each read has a small
// thread of its own that ends the encoder at its deadlines or on the abort flag.

#include "encoder/encoder_runner.h"

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

class MediaInfo {
public:
    static constexpr int kDefaultTimeLimitMs = 10000;
    // Beyond the time limit, for the encoder's own start-up and its answer on a busy machine.
    static constexpr int kStartAllowanceMs = 5000;

    // The folder the encoder is looked for in first (the program's folder, ending in "/"),
    // then along PATH.
    void SetAppDir(std::string appDir) { m_appDir = std::move(appDir); }
    void SetFileName(std::string fileName) { m_fileName = std::move(fileName); }
    // Limit for opening the file and analysing its streams.
    void SetTimeLimitMs(int ms) { m_timeLimitMs = ms; }
    // Once `*flag` is set, a read under way gives up as if its time were up: its encoder is
    // ended within a few milliseconds. May be null.
    void SetAbortFlag(const std::atomic<bool>* flag) { m_abort = flag; }
    // For a caller that only wants to know whether there is a picture (and its size and rate
    // if so): a file whose header lists sound streams only ends the read there, as 0 x 0, rate
    // 0, duration "00:00", without the stream analysis. That analysis decodes the start of the
    // sound, the costliest part of reading an uncompressed song. A picture can only turn up in
    // that analysis for containers that announce their streams as they come (MPEG program and
    // transport streams, for example), and those are always analysed in full.
    void SetPictureOnly(bool pictureOnly) { m_pictureOnly = pictureOnly; }

    // A source the read finds no picture in is probed next (every song is). Asked here, the
    // encoder goes on at once to describe such a source exactly as that probe would, and one
    // start of the encoder serves both: each chunk of the description goes to `consume`,
    // which may end the run (the encoder is then ended). The description has `timeLimitMs`
    // from the summary on. An empty `consume` asks for no description.
    void SetDescriptionConsumer(std::function<RunnerStep(std::string_view)> consume,
                                int timeLimitMs);
    enum class DescriptionEnd {
        NotGiven, // none asked for, a picture found, or no summary came: probe separately
        Complete, // the encoder described the source and ended
        Refused,  // the consumer ended the run
        TimedOut, // the description outlasted its limit; the encoder was ended
        Aborted,  // the abort flag ended the run
    };
    // How the description of the last read ended.
    DescriptionEnd Description() const { return m_description; }

    // Reads the file named last. Never throws; a file that cannot be read leaves 0 x 0, a
    // frame rate of 0 and the duration "00:00".
    void Read() noexcept;

    // The displayed size: the stored width scaled by the pixel aspect and made even, then
    // turned as the display matrix asks (a phone's upright 640x360 clip is 360 x 640).
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    double FrameRate() const { return m_frameRate; }
    // "MM:SS" under an hour, "HH:MM:SS" from an hour on; the fraction of a second is dropped.
    const std::string& DurationText() const { return m_durationText; }

private:
    void Reset();
    void ReadFile();
    bool Aborted() const;

    std::string m_appDir;
    std::string m_fileName;
    int m_timeLimitMs = kDefaultTimeLimitMs;
    const std::atomic<bool>* m_abort = nullptr;
    bool m_pictureOnly = false;
    std::function<RunnerStep(std::string_view)> m_describe;
    int m_describeTimeLimitMs = 0;
    DescriptionEnd m_description = DescriptionEnd::NotGiven;
    int m_width = 0;
    int m_height = 0;
    double m_frameRate = 0;
    std::string m_durationText = "00:00";
};

// The duration text of the read for a length in whole seconds.
std::string MediaDurationText(long long seconds);
