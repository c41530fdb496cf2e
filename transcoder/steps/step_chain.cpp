// SPDX-License-Identifier: GPL-3.0-or-later
#include "steps/step_chain.h"

// Steps are not built here; they are built by the first frame Take receives, because the sound
// steps need that frame's rate and layout.
StepChain::StepChain(const PictureStepSettings& settings, AVRational timeBase, int threads)
    : m_video(true), m_picture(settings), m_timeBase(timeBase), m_threads(threads) {}

StepChain::StepChain(const SoundStepSettings& settings, AVRational timeBase)
    : m_video(false), m_sound(settings), m_timeBase(timeBase) {}

StepChain::~StepChain() {
    av_channel_layout_uninit(&m_layout);
}

// Pictures must match in size and pixel format, sound in rate, sample format and channel layout;
// any difference makes Take rebuild the steps.
bool StepChain::SameShape(const AVFrame* frame) const {
    if (m_video) {
        return frame->width == m_width && frame->height == m_height && frame->format == m_format;
    }
    return frame->sample_rate == m_sampleRate && frame->format == m_format &&
           av_channel_layout_compare(&frame->ch_layout, &m_layout) == 0;
}

int64_t StepChain::NextPts() const {
    // Only one kind of steps is built at a time, and this is called only when one exists.
    return m_pictureSteps ? m_pictureSteps->NextPts() : m_soundSteps->NextPts();
}

bool StepChain::Build(const AVFrame* first) {
    // The first steps of a stream start their output at 0: a late first picture is shown from
    // the start, a late sound is preceded by silence. Steps built again go on from the last.
    const bool startAtZero = m_lastEnd == AV_NOPTS_VALUE;
    const bool built = m_pictureSteps || m_soundSteps;
    const int64_t start = startAtZero ? 0 : built ? NextPts() : AV_NOPTS_VALUE;
    // The old sound steps stay alive until the new ones have taken over their partly filled frame.
    std::unique_ptr<SoundSteps> before = std::move(m_soundSteps);
    m_pictureSteps.reset();
    if (m_video) {
        auto picture = std::make_unique<PictureSteps>();
        if (!picture->Build(m_timeBase, m_picture, start, m_threads)) {
            return false;
        }
        m_pictureSteps = std::move(picture);
    } else {
        auto sound = std::make_unique<SoundSteps>();
        if (!sound->Build(first, m_timeBase, m_sound, start)) {
            return false;
        }
        if (before && !startAtZero) {
            sound->TakeOver(*before);
        }
        m_soundSteps = std::move(sound);
    }
    // The shape recorded here is what SameShape compares later frames against.
    m_width = first->width;
    m_height = first->height;
    m_format = first->format;
    m_sampleRate = first->sample_rate;
    av_channel_layout_uninit(&m_layout);
    av_channel_layout_copy(&m_layout, &first->ch_layout);
    return true;
}

bool StepChain::Close(int64_t endPts, bool last) {
    if (m_pictureSteps) {
        return m_pictureSteps->Close(endPts, m_ready);
    }
    return m_soundSteps->Close(m_ready, last);
}

bool StepChain::Deliver(const FrameSink& out) {
    while (!m_ready.empty()) {
        FrameItem item{std::move(m_ready.front())};
        m_ready.pop_front();
        AVFrame* frame = item.data.get();
        if (m_video) {
            // A slot never repeats the one before, even across steps built again.
            if (m_lastOutPts != AV_NOPTS_VALUE && frame->pts <= m_lastOutPts) {
                frame->pts = m_lastOutPts + 1;
            }
            m_lastOutPts = frame->pts;
            item.end = frame->pts + 1;
        } else {
            // Sound is counted sample by sample from its first frame, so damaged timestamps
            // can never reorder it.
            if (m_nextSample == AV_NOPTS_VALUE) {
                // The first timestamp is clamped to at least 0. After that, each frame starts
                // where the previous one ended: two 1024-sample frames from 0 get pts 0 and 1024.
                m_nextSample = frame->pts == AV_NOPTS_VALUE ? 0 : std::max<int64_t>(0, frame->pts);
            }
            frame->pts = m_nextSample;
            m_nextSample += frame->nb_samples;
            item.end = m_nextSample;
        }
        if (!out(item)) {
            return false;
        }
    }
    return true;
}

bool StepChain::Take(FrameItem& item, const FrameSink& out) {
    // After the end item, any further frames are ignored.
    if (m_ended) {
        return true;
    }
    if (item.IsEnd()) {
        m_ended = true;
        if ((m_pictureSteps || m_soundSteps) && (!Close(item.end, true) || !Deliver(out))) {
            return false;
        }
        av_channel_layout_uninit(&m_layout);
        // The end item carries the slot after the last picture, or the number of samples sent.
        FrameItem end = FrameItem::End(
            m_video ? (m_lastOutPts == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : m_lastOutPts + 1)
                    : m_nextSample);
        return out(end);
    }
    const AVFrame* frame = item.data.get();
    const bool built = m_pictureSteps || m_soundSteps;
    // On a change of shape, the old steps are closed with last false, which keeps a partial
    // encoder frame for the new steps, and their output is delivered before the rebuild.
    if (!built || !SameShape(frame)) {
        if (built) {
            Close(m_lastEnd, false);
            if (!Deliver(out)) {
                return false;
            }
        }
        // When a build fails, the frame is dropped without failing the stream. Since nothing is
        // built afterwards, the next frame tries again.
        if (!Build(frame)) {
            m_pictureSteps.reset();
            m_soundSteps.reset();
            m_ready.clear();
            return true;
        }
    }
    // The end is recorded after Build, so Build still sees the previous frame's end to decide
    // where to start.
    m_lastEnd = item.end;
    const bool pushed =
        m_pictureSteps ? m_pictureSteps->Push(frame, m_ready) : m_soundSteps->Push(frame, m_ready);
    // Only after a successful push are the ready frames delivered; a failed push returns true and
    // sends nothing.
    return !pushed || Deliver(out);
}
