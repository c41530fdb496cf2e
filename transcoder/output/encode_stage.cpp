// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/encode_stage.h"

EncodeStage::EncodeStage(Pipeline& pipeline, Muxer& muxer, PacketEncoder& encoder,
                         std::string codecName, int outputIndex, bool video,
                         std::function<void()> progress)
    : m_pipeline(pipeline), m_muxer(muxer), m_encoder(encoder), m_codecName(std::move(codecName)),
      m_outputIndex(outputIndex), m_video(video), m_progress(std::move(progress)) {}

// Sends the frame, or null to flush, then drains every packet the encoder has ready into the muxer
// through the one reused m_packet.
bool EncodeStage::Encode(AVFrame* frame) {
    const int sent = m_encoder.SendFrame(frame);
    // AVERROR_EOF means the encoder is already flushing. It is not a failure, and whatever is
    // still queued gets drained.
    if (sent < 0 && sent != AVERROR_EOF) {
        m_pipeline.Fail("Conversion failed: the " + m_codecName + " encoder refused a frame");
        return false;
    }
    for (;;) {
        const int received = m_encoder.ReceivePacket(m_packet.get());
        // EAGAIN means the encoder needs more input, and EOF means it is fully flushed. Either way
        // this round ends well.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
            return true;
        }
        if (received < 0) {
            m_pipeline.Fail("Conversion failed: the " + m_codecName + " encoder stopped");
            return false;
        }
        if (!m_muxer.Write(m_packet.get(), m_outputIndex, m_encoder.TimeBase(), m_video)) {
            m_pipeline.Fail("Conversion failed: the output cannot be written");
            return false;
        }
    }
}

bool EncodeStage::Take(FrameItem& item) {
    // m_packet is allocated at construction; a null here means that allocation failed, and it is
    // reported at the first item.
    if (!m_packet) {
        m_pipeline.Fail("Conversion failed: out of memory");
        return false;
    }
    if (item.IsEnd()) {
        return Encode(nullptr);
    }
    if (m_video) {
        // The encoder chooses each picture's type itself.
        item.data->pict_type = AV_PICTURE_TYPE_NONE;
    }
    if (!Encode(item.data.get())) {
        return false;
    }
    // Progress runs after real frames only, never for the end marker.
    m_progress();
    return true;
}
