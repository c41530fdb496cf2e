// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An HDR picture brought to what an SDR player shows: decoded 10-bit 4:2:0 in (PQ or HLG,
// BT.2020), 8-bit 4:2:0 BT.709 in limited range out, looking as the phone showed it.
//
// It runs after scaling, on pictures of the output's size, so a 4K source costs the colour
// work of a small picture. zimg (the library under FFmpeg's zscale) takes the picture to
// linear light in BT.709 primaries and, at the end, back to BT.709 video; between the two,
// colours outside BT.709 are brought in towards the pixel's own luminance (clipping each
// channel would shift their hue) and the highlights are rolled off by the tone curve, applied
// to the largest channel with all three scaled alike so that colours keep their hue.
//
// Light is read with SDR white at 100 nits, as FFmpeg's zscale (npl=100) and HandBrake read
// it: an SDR picture put into HLG or PQ that way comes back as it was.

#include <memory>

#include "ffmpeg_ptr.h"
#include "steps/hdr_source.h"

class ColourStep {
public:
    ColourStep();
    ~ColourStep();
    ColourStep(const ColourStep&) = delete;
    ColourStep& operator=(const ColourStep&) = delete;

    // For pictures of width x height in 4:2:0 with 10 bits (yuv420p10), in the colour range
    // `range` (limited where unspecified). False when the conversion cannot be set up.
    bool Build(const HdrSource& source, int width, int height, AVColorRange range);
    // The picture in 8-bit BT.709 (yuv420p), with the frame's properties but none of its HDR
    // metadata; null when it cannot be made.
    FramePtr Apply(const AVFrame* frame);

private:
    struct Graphs;
    std::unique_ptr<Graphs> m_graphs;
};
