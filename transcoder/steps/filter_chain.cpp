// SPDX-License-Identifier: GPL-3.0-or-later
#include "steps/filter_chain.h"

#include "steps/picture_steps.h"
#include "steps/sound_steps.h"

FilterChain::FilterChain() = default;
FilterChain::~FilterChain() = default;
FilterChain::FilterChain(FilterChain&&) noexcept = default;
FilterChain& FilterChain::operator=(FilterChain&&) noexcept = default;

// Drops both steps and any frames not yet pulled; built() is false afterwards, so Pull answers
// EOF.
void FilterChain::Reset() {
    m_picture.reset();
    m_sound.reset();
    m_ready.clear();
    m_closed = false;
}

bool FilterChain::built() const {
    return m_picture != nullptr || m_sound != nullptr;
}

// A rebuilt chain starts at the previous steps' next timestamp; with neither startAtZero nor
// previous steps the start stays unset and the steps take it from their frames.
bool FilterChain::Build(bool video, const AVFrame* first, AVRational timeBase,
                        const FilterSettings& settings, bool startAtZero, int threads) {
    int64_t start = startAtZero ? 0 : AV_NOPTS_VALUE;
    // The old sound steps are moved out before Reset so the new ones can take over what they still
    // hold; old picture steps are simply dropped.
    std::unique_ptr<SoundSteps> before = std::move(m_sound);
    if (!startAtZero && m_picture) {
        start = m_picture->NextPts();
    }
    if (!startAtZero && before) {
        start = before->NextPts();
    }
    Reset();
    if (video) {
        auto picture = std::make_unique<PictureSteps>();
        if (!picture->Build(timeBase, settings, start, threads)) {
            return false;
        }
        m_picture = std::move(picture);
    } else {
        auto sound = std::make_unique<SoundSteps>();
        if (!sound->Build(first, timeBase, settings, start)) {
            return false;
        }
        if (before && !startAtZero) {
            sound->TakeOver(*before);
        }
        m_sound = std::move(sound);
    }
    return true;
}

int FilterChain::Push(const AVFrame* frame) {
    // Pushing before a Build or after the close gives EINVAL; any step failure is reported as
    // ENOMEM.
    if (!built() || m_closed) {
        return AVERROR(EINVAL);
    }
    const bool ok = m_picture ? m_picture->Push(frame, m_ready) : m_sound->Push(frame, m_ready);
    return ok ? 0 : AVERROR(ENOMEM);
}

int FilterChain::Close(int64_t endPts, bool last) {
    if (!built() || m_closed) {
        return AVERROR(EINVAL);
    }
    // Marked closed before closing the steps, so a close that fails cannot be tried again.
    m_closed = true;
    const bool ok = m_picture ? m_picture->Close(endPts, m_ready) : m_sound->Close(m_ready, last);
    return ok ? 0 : AVERROR(ENOMEM);
}

// Frames come out in the order the steps made them; EAGAIN only while the chain is built and open.
int FilterChain::Pull(AVFrame* frame) {
    if (m_ready.empty()) {
        return m_closed || !built() ? AVERROR_EOF : AVERROR(EAGAIN);
    }
    av_frame_move_ref(frame, m_ready.front().get());
    m_ready.pop_front();
    return 0;
}
