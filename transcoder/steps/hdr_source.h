// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a source's picture is HDR, and what the colour step needs to know to show it on an
// SDR player: its transfer (PQ or HLG), primaries and matrix, and how bright its brightest
// highlight is. Phones film HDR by default: iPhones in HLG (often with a Dolby Vision 8.4
// configuration), Android phones in HDR10 (PQ).

#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

struct HdrSource {
    enum class Transfer { Sdr, Pq, Hlg };
    Transfer transfer = Transfer::Sdr;
    AVColorPrimaries primaries = AVCOL_PRI_BT2020;
    AVColorSpace matrix = AVCOL_SPC_BT2020_NCL;
    // The brightest highlight in nits: MaxCLL, else the mastering display's peak, else the
    // 1,000 nits an HLG display shows at its peak and most PQ video is graded for.
    double peakNits = 1000.0;
    // Whether the peak came from the source's own metadata; a frame's may still tell it.
    bool peakKnown = false;
    // Set when the picture cannot be shown right at all: the job fails with this line.
    std::string failureLine;

    bool isHdr() const { return transfer != Transfer::Sdr; }
    // Takes the peak from a decoded frame's metadata where the stream carried none (HEVC puts
    // it in the bitstream, which only the decoder reads).
    void TakeFrameMetadata(const AVFrame* frame);
};

HdrSource DescribeHdrSource(const AVStream* stream);
