// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One stream's encoding: finished frames from its steps into its encoder, the packets that
// come out into the muxer, and a progress report after each frame.

#include <functional>
#include <string>

#include "output/muxer.h"
#include "output/packet_encoder.h"
#include "pipeline.h"

class EncodeStage {
public:
    // `codecName` names the encoder in failure lines; `progress` runs after every frame.
    EncodeStage(Pipeline& pipeline, Muxer& muxer, PacketEncoder& encoder, std::string codecName,
                int outputIndex, bool video, std::function<void()> progress);

    // Encodes a frame and writes what the encoder gives; the end marker flushes the encoder.
    // False, with the pipeline failed, when the encoder or the output refuses.
    bool Take(FrameItem& item);

private:
    bool Encode(AVFrame* frame);

    Pipeline& m_pipeline;
    Muxer& m_muxer;
    PacketEncoder& m_encoder;
    std::string m_codecName;
    int m_outputIndex;
    bool m_video;
    std::function<void()> m_progress;
    PacketPtr m_packet = MakePacket();
};
