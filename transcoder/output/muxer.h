// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The muxer: the header with the cover, the packets of both encoders written into the file
// under one lock (FFmpeg's muxer is not thread-safe), the figures of the progress report and the
// trailer.

#include <mutex>
#include <string>

#include "cli/arguments.h"
#include "cli/console_report.h"
#include "output/covers_and_tags.h"

class Muxer {
public:
    // `output` is set up (streams added) and stays the caller's.
    Muxer(AVFormatContext* output, bool hasVideo);

    // Writes the header, with the container's options from the command line, and the cover
    // after it. The failure line, empty when both are written.
    std::string WriteHeader(const TranscodeOptions& options, const AVFormatContext* input,
                            const CoverStream& cover);

    // Writes an encoded packet (taking its contents) into the output's stream `outputIndex`;
    // timestamps come in `timeBase`. False when the output cannot take it.
    bool Write(AVPacket* packet, int outputIndex, AVRational timeBase, bool video);

    // The figures so far, for a progress report; safe while the encoders write.
    ProgressFigures Figures();

    // Writes the trailer and flushes the file. The failure line, empty when the file is
    // complete. Call once every encoder has ended.
    std::string Finish();

    // Read once every encoder has ended.
    int64_t VideoPackets() const { return m_videoPackets; }
    int64_t AudioPackets() const { return m_audioPackets; }
    // "video:120kB audio:40kB muxing overhead 1.234%".
    std::string Summary() const;

private:
    AVFormatContext* m_output;
    std::mutex m_mutex;
    ProgressFigures m_figures;
    int64_t m_videoBytes = 0;
    int64_t m_audioBytes = 0;
    int64_t m_videoPackets = 0;
    int64_t m_audioPackets = 0;
};
