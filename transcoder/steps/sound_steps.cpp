// SPDX-License-Identifier: GPL-3.0-or-later
#include "steps/sound_steps.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
}

namespace {

// Room the resampler gets at the end and for what it still holds.
constexpr int kFlushSamples = 4096;

// The rounding is half away from zero for positive b: 7/2 gives 4, -7/2 gives -4, 5/3 gives 2.
int64_t RoundedDivide(int64_t a, int64_t b) {
    return (a >= 0 ? a + (b >> 1) : a - (b >> 1)) / b;
}

} // namespace

// Both layouts are owned by this object and may hold allocated channel maps.
SoundSteps::~SoundSteps() {
    av_channel_layout_uninit(&m_layout);
    av_channel_layout_uninit(&m_resampledLayout);
}

// Every frame made here runs at the encoder's sample rate, because the resampler already produces
// that rate.
FramePtr SoundSteps::NewFrame(AVSampleFormat format, const AVChannelLayout& layout,
                              int samples) const {
    FramePtr frame = MakeFrame();
    if (!frame) {
        return nullptr;
    }
    frame->format = format;
    frame->sample_rate = m_settings.sampleRate;
    frame->nb_samples = samples;
    if (av_channel_layout_copy(&frame->ch_layout, &layout) < 0 ||
        av_frame_get_buffer(frame.get(), 0) < 0) {
        return nullptr;
    }
    return frame;
}

bool SoundSteps::Build(const AVFrame* first, AVRational timeBase, const SoundStepSettings& settings,
                       int64_t startPts) {
    m_settings = settings;
    m_inTimeBase = timeBase;
    m_inRate = first->sample_rate;
    // Build may run on an object used before, so earlier layouts are released first.
    av_channel_layout_uninit(&m_layout);
    av_channel_layout_uninit(&m_resampledLayout);
    av_channel_layout_default(&m_layout, settings.channels);
    // A layout with only a channel count is given the default layout for that count, so the
    // resampler knows how to mix it.
    if (first->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&m_resampledLayout, first->ch_layout.nb_channels);
    } else if (av_channel_layout_copy(&m_resampledLayout, &first->ch_layout) < 0) {
        return false;
    }
    // The input layout is copied because m_resampledLayout may be replaced by the encoder's layout
    // below, before the resampler is configured.
    AVChannelLayout inLayout{};
    if (av_channel_layout_copy(&inLayout, &m_resampledLayout) < 0) {
        return false;
    }
    // The volume works on floating point. Where the encoder takes floating point too, the
    // resampler also mixes the channels down and the volume comes last. Where it takes
    // integers, the volume comes right after the resampling, on the source's channels, and
    // a converter then mixes them down into the encoder's format, scaling the mix so that
    // it cannot clip.
    const bool floatEncoder = av_get_packed_sample_fmt(settings.sampleFormat) == AV_SAMPLE_FMT_FLT;
    // For example, an s16 encoder with a volume change gets fltp on the source channels and then a
    // converter. An fltp encoder gets fltp already mixed down, and needs no converter.
    m_resampledFormat = settings.sampleFormat;
    if (settings.changesVolume) {
        m_resampledFormat = AV_SAMPLE_FMT_FLTP;
    }
    if (!settings.changesVolume || floatEncoder) {
        av_channel_layout_uninit(&m_resampledLayout);
        av_channel_layout_copy(&m_resampledLayout, &m_layout);
    }
    // The gain as the volume slider's label states it, to the thousandth.
    m_gain = static_cast<float>(std::round(settings.gain * 1000.0) / 1000.0);

    // The context is owned before it is configured, and swr_alloc_set_opts2 then sets up this same
    // context, so the async and first_pts options set before it are kept.
    SwrContext* resampler = swr_alloc();
    m_resampler.reset(resampler);
    bool ok = resampler != nullptr;
    if (ok) {
        // Follow the timestamps: silence into holes, overlaps trimmed, and from the start
        // given a late first frame is preceded by silence, an early one trimmed.
        av_opt_set_double(resampler, "async", 1.0, 0);
        if (startPts != AV_NOPTS_VALUE) {
            // The resampler counts its first timestamp in samples of its input.
            av_opt_set_int(resampler, "first_pts",
                           av_rescale(startPts, first->sample_rate, settings.sampleRate), 0);
        }
        ok = swr_alloc_set_opts2(
                 &resampler, &m_resampledLayout, m_resampledFormat, settings.sampleRate, &inLayout,
                 static_cast<AVSampleFormat>(first->format), first->sample_rate, 0, nullptr) >= 0 &&
             swr_init(resampler) >= 0;
    }
    av_channel_layout_uninit(&inLayout);
    if (!ok) {
        return false;
    }
    // A second stage is needed only where the resampler's format or channels differ from the
    // encoder's; it keeps the sample rate.
    if (m_resampledFormat != settings.sampleFormat ||
        av_channel_layout_compare(&m_resampledLayout, &m_layout) != 0) {
        SwrContext* converter = nullptr;
        if (swr_alloc_set_opts2(&converter, &m_layout, settings.sampleFormat, settings.sampleRate,
                                &m_resampledLayout, m_resampledFormat, settings.sampleRate, 0,
                                nullptr) < 0) {
            // The converter is not owned yet, so it is freed here on failure.
            swr_free(&converter);
            return false;
        }
        m_converter.reset(converter);
        if (swr_init(converter) < 0) {
            return false;
        }
    }
    return true;
}

// The output frame has room for `samples`. When the resampler fills it completely, it may still
// hold more, and the caller is told so through `full`.
bool SoundSteps::Resample(const AVFrame* in, int samples, int64_t pts, std::deque<FramePtr>& out,
                          bool& full) {
    full = false;
    FramePtr resampled = NewFrame(m_resampledFormat, m_resampledLayout, samples);
    if (!resampled) {
        return false;
    }
    resampled->pts = pts;
    const uint8_t** source = nullptr;
    int sourceSamples = 0;
    if (in != nullptr) {
        source = const_cast<const uint8_t**>(in->extended_data);
        sourceSamples = in->nb_samples;
    }
    const int made =
        swr_convert(m_resampler.get(), resampled->extended_data, samples, source, sourceSamples);
    if (made < 0) {
        return false;
    }
    // When nothing is made, no frame is passed on and full stays false, which ends TakeHeld's
    // loop.
    if (made == 0) {
        return true;
    }
    full = made == samples;
    resampled->nb_samples = made;
    if (pts != AV_NOPTS_VALUE) {
        // m_nextPts becomes the first sample after this output, so NextPts tells a rebuilt chain
        // where to go on.
        m_nextPts = pts + made;
    }
    return Finish(std::move(resampled), out);
}

bool SoundSteps::Push(const AVFrame* frame, std::deque<FramePtr>& out) {
    // The room is the scaled input plus a margin. For example, 1024 samples from 44100 to 48000
    // gives 1114.56 + 32, which is 1146.
    const double ratio = static_cast<double>(m_settings.sampleRate) / m_inRate;
    int samples = static_cast<int>(frame->nb_samples * ratio + 32);
    const int64_t delay = swr_get_delay(m_resampler.get(), m_settings.sampleRate);
    if (delay > 0) {
        // Samples the resampler still buffers are added, but at most max(4096, samples), so one
        // frame stays bounded; the rest is taken by TakeHeld.
        samples += static_cast<int>(std::min<int64_t>(delay, std::max(kFlushSamples, samples)));
    }
    int64_t pts = AV_NOPTS_VALUE;
    if (frame->pts != AV_NOPTS_VALUE) {
        // The resampler's clock counts in 1/(in rate * out rate) of a second.
        const int64_t inPts =
            av_rescale(frame->pts, m_inTimeBase.num * int64_t{m_settings.sampleRate} * m_inRate,
                       m_inTimeBase.den);
        pts = RoundedDivide(swr_next_pts(m_resampler.get(), inPts), m_inRate);
    }
    bool full = false;
    if (!Resample(frame, samples, pts, out, full)) {
        return false;
    }
    if (!full) {
        return true;
    }
    // What did not fit is taken before the next frame comes.
    AVFrame none{};
    none.extended_data = frame->extended_data;
    return TakeHeld(&none, out);
}

bool SoundSteps::TakeHeld(const AVFrame* in, std::deque<FramePtr>& out) {
    bool full = true;
    while (full) {
        // INT64_MIN gives no new timestamp; the resampler just reports the pts of its next output
        // sample.
        const int64_t next = RoundedDivide(swr_next_pts(m_resampler.get(), INT64_MIN), m_inRate);
        if (!Resample(in, kFlushSamples, next, out, full)) {
            return false;
        }
    }
    return true;
}

void SoundSteps::TakeOver(SoundSteps& before) {
    // The partly filled encoder frame moves to the new steps with its timestamp, so a change of
    // source shape inserts no padding.
    m_gathering = std::move(before.m_gathering);
    m_gathered = before.m_gathered;
    before.m_gathered = 0;
}

bool SoundSteps::Close(std::deque<FramePtr>& out, bool last) {
    // A null input flushes the resampler completely, including what its filters still hold.
    if (!TakeHeld(nullptr, out)) {
        return false;
    }
    // The final encoder frame is completed with silence: with a frame size of 1024 and 300
    // gathered, 724 silent samples follow. When last is false, the part is left for TakeOver.
    if (last && m_gathering && m_gathered > 0) {
        av_samples_set_silence(m_gathering->extended_data, m_gathered,
                               m_settings.frameSize - m_gathered, m_settings.channels,
                               m_settings.sampleFormat);
        m_gathered = 0;
        out.push_back(std::move(m_gathering));
    }
    return true;
}

// The volume and the encoder's format.
bool SoundSteps::Finish(FramePtr resampled, std::deque<FramePtr>& out) {
    // When the volume changes, the resampled format is fltp, so each channel is its own float
    // plane.
    if (m_settings.changesVolume) {
        for (int channel = 0; channel < m_resampledLayout.nb_channels; ++channel) {
            float* samples = reinterpret_cast<float*>(resampled->extended_data[channel]);
            for (int i = 0; i < resampled->nb_samples; ++i) {
                samples[i] *= m_gain;
            }
        }
    }
    // The rate is the same on both sides, so the converter must return exactly as many samples as
    // it took; anything else is treated as failure.
    if (m_converter) {
        FramePtr converted = NewFrame(m_settings.sampleFormat, m_layout, resampled->nb_samples);
        if (!converted ||
            swr_convert(m_converter.get(), converted->extended_data, converted->nb_samples,
                        const_cast<const uint8_t**>(resampled->extended_data),
                        resampled->nb_samples) != resampled->nb_samples) {
            return false;
        }
        converted->pts = resampled->pts;
        resampled = std::move(converted);
    }
    return Gather(resampled.get(), out);
}

// Frames of the encoder's size, each stamped with the time of its first sample.
bool SoundSteps::Gather(const AVFrame* frame, std::deque<FramePtr>& out) {
    const int size = m_settings.frameSize;
    // With no fixed frame size, each frame is passed on whole, as a new reference.
    if (size <= 0) {
        FramePtr whole(av_frame_clone(frame));
        if (!whole) {
            return false;
        }
        out.push_back(std::move(whole));
        return true;
    }
    int used = 0;
    while (used < frame->nb_samples) {
        if (!m_gathering) {
            m_gathering = NewFrame(m_settings.sampleFormat, m_layout, size);
            if (!m_gathering) {
                return false;
            }
            // A new encoder frame is stamped with the time of the sample that starts it: with
            // frame pts 1000 and 624 samples already used, its pts is 1624.
            m_gathering->pts = frame->pts == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : frame->pts + used;
            m_gathered = 0;
        }
        // For example, with size 1024 and 900 gathered, a 500-sample frame gives 124 samples to
        // complete it; the remaining 376 start the next frame.
        const int take = std::min(size - m_gathered, frame->nb_samples - used);
        av_samples_copy(m_gathering->extended_data, frame->extended_data, m_gathered, used, take,
                        m_settings.channels, m_settings.sampleFormat);
        m_gathered += take;
        used += take;
        if (m_gathered == size) {
            m_gathered = 0;
            out.push_back(std::move(m_gathering));
        }
    }
    return true;
}
