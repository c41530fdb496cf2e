// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The steps between one stream's decoder and its encoder, done with libswscale and
// libswresample: for a picture a constant frame rate on the source's clock, the turn, scaling,
// the letterbox bars and the pixel shape (picture_steps.h); for sound resampling on the source's
// clock, the volume, the encoder's sample format and its fixed frame size (sound_steps.h). The
// frames come out exactly as FFmpeg's fps, scale, pad, setsar, aresample (async), volume and
// asetnsamples filters give them, without loading the filter library and the several dozen
// libraries behind it, which took a tenth of a short job's time to start.
//
// The steps are built for the first frame's shape and built again when a damaged or odd stream
// changes its frame size or sample format midway: the new steps go on from where the last ones
// ended, on the same clock, so picture and sound stay together across the change.

#include <deque>
#include <memory>

#include "pipeline.h"
#include "steps/picture_steps.h"
#include "steps/sound_steps.h"

class StepChain {
public:
    // The picture's steps; threads: the scaler's and the deinterlacer's workers (0: one per
    // core). timeBase is the decoded frames'.
    StepChain(const PictureStepSettings& settings, AVRational timeBase, int threads);
    // The sound's steps.
    StepChain(const SoundStepSettings& settings, AVRational timeBase);
    ~StepChain();
    StepChain(const StepChain&) = delete;
    StepChain& operator=(const StepChain&) = delete;

    // Takes one decoded frame, or the end marker, which closes the steps at the stream's end
    // time (the last picture keeps its time, the last sound frame is completed with silence).
    // What comes out goes to `out` with timestamps in the encoder's time base, strictly rising
    // for pictures and counted sample by sample for sound; the end marker follows the last
    // frame. A frame the steps cannot be built for is left out. False once `out` refused.
    bool Take(FrameItem& item, const FrameSink& out);

private:
    bool Build(const AVFrame* first);
    bool SameShape(const AVFrame* frame) const;
    // Ends the steps' input at endPts; before a rebuild (last false) sound short of a whole
    // encoder frame is kept for the next steps instead of padded.
    bool Close(int64_t endPts, bool last);
    bool Deliver(const FrameSink& out);
    int64_t NextPts() const;

    bool m_video;
    PictureStepSettings m_picture;
    SoundStepSettings m_sound;
    AVRational m_timeBase;
    int m_threads = 0;
    std::unique_ptr<PictureSteps> m_pictureSteps;
    std::unique_ptr<SoundSteps> m_soundSteps;
    std::deque<FramePtr> m_ready;
    bool m_ended = false;
    // Where the last frame given to the steps ended; none before the first.
    int64_t m_lastEnd = AV_NOPTS_VALUE;
    // The output's clock: the last picture's slot, the next sound sample.
    int64_t m_lastOutPts = AV_NOPTS_VALUE;
    int64_t m_nextSample = AV_NOPTS_VALUE;
    // The shape the steps were built for.
    int m_width = 0;
    int m_height = 0;
    int m_format = -1;
    int m_sampleRate = 0;
    AVChannelLayout m_layout{};
};
