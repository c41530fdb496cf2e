// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One input stream's decoder: packets in, decoded frames out, each with the one timestamp the
// rest of the conversion goes by. This is the only place a frame's time is decided: taken
// relative to the input's start, and where a damaged stream's own timestamps cannot be believed
// (beyond the input's length, a leap of a minute, a thousand frames a second, none at all)
// counted on from the frame before at the stream's own rate.

#include <cstdint>

#include "pipeline.h"

class Decoder {
public:
    // fallbackRate is the video rate used where the source gives none of its own. threads: the
    // decoder's workers (0: the library's choice). False when the stream cannot be decoded.
    bool Open(const AVFormatContext* input, const AVStream* stream, AVRational fallbackRate,
              bool tolerant, int threads);

    // Decodes one packet and gives what comes out to `out`; a damaged packet is skipped. The
    // end marker (a packet item without data) drains the decoder and is passed on carrying the
    // stream's end time. False once `out` has refused an item.
    bool Decode(const PacketItem& packet, const FrameSink& out);

private:
    // Sets the frame's timestamp; false for a frame the steps cannot take (no size, no sound).
    bool Stamp(AVFrame* frame, int64_t& end);

    CodecContextPtr m_decoder;
    bool m_video = false;
    AVRational m_timeBase{1, 1};
    int64_t m_startPts = 0;
    int64_t m_stepTicks = 1;
    // Timestamps past this (relative, in the stream's time base) cannot be believed; none
    // where the input's length is not known.
    int64_t m_endLimit = AV_NOPTS_VALUE;
    // A leap further than this cannot be believed either; none where m_endLimit bounds it.
    int64_t m_maxLeap = AV_NOPTS_VALUE;
    // The stream's timestamps as a whole cannot be believed: frames are counted instead.
    bool m_countFrames = false;
    int64_t m_lastPts = AV_NOPTS_VALUE;
    int64_t m_lastStep = 0;
    bool m_ended = false;
};
