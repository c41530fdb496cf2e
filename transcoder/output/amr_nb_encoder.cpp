// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/amr_nb_encoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <opencore-amrnb/interf_enc.h>
}

// Starts from 12200 and switches only to a strictly closer rate. A tie with 12200 therefore keeps
// 12200: asking for 11200 is 1000 away from both 10200 and 12200, and gives 12200.
int AmrNbEncoder::NearestModeBitRate(int bitsPerSecond) {
    int best = kModeBitRates[7];
    for (const int rate : kModeBitRates) {
        if (std::abs(rate - bitsPerSecond) < std::abs(best - bitsPerSecond)) {
            best = rate;
        }
    }
    return best;
}

AmrNbEncoder::AmrNbEncoder(int bitsPerSecond) {
    m_bitRate = NearestModeBitRate(bitsPerSecond);
    // m_mode becomes the table index of the chosen rate, and this index is passed to the library
    // as its Mode. A match always exists because the rate comes from the same table.
    for (int i = 0; i < 8; ++i) {
        if (kModeBitRates[i] == m_bitRate) {
            m_mode = i;
        }
    }
    // Ok() reports whether the library returned a state.
    m_state = Encoder_Interface_init(0);
}

AmrNbEncoder::~AmrNbEncoder() {
    if (m_state != nullptr) {
        Encoder_Interface_exit(m_state);
    }
}

void AmrNbEncoder::EncodeOne(const int16_t* samples, int64_t pts) {
    unsigned char out[64];
    const int size = Encoder_Interface_Encode(m_state, static_cast<Mode>(m_mode), samples, out, 0);
    // A block the library gives no bytes for is dropped, and so is one whose packet cannot be
    // allocated. SendFrame still advances the pts past it.
    if (size <= 0) {
        return;
    }
    PacketPtr packet = MakePacket();
    if (!packet || av_new_packet(packet.get(), size) < 0) {
        return;
    }
    std::memcpy(packet->data, out, static_cast<size_t>(size));
    packet->pts = pts;
    packet->dts = pts;
    // The duration is in the 1/8000 time base: 160 samples make 20 ms.
    packet->duration = kFrameSamples;
    packet->flags |= AV_PKT_FLAG_KEY;
    m_ready.push_back(std::move(packet));
}

int AmrNbEncoder::SendFrame(const AVFrame* frame) {
    // Once the null frame has started the flush, every further frame gets AVERROR_EOF.
    if (m_flushing) {
        return AVERROR_EOF;
    }
    if (frame == nullptr) {
        m_flushing = true;
        return 0;
    }
    // Only 16-bit mono is accepted. The sample rate is not checked here.
    if (frame->format != AV_SAMPLE_FMT_S16 || frame->ch_layout.nb_channels != 1) {
        return AVERROR(EINVAL);
    }
    // Only the first frame that carries a pts sets the clock; every later block adds 160 to it. If
    // no frame has a pts, timestamps start at 0.
    if (!m_ptsKnown && frame->pts != AV_NOPTS_VALUE) {
        m_nextPts = frame->pts;
        m_ptsKnown = true;
    }
    // The chain delivers whole frames of 160 samples, the last one padded with silence.
    const auto* samples = reinterpret_cast<const int16_t*>(frame->data[0]);
    int16_t block[kFrameSamples];
    // For example, a frame of 400 samples gives blocks of 160, 160 and 80. The last block is
    // padded with 80 zeros, and the packets are stamped pts, pts+160 and pts+320.
    for (int offset = 0; offset < frame->nb_samples; offset += kFrameSamples) {
        const int count = std::min(kFrameSamples, frame->nb_samples - offset);
        std::memset(block, 0, sizeof block);
        std::memcpy(block, samples + offset, static_cast<size_t>(count) * sizeof(int16_t));
        EncodeOne(block, m_nextPts);
        m_nextPts += kFrameSamples;
    }
    return 0;
}

int AmrNbEncoder::ReceivePacket(AVPacket* packet) {
    if (m_ready.empty()) {
        // Each block is encoded at once, so nothing is held inside the library. The queue answers
        // EAGAIN until flushing, then EOF once it is empty.
        return m_flushing ? AVERROR_EOF : AVERROR(EAGAIN);
    }
    av_packet_move_ref(packet, m_ready.front().get());
    m_ready.pop_front();
    return 0;
}

int AmrNbEncoder::FillParameters(AVCodecParameters* parameters) const {
    parameters->codec_type = AVMEDIA_TYPE_AUDIO;
    parameters->codec_id = AV_CODEC_ID_AMR_NB;
    parameters->sample_rate = kSampleRate;
    // The old layout is released first so that setting the mono default does not leak it.
    av_channel_layout_uninit(&parameters->ch_layout);
    av_channel_layout_default(&parameters->ch_layout, 1);
    parameters->frame_size = kFrameSamples;
    parameters->bit_rate = m_bitRate;
    parameters->format = AV_SAMPLE_FMT_S16;
    return 0;
}
