// SPDX-License-Identifier: GPL-3.0-or-later
#include "steps/hdr_source.h"

extern "C" {
#include <libavutil/dovi_meta.h>
#include <libavutil/mastering_display_metadata.h>
}

namespace {

constexpr double kDefaultPeakNits = 1000.0;

// MaxCLL first: it is what the picture really reaches, where the mastering display's peak is
// only what it could have reached.
bool PeakFrom(const AVContentLightMetadata* light, const AVMasteringDisplayMetadata* mastering,
              double& peakNits) {
    if (light != nullptr && light->MaxCLL > 0) {
        peakNits = light->MaxCLL;
        return true;
    }
    if (mastering != nullptr && mastering->has_luminance && mastering->max_luminance.num > 0 &&
        mastering->max_luminance.den > 0) {
        peakNits = av_q2d(mastering->max_luminance);
        return peakNits > 0;
    }
    return false;
}

template <typename T> const T* StreamSideData(const AVStream* stream, AVPacketSideDataType type) {
    size_t size = 0;
    const uint8_t* data = av_stream_get_side_data(stream, type, &size);
    return data != nullptr && size >= sizeof(T) ? reinterpret_cast<const T*>(data) : nullptr;
}

} // namespace

HdrSource DescribeHdrSource(const AVStream* stream) {
    HdrSource source;
    const AVCodecParameters* p = stream->codecpar;
    if (p->color_trc == AVCOL_TRC_SMPTE2084) {
        source.transfer = HdrSource::Transfer::Pq;
    } else if (p->color_trc == AVCOL_TRC_ARIB_STD_B67) {
        source.transfer = HdrSource::Transfer::Hlg;
    }

    // Dolby Vision: the configuration record says what its base layer is. Profiles 8.1 and
    // 8.4 carry an HDR10 or HLG picture any decoder shows; profile 5 carries one only the
    // Dolby Vision processing can bring to right colours, which a standard decoder cannot do.
    if (const auto* dovi =
            StreamSideData<AVDOVIDecoderConfigurationRecord>(stream, AV_PKT_DATA_DOVI_CONF)) {
        switch (dovi->dv_bl_signal_compatibility_id) {
        case 0:
            source.failureLine = "Conversion failed: this Dolby Vision video (profile " +
                                 std::to_string(dovi->dv_profile) +
                                 ") has no picture a standard decoder shows in its true colours";
            return source;
        case 1: // HDR10
        case 6: // Blu-ray HDR10
            source.transfer = HdrSource::Transfer::Pq;
            break;
        case 4:
            source.transfer = HdrSource::Transfer::Hlg;
            break;
        default: // 2: an SDR base layer, taken as its tags say
            break;
        }
    }
    if (!source.isHdr()) {
        return source;
    }
    switch (p->color_primaries) {
    case AVCOL_PRI_BT709:
    case AVCOL_PRI_SMPTE432:
        source.primaries = p->color_primaries;
        break;
    default:
        source.primaries = AVCOL_PRI_BT2020;
        break;
    }
    switch (p->color_space) {
    case AVCOL_SPC_BT709:
    case AVCOL_SPC_BT2020_CL:
        source.matrix = p->color_space;
        break;
    default:
        source.matrix = AVCOL_SPC_BT2020_NCL;
        break;
    }
    source.peakKnown = PeakFrom(
        StreamSideData<AVContentLightMetadata>(stream, AV_PKT_DATA_CONTENT_LIGHT_LEVEL),
        StreamSideData<AVMasteringDisplayMetadata>(stream, AV_PKT_DATA_MASTERING_DISPLAY_METADATA),
        source.peakNits);
    if (!source.peakKnown) {
        source.peakNits = kDefaultPeakNits;
    }
    return source;
}

void HdrSource::TakeFrameMetadata(const AVFrame* frame) {
    if (peakKnown || !isHdr()) {
        return;
    }
    const AVFrameSideData* light = av_frame_get_side_data(frame, AV_FRAME_DATA_CONTENT_LIGHT_LEVEL);
    const AVFrameSideData* mastering =
        av_frame_get_side_data(frame, AV_FRAME_DATA_MASTERING_DISPLAY_METADATA);
    peakKnown = PeakFrom(
        light != nullptr ? reinterpret_cast<const AVContentLightMetadata*>(light->data) : nullptr,
        mastering != nullptr ? reinterpret_cast<const AVMasteringDisplayMetadata*>(mastering->data)
                             : nullptr,
        peakNits);
}
