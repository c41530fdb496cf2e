// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/source_clock.h"

// Only demuxers that flag AVFMT_TS_DISCONT have their jumps mended. Every stream starts with no
// expected time.
SourceClock::SourceClock(const AVFormatContext* input)
    : m_discontinuous(input->iformat != nullptr && (input->iformat->flags & AVFMT_TS_DISCONT) != 0),
      m_nextUs(input->nb_streams, AV_NOPTS_VALUE) {}

void SourceClock::Mend(AVPacket* packet, const AVStream* stream) {
    const auto index = static_cast<size_t>(packet->stream_index);
    // Grows the table for a stream index beyond the count seen at construction.
    if (index >= m_nextUs.size()) {
        m_nextUs.resize(index + 1, AV_NOPTS_VALUE);
    }
    // dts is preferred because it rises in file order. A packet with neither timestamp is left
    // alone and does not move the stream's expected time.
    const int64_t own = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    if (own == AV_NOPTS_VALUE) {
        return;
    }
    const AVRational tb = stream->time_base;
    int64_t atUs = av_rescale_q(own, tb, AV_TIME_BASE_Q) + m_offsetUs;
    int64_t& next = m_nextUs[index];
    if (m_discontinuous && next != AV_NOPTS_VALUE) {
        const int64_t delta = atUs - next;
        // For example, if the next packet is expected at 5,000,000 µs and one arrives at 200,000
        // µs, delta is -4,800,000. The offset grows by 4,800,000 and the packet lands at
        // 5,000,000. The offset is shared, so every stream shifts alike.
        if (delta < -kBackwardLimitUs || delta > kForwardLimitUs) {
            m_offsetUs -= delta;
            atUs -= delta;
        }
    }
    if (m_offsetUs != 0) {
        // The offset is in microseconds, so it is rescaled into this stream's time base before it
        // is added.
        const int64_t shift = av_rescale_q(m_offsetUs, AV_TIME_BASE_Q, tb);
        if (packet->pts != AV_NOPTS_VALUE) {
            packet->pts += shift;
        }
        if (packet->dts != AV_NOPTS_VALUE) {
            packet->dts += shift;
        }
    }
    // A packet without a duration leaves the next expected time at its own time.
    const int64_t durationUs =
        packet->duration > 0 ? av_rescale_q(packet->duration, tb, AV_TIME_BASE_Q) : 0;
    next = atUs + durationUs;
}
