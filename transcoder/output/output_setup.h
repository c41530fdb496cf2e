// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Setting up the output: container, encoders, output streams and the filter chains that bring
// the decoded frames into each encoder's format. Nothing is written to disk here.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "output/covers_and_tags.h"
#include "output/packet_encoder.h"
#include "steps/filter_chain.h"

struct OutputContextDeleter {
    void operator()(AVFormatContext* context) const;
};
using OutputContextPtr = std::unique_ptr<AVFormatContext, OutputContextDeleter>;

struct StreamOutput {
    int inputIndex = -1;
    int outputIndex = -1;
    std::unique_ptr<PacketEncoder> encoder;
    // The steps between decoder and encoder.
    FilterSettings filters;
    std::string codecName; // for the report
    int64_t bitRate = 0;
    // Worker threads of the stream's decoder and of its filters (0: the library's choice).
    int decoderThreads = 0;
    int filterThreads = 0;
    // Video
    int width = 0;
    int height = 0;
    AVRational frameRate{0, 1};
    // Audio
    int sampleRate = 0;
    int channels = 0;
};

struct OutputSetup {
    OutputContextPtr context;
    std::string muxer;
    std::optional<StreamOutput> video;
    std::optional<StreamOutput> audio;
    CoverStream cover;              // the song's cover, copied as it is
    std::vector<std::string> notes; // honest lines about values changed to fit the codec
    std::string failureLine;        // set when the output cannot be set up
};

OutputSetup SetUpOutput(const TranscodeOptions& options, const AVFormatContext* input,
                        const AVIOInterruptCB& interrupt);

// Processors this process may run on.
int UsableCores();

// The frame rate of a source for the output when -r is not given.
AVRational OutputFrameRate(const AVFormatContext* input, const AVStream* stream);
