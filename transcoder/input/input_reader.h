// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the input's packets, on the one clock the source clock keeps for all its streams.

#include <atomic>

#include "pipeline.h"
#include "stall_guard.h"

struct ReadStreams {
    // The input streams the output uses (-1: none) and where their packets go.
    int videoIndex = -1;
    int audioIndex = -1;
    PacketSink video;
    PacketSink audio;
};

// Reads the input until its end, `stop` or a read error, giving each used stream's packets to
// its sink and then the end marker; streams the output does not use are not even read from the
// file. A sink that refuses gets nothing more. The plain route gives up at the first read error;
// the tolerant route takes what it can get from a damaged file. True when the input was read to
// its end (or, on the tolerant route, as far as it can be read), false when not or on stop.
bool ReadInput(AVFormatContext* input, const ReadStreams& streams, bool tolerant, StallGuard& guard,
               const std::atomic<bool>& stop);
