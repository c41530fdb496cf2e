// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turning and mirroring a decoded picture the way its display matrix asks, before it is scaled:
// every output then gets an upright picture and needs no matrix of its own, which most players
// of the profiles' devices would ignore anyway.

#include "analysis/display_turn.h"
#include "ffmpeg_ptr.h"

class PictureTurn {
public:
    explicit PictureTurn(DisplayTurn turn = {}) : m_turn(turn) {}
    bool Any() const { return m_turn.any(); }

    // The turned picture, with the frame's properties; null when out of memory. Pixel formats
    // whose planes cannot simply be turned (packed pixels, or chroma halved one way only, which
    // a quarter turn would make halved the other way) are first brought to 4:2:0.
    FramePtr Apply(const AVFrame* source);

private:
    FramePtr ToPlanar(const AVFrame* source);

    DisplayTurn m_turn;
    ScalerPtr m_toPlanar;
    int m_toPlanarWidth = 0;
    int m_toPlanarHeight = 0;
    int m_toPlanarFormat = -1;
};
