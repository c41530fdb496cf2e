// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The steps between a decoder and its encoder, done here with libswscale and libswresample:
// for a picture a constant frame rate on the source's clock, scaling, the letterbox bars and
// the pixel shape; for sound resampling on the source's clock, the volume, the encoder's
// sample format and its fixed frame size. The frames come out exactly as FFmpeg's fps, scale,
// pad, setsar, aresample (async), volume and asetnsamples filters give them, without loading
// the filter library and the several dozen libraries behind it, which took a tenth of a short
// job's time to start.

#include <deque>

#include "analysis/display_turn.h"
#include "ffmpeg_ptr.h"

struct FilterSettings {
    // Picture: the output rate, the scaled picture, the coded frame around it (bars where the
    // two differ, the picture's top left corner at padX, padY) and the pixel shape.
    AVRational frameRate{0, 1};
    int pictureWidth = 0;
    int pictureHeight = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int padX = 0;
    int padY = 0;
    AVRational sampleAspect{1, 1};
    // How the decoded picture is turned before it is scaled (the source's display matrix).
    DisplayTurn turn;
    // The stream says it is made of fields; frames may also say so one by one.
    bool interlaced = false;
    // Sound: the encoder's rate, sample format and channels, a gain where the volume is
    // changed, and the encoder's fixed frame size (0: any size).
    int sampleRate = 0;
    AVSampleFormat sampleFormat = AV_SAMPLE_FMT_NONE;
    int channels = 0;
    bool changesVolume = false;
    double gain = 1.0;
    int frameSize = 0;
};

class PictureSteps;
class SoundSteps;

class FilterChain {
public:
    FilterChain();
    ~FilterChain();
    FilterChain(FilterChain&&) noexcept;
    FilterChain& operator=(FilterChain&&) noexcept;

    // Built for frames shaped like `first`, their timestamps counted in timeBase. The first
    // chain of a stream starts its output at 0: a late first picture is shown from the start,
    // a late sound is preceded by silence. A chain built again midway (the source changed
    // its frame size or sample format) goes on from where the last one ended, on the same
    // clock, so picture and sound stay together across the change. threads: the scaler's
    // workers (0: one per core).
    bool Build(bool video, const AVFrame* first, AVRational timeBase,
               const FilterSettings& settings, bool startAtZero, int threads = 0);
    bool built() const;
    void Reset();

    // Takes a frame of the shape built for (the caller keeps its own reference).
    int Push(const AVFrame* frame);
    // Ends the input at endPts (the end of the last frame, so the last picture keeps its
    // time); Pull then gives what the steps still hold. Before a rebuild (last false) sound
    // short of a whole encoder frame is kept for the next chain instead of padded.
    int Close(int64_t endPts, bool last = true);
    // 0 with a frame, AVERROR(EAGAIN) for more input, AVERROR_EOF after the close.
    int Pull(AVFrame* frame);

private:
    std::unique_ptr<PictureSteps> m_picture;
    std::unique_ptr<SoundSteps> m_sound;
    std::deque<FramePtr> m_ready;
    bool m_closed = false;
};
