// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/decoder.h"

#include <algorithm>

namespace {

// Without a known length, a leap further than this in a container that has no discontinuities
// is damage: a frozen picture that long does not happen, and filling it would take ages.
constexpr int64_t kMaxLeapUs = 60 * int64_t{AV_TIME_BASE};
// More frames a second than this are timestamps gone wrong (a sample table whose entries came
// out as a single tick), not a picture.
constexpr double kMaxBelievableRate = 1000.0;

bool Plausible(AVRational rate) {
    return rate.num > 0 && rate.den > 0 && av_q2d(rate) >= 1.0 && av_q2d(rate) <= 240.0;
}

int64_t LengthUs(const AVFormatContext* input) {
    if (input->duration == AV_NOPTS_VALUE || input->duration <= 0 ||
        input->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) {
        return AV_NOPTS_VALUE;
    }
    return input->duration;
}

// The rate a stream's frames are counted at where its timestamps fail.
AVRational NominalRate(const AVFormatContext* input, const AVStream* stream, AVRational fallback) {
    if (Plausible(stream->avg_frame_rate)) {
        return stream->avg_frame_rate;
    }
    if (Plausible(stream->r_frame_rate)) {
        return stream->r_frame_rate;
    }
    // The frames spread over the file's length.
    const int64_t length = LengthUs(input);
    if (stream->nb_frames > 0 && length != AV_NOPTS_VALUE) {
        AVRational rate{};
        av_reduce(&rate.num, &rate.den, stream->nb_frames * AV_TIME_BASE, length, 65535);
        if (Plausible(rate)) {
            return rate;
        }
    }
    return fallback;
}

} // namespace

bool Decoder::Open(const AVFormatContext* input, const AVStream* stream, AVRational fallbackRate,
                   bool tolerant, int threads) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr) {
        return false;
    }
    m_decoder.reset(avcodec_alloc_context3(codec));
    if (!m_decoder || avcodec_parameters_to_context(m_decoder.get(), stream->codecpar) < 0) {
        return false;
    }
    m_decoder->pkt_timebase = stream->time_base;
    m_decoder->thread_count = threads;
    if (tolerant) {
        m_decoder->err_recognition = 0;
        m_decoder->flags2 |= AV_CODEC_FLAG2_SHOW_ALL;
    }
    if (avcodec_open2(m_decoder.get(), codec, nullptr) < 0) {
        return false;
    }
    m_video = stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    m_timeBase = stream->time_base;
    const int64_t startUs = input->start_time == AV_NOPTS_VALUE ? 0 : input->start_time;
    m_startPts = av_rescale_q(startUs, AV_TIME_BASE_Q, m_timeBase);
    if (m_video) {
        const AVRational nominal = NominalRate(input, stream, fallbackRate);
        m_stepTicks = std::max<int64_t>(1, av_rescale_q(1, av_inv_q(nominal), m_timeBase));
        m_countFrames = stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0 &&
                        av_q2d(stream->avg_frame_rate) > kMaxBelievableRate;
    }
    // Where parts are joined the source clock keeps running past the length the container
    // states, and a jump is mended before it gets here; elsewhere a timestamp far beyond the
    // stated length is damage.
    const bool discontinuous = (input->iformat->flags & AVFMT_TS_DISCONT) != 0;
    const int64_t lengthUs = LengthUs(input);
    if (!discontinuous && lengthUs != AV_NOPTS_VALUE) {
        const int64_t limitUs = lengthUs + std::max<int64_t>(2 * AV_TIME_BASE, lengthUs / 10);
        m_endLimit = av_rescale_q(limitUs, AV_TIME_BASE_Q, m_timeBase);
    } else if (!discontinuous) {
        m_maxLeap = av_rescale_q(kMaxLeapUs, AV_TIME_BASE_Q, m_timeBase);
    }
    return true;
}

bool Decoder::Stamp(AVFrame* frame, int64_t& end) {
    const bool usable = m_video ? frame->width > 0 && frame->height > 0 && frame->format >= 0
                                : frame->sample_rate > 0 && frame->ch_layout.nb_channels > 0 &&
                                      frame->format >= 0 && frame->nb_samples > 0;
    if (!usable) {
        return false;
    }
    int64_t pts = frame->best_effort_timestamp;
    const int64_t step =
        m_video ? m_stepTicks
                : av_rescale_q(frame->nb_samples, AVRational{1, frame->sample_rate}, m_timeBase);
    if (pts != AV_NOPTS_VALUE) {
        pts -= m_startPts;
    }
    const bool believable = pts != AV_NOPTS_VALUE && !m_countFrames &&
                            (m_endLimit == AV_NOPTS_VALUE || pts <= m_endLimit) &&
                            (m_maxLeap == AV_NOPTS_VALUE || m_lastPts == AV_NOPTS_VALUE ||
                             pts <= m_lastPts + m_maxLeap);
    if (!believable) {
        // Counted on from the frame before at the stream's own rate: the stream goes on whole
        // and in order, at the length its frames make.
        pts = m_lastPts == AV_NOPTS_VALUE ? 0 : m_lastPts + step;
    }
    frame->pts = pts;
    m_lastPts = pts;
    m_lastStep = frame->pkt_duration > 0 && believable ? frame->pkt_duration : step;
    end = pts + m_lastStep;
    return true;
}

bool Decoder::Decode(const PacketItem& packet, const FrameSink& out) {
    if (m_ended) {
        return true;
    }
    // A damaged packet is refused and skipped; the next one may decode again.
    const int sent = avcodec_send_packet(m_decoder.get(), packet.data.get());
    (void)sent;
    // Each turn either gives a frame or ends; a decoder never gives more frames than a bound
    // that keeps a damaged stream from looping here forever.
    for (int guard = 0; guard < 4096; ++guard) {
        FramePtr frame = MakeFrame();
        if (!frame) {
            break;
        }
        const int received = avcodec_receive_frame(m_decoder.get(), frame.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
            break;
        }
        if (received < 0) {
            if (packet.IsEnd()) {
                break;
            }
            continue;
        }
        FrameItem item{std::move(frame)};
        if (Stamp(item.data.get(), item.end) && !out(item)) {
            return false;
        }
    }
    if (!packet.IsEnd()) {
        return true;
    }
    m_ended = true;
    FrameItem end =
        FrameItem::End(m_lastPts == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : m_lastPts + m_lastStep);
    return out(end);
}
