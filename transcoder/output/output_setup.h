// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Setting up the output: container, encoders, output streams and the settings of the steps
// that bring the decoded frames into each encoder's format. Nothing is written to disk here.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/console_report.h"
#include "output/covers_and_tags.h"
#include "output/packet_encoder.h"
#include "steps/picture_steps.h"
#include "steps/sound_steps.h"

struct OutputContextDeleter {
    void operator()(AVFormatContext* context) const;
};
using OutputContextPtr = std::unique_ptr<AVFormatContext, OutputContextDeleter>;

// What both encoded streams have: where they come from and go, their encoder, and the
// workers of their decoder and steps (0: the library's choice).
struct StreamOutput {
    int inputIndex = -1;
    int outputIndex = -1;
    std::unique_ptr<PacketEncoder> encoder;
    std::string codecName; // for the report
    int decoderThreads = 0;
    int stepThreads = 0;
};

// The picture: its steps give the coded frame's size and rate.
struct VideoOutput : StreamOutput {
    PictureStepSettings steps;
};

// The sound: its steps give the encoder's rate and channels; the report gives its bitrate.
struct AudioOutput : StreamOutput {
    SoundStepSettings steps;
    int64_t bitRate = 0;
};

struct OutputSetup {
    OutputContextPtr context;
    std::string muxer;
    std::optional<VideoOutput> video;
    std::optional<AudioOutput> audio;
    CoverStream cover;              // the song's cover, copied as it is
    std::vector<std::string> notes; // honest lines about values changed to fit the codec
    std::string failureLine;        // set when the output cannot be set up
};

OutputSetup SetUpOutput(const TranscodeOptions& options, const AVFormatContext* input,
                        const AVIOInterruptCB& interrupt);

// "Output #0, <muxer>, to '<path>':", one line per stream and the stream mapping.
void DescribeOutput(const OutputSetup& setup, const std::string& path, ConsoleReport& report);

// Processors this process may run on.
int UsableCores();

// The frame rate of a source for the output when -r is not given.
AVRational OutputFrameRate(const AVFormatContext* input, const AVStream* stream);
