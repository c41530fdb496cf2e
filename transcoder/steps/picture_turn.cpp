// SPDX-License-Identifier: GPL-3.0-or-later
#include "steps/picture_turn.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace {

// True where every component has a plane of its own, one or two bytes a sample, and chroma is
// reduced alike across and down: turning is then copying each plane's samples.
bool TurnsPlaneByPlane(int format) {
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format));
    // Formats the library does not know, bitstream, hardware, paletted and big-endian layouts, and
    // chroma reduced differently across and down are refused here, because a quarter turn of 4:2:2
    // chroma would need it halved down instead of across.
    if (desc == nullptr || desc->log2_chroma_w != desc->log2_chroma_h ||
        (desc->flags & (AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_PAL |
                        AV_PIX_FMT_FLAG_BE)) != 0) {
        return false;
    }
    // A single component, as in a grey picture, passes without the planar flag. Packed formats
    // with several components do not.
    if (desc->nb_components > 1 && (desc->flags & AV_PIX_FMT_FLAG_PLANAR) == 0) {
        return false;
    }
    // Each component must start plane c alone, unshifted, with a step of its whole bytes. NV12
    // fails because its second and third components share plane 1; 10-bit 4:2:0 passes with depth
    // 10 and step 2.
    for (int c = 0; c < desc->nb_components; ++c) {
        const AVComponentDescriptor& comp = desc->comp[c];
        if (comp.plane != c || comp.offset != 0 || comp.shift != 0 ||
            comp.step != (comp.depth + 7) / 8 || comp.step > 2) {
            return false;
        }
    }
    return true;
}

// Each output sample is read from its source position: with swap, output (x, y) reads source (y,
// x), and the flips then mirror the source coordinates. A 4x2 plane turned with swap and flipY
// becomes 2x4, and output (1, 3) reads source column 3, row 2-1-1 = 0.
template <typename Sample>
void TurnPlane(const AVFrame* source, AVFrame* target, int plane, int inWidth, int inHeight,
               const DisplayTurn& turn) {
    const int outWidth = turn.swap ? inHeight : inWidth;
    const int outHeight = turn.swap ? inWidth : inHeight;
    const uint8_t* in = source->data[plane];
    const ptrdiff_t inLine = source->linesize[plane];
    for (int y = 0; y < outHeight; ++y) {
        // Rows are addressed through the target's own linesize, which may be wider than the
        // picture.
        auto* out = reinterpret_cast<Sample*>(target->data[plane] + y * target->linesize[plane]);
        for (int x = 0; x < outWidth; ++x) {
            int sx = turn.swap ? y : x;
            int sy = turn.swap ? x : y;
            if (turn.flipX) {
                sx = inWidth - 1 - sx;
            }
            if (turn.flipY) {
                sy = inHeight - 1 - sy;
            }
            out[x] = reinterpret_cast<const Sample*>(in + sy * inLine)[sx];
        }
    }
}

} // namespace

// The conversion scaler is kept and built again only when the frame's size or format changes; it
// keeps the size and only changes the format to 4:2:0.
FramePtr PictureTurn::ToPlanar(const AVFrame* source) {
    if (!m_toPlanar || source->width != m_toPlanarWidth || source->height != m_toPlanarHeight ||
        source->format != m_toPlanarFormat) {
        m_toPlanar.reset(sws_getContext(source->width, source->height,
                                        static_cast<AVPixelFormat>(source->format), source->width,
                                        source->height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr,
                                        nullptr, nullptr));
        if (!m_toPlanar) {
            return nullptr;
        }
        m_toPlanarWidth = source->width;
        m_toPlanarHeight = source->height;
        m_toPlanarFormat = source->format;
    }
    // Brought to the limited range the output has: where the turned picture already has the
    // output's size, no scaler follows to do it.
    int* inverse = nullptr;
    int* table = nullptr;
    int sourceFull = 0;
    int targetFull = 0;
    int brightness = 0;
    int contrast = 0;
    int saturation = 0;
    // The scaler's current details are read back so that only the ranges change: the source range
    // is taken from the frame where the frame states one, and the target is set to limited (0).
    sws_getColorspaceDetails(m_toPlanar.get(), &inverse, &sourceFull, &table, &targetFull,
                             &brightness, &contrast, &saturation);
    if (source->color_range != AVCOL_RANGE_UNSPECIFIED) {
        sourceFull = source->color_range == AVCOL_RANGE_JPEG;
    }
    sws_setColorspaceDetails(m_toPlanar.get(), inverse, sourceFull, table, 0, brightness, contrast,
                             saturation);
    // Properties are copied before scaling, so the new frame carries the source's timestamps and
    // side data.
    FramePtr planar = MakeFrame();
    if (!planar) {
        return nullptr;
    }
    planar->format = AV_PIX_FMT_YUV420P;
    planar->width = source->width;
    planar->height = source->height;
    if (av_frame_get_buffer(planar.get(), 0) < 0 || av_frame_copy_props(planar.get(), source) < 0 ||
        sws_scale_frame(m_toPlanar.get(), planar.get(), source) < 0) {
        return nullptr;
    }
    // This matches the limited target range set on the scaler above.
    planar->color_range = AVCOL_RANGE_MPEG;
    // RGB sources are detected by their colour space or by the format's RGB flag.
    if (source->colorspace == AVCOL_SPC_RGB ||
        (av_pix_fmt_desc_get(static_cast<AVPixelFormat>(source->format))->flags &
         AV_PIX_FMT_FLAG_RGB) != 0) {
        planar->colorspace = AVCOL_SPC_BT470BG; // the scaler's own choice for RGB
    }
    return planar;
}

// The converted frame is held in planar until the function returns, because source then points
// into it while its planes are turned.
FramePtr PictureTurn::Apply(const AVFrame* source) {
    FramePtr planar;
    if (!TurnsPlaneByPlane(source->format)) {
        planar = ToPlanar(source);
        if (!planar) {
            return nullptr;
        }
        source = planar.get();
    }
    const AVPixFmtDescriptor* desc =
        av_pix_fmt_desc_get(static_cast<AVPixelFormat>(source->format));
    FramePtr turned = MakeFrame();
    if (!turned) {
        return nullptr;
    }
    turned->format = source->format;
    // A quarter turn swaps width and height; a flip alone keeps them.
    turned->width = m_turn.swap ? source->height : source->width;
    turned->height = m_turn.swap ? source->width : source->height;
    if (av_frame_get_buffer(turned.get(), 0) < 0 || av_frame_copy_props(turned.get(), source) < 0) {
        return nullptr;
    }
    // The picture is upright now: a matrix left on it would turn it again.
    av_frame_remove_side_data(turned.get(), AV_FRAME_DATA_DISPLAYMATRIX);
    // With a quarter turn the pixel shape turns too, so a 4:3 sample aspect becomes 3:4. An
    // unknown aspect (num 0) is left as copied.
    if (m_turn.swap && source->sample_aspect_ratio.num > 0) {
        turned->sample_aspect_ratio = av_inv_q(source->sample_aspect_ratio);
    }
    // In planar RGB every plane is full size. Otherwise planes 1 and 2 are chroma and a fourth
    // plane (alpha) is full size.
    const bool rgb = (desc->flags & AV_PIX_FMT_FLAG_RGB) != 0;
    for (int plane = 0; plane < desc->nb_components; ++plane) {
        const bool chroma = !rgb && (plane == 1 || plane == 2);
        // AV_CEIL_RSHIFT rounds up, so a 1919-wide picture with log2_chroma_w 1 has 960 chroma
        // columns.
        const int width =
            chroma ? AV_CEIL_RSHIFT(source->width, desc->log2_chroma_w) : source->width;
        const int height =
            chroma ? AV_CEIL_RSHIFT(source->height, desc->log2_chroma_h) : source->height;
        // A step of 2 means 16-bit samples (depths 9 to 16); anything else here is one byte.
        if (desc->comp[plane].step == 2) {
            TurnPlane<uint16_t>(source, turned.get(), plane, width, height, m_turn);
        } else {
            TurnPlane<uint8_t>(source, turned.get(), plane, width, height, m_turn);
        }
    }
    return turned;
}
