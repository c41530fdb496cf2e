// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound's way to its encoder: resampled on the source's clock (holes filled with silence,
// overlaps trimmed), the volume, the encoder's sample format, and frames of the encoder's
// fixed size, the last one completed with silence.

#include <deque>

#include "ffmpeg_ptr.h"

struct SoundStepSettings {
    // The encoder's rate, sample format and channels, a gain where the volume is changed, and
    // the encoder's fixed frame size (0: any size).
    int sampleRate = 0;
    AVSampleFormat sampleFormat = AV_SAMPLE_FMT_NONE;
    int channels = 0;
    bool changesVolume = false;
    double gain = 1.0;
    int frameSize = 0;
};

class SoundSteps {
public:
    SoundSteps() = default;
    SoundSteps(const SoundSteps&) = delete;
    SoundSteps& operator=(const SoundSteps&) = delete;
    ~SoundSteps();

    // startPts: where the output starts, in samples, or AV_NOPTS_VALUE to start at the first
    // frame.
    bool Build(const AVFrame* first, AVRational timeBase, const SoundStepSettings& settings,
               int64_t startPts);
    bool Push(const AVFrame* frame, std::deque<FramePtr>& out);
    // last false: a part of an encoder frame is kept for the chain that follows.
    bool Close(std::deque<FramePtr>& out, bool last);
    // The part of an encoder frame the chain before this one left.
    void TakeOver(SoundSteps& before);
    int64_t NextPts() const { return m_nextPts; }

private:
    FramePtr NewFrame(AVSampleFormat format, const AVChannelLayout& layout, int samples) const;
    // Resampler output with `samples` room; in is null to flush at the end, and empty (with
    // no samples) to take what the resampler still holds.
    bool Resample(const AVFrame* in, int samples, int64_t pts, std::deque<FramePtr>& out,
                  bool& full);
    // Takes what the resampler holds, a flush's worth at a time: with `in` empty only what did
    // not fit, with none the end of the sound as well.
    bool TakeHeld(const AVFrame* in, std::deque<FramePtr>& out);
    bool Finish(FramePtr resampled, std::deque<FramePtr>& out);
    bool Gather(const AVFrame* frame, std::deque<FramePtr>& out);

    SoundStepSettings m_settings;
    AVRational m_inTimeBase{1, 1};
    int m_inRate = 0;
    AVChannelLayout m_layout{};          // the encoder's
    AVChannelLayout m_resampledLayout{}; // the resampler's output
    AVSampleFormat m_resampledFormat = AV_SAMPLE_FMT_NONE;
    ResamplerPtr m_resampler;
    ResamplerPtr m_converter; // to the encoder's format and channels after the volume
    float m_gain = 1.0f;

    // Where the output has come to, in samples.
    int64_t m_nextPts = AV_NOPTS_VALUE;
    // The frame being filled to the encoder's size.
    FramePtr m_gathering;
    int m_gathered = 0;
};
