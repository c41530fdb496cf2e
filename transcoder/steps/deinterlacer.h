// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FFmpeg's own deinterlacer (bwdif) for sources filmed as fields: camcorders, DVDs, broadcast
// captures. It comes before scaling, which would otherwise smear the two fields into each other
// for good. One progressive frame comes out for each frame in, a frame later; the field order
// is read from each frame, and frames not flagged interlaced pass untouched.
//
// The filter library pulls in several dozen other libraries, which costs every job a visible
// part of its start-up, so it is loaded (dlopen) only by the first job that needs it, and a job
// without interlaced pictures never touches it.

#include <memory>
#include <vector>

#include "ffmpeg_ptr.h"

class Deinterlacer {
public:
    Deinterlacer();
    ~Deinterlacer();
    Deinterlacer(const Deinterlacer&) = delete;
    Deinterlacer& operator=(const Deinterlacer&) = delete;

    // Set up for frames shaped like `first`, their timestamps in timeBase. threads: the
    // filter's workers (0: one per core). False when the filter library cannot be loaded or the
    // filter set up; the caller then goes on without it.
    bool Build(const AVFrame* first, AVRational timeBase, int threads);
    // Takes a frame (the caller keeps its own reference); what comes out is added to `out`.
    bool Push(const AVFrame* frame, std::vector<FramePtr>& out);
    // Ends the input and gives the last frame.
    bool Close(std::vector<FramePtr>& out);

private:
    bool Pull(std::vector<FramePtr>& out);

    struct Graph;
    std::unique_ptr<Graph> m_graph;
};
