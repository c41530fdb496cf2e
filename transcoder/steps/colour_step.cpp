// SPDX-License-Identifier: GPL-3.0-or-later
#include "steps/colour_step.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <zimg.h>

#include "steps/tone_curve.h"

namespace {

// SDR white, and the peak of the SDR picture made here.
constexpr double kSdrWhiteNits = 100.0;
// zimg reads and writes only memory aligned to this, address and stride alike.
constexpr size_t kAlignment = 64;
// BT.709's luminance weights, for linear light.
constexpr float kRedWeight = 0.2126F;
// The three weights add up to 1, so a grey with r = g = b has that same value as its luminance.
constexpr float kGreenWeight = 0.7152F;
constexpr float kBlueWeight = 0.0722F;

struct GraphDeleter {
    void operator()(zimg_filter_graph* graph) const { zimg_filter_graph_free(graph); }
};
using GraphPtr = std::unique_ptr<zimg_filter_graph, GraphDeleter>;

// Memory from aligned_alloc is released with free.
struct AlignedDeleter {
    void operator()(void* memory) const { std::free(memory); }
};
using AlignedPtr = std::unique_ptr<void, AlignedDeleter>;

// aligned_alloc takes only sizes that are multiples of the alignment, so the size is rounded up:
// 100 bytes become (100 + 63) / 64 * 64 = 128. A failed allocation gives a null pointer, which
// Build checks.
AlignedPtr Allocate(size_t bytes) {
    return AlignedPtr(
        std::aligned_alloc(kAlignment, (bytes + kAlignment - 1) / kAlignment * kAlignment));
}

// Both the address and the stride of each of the first `planes` planes must be multiples of 64; a
// frame that fails either test is copied by Apply into an aligned frame.
bool Aligned(const AVFrame* frame, int planes) {
    for (int p = 0; p < planes; ++p) {
        if (reinterpret_cast<uintptr_t>(frame->data[p]) % kAlignment != 0 ||
            frame->linesize[p] % static_cast<int>(kAlignment) != 0) {
            return false;
        }
    }
    return true;
}

// Any other value, unspecified ones included, is read as BT.2020.
zimg_color_primaries_e Primaries(AVColorPrimaries primaries) {
    switch (primaries) {
    case AVCOL_PRI_BT709:
        return ZIMG_PRIMARIES_BT709;
    case AVCOL_PRI_SMPTE432:
        return ZIMG_PRIMARIES_ST432_1;
    default:
        return ZIMG_PRIMARIES_BT2020;
    }
}

// Any other value, unspecified ones included, is read as BT.2020 non-constant luminance.
zimg_matrix_coefficients_e Matrix(AVColorSpace matrix) {
    switch (matrix) {
    case AVCOL_SPC_BT709:
        return ZIMG_MATRIX_BT709;
    case AVCOL_SPC_BT2020_CL:
        return ZIMG_MATRIX_BT2020_CL;
    default:
        return ZIMG_MATRIX_BT2020_NCL;
    }
}

// Colours outside BT.709 (a negative channel) are moved towards the pixel's own luminance,
// just far enough for every channel to reach zero, so they keep their hue and brightness.
inline void IntoGamut(float& r, float& g, float& b) {
    const float low = std::min({r, g, b});
    if (low >= 0.0F) {
        return;
    }
    const float y = kRedWeight * r + kGreenWeight * g + kBlueWeight * b;
    // With no positive luminance there is no brightness to keep, so the pixel goes black; this
    // also keeps y - low from dividing a value that is not positive.
    if (y <= 0.0F) {
        r = g = b = 0.0F;
        return;
    }
    // As low < 0 < y, keep lies between 0 and 1. For r = -0.1 and g = b = 0.5: y = 0.37244 and
    // keep = 0.37244 / 0.47244 ≈ 0.788. That gives r = 0 and g = b ≈ 0.473, and y stays the same
    // because the weights add up to 1.
    const float keep = y / (y - low);
    r = y + (r - y) * keep;
    g = y + (g - y) * keep;
    b = y + (b - y) * keep;
}

} // namespace

// Sized for one width and height: rgb holds three float planes, each rgbStride * height bytes, and
// scratch serves both graphs, which Apply runs one after the other.
struct ColourStep::Graphs {
    GraphPtr toLinear;
    GraphPtr toVideo;
    AlignedPtr scratch;
    AlignedPtr rgb; // three float planes
    ptrdiff_t rgbStride = 0;
    int width = 0;
    int height = 0;
    std::unique_ptr<ToneTable> tone;
};

ColourStep::ColourStep() = default;
ColourStep::~ColourStep() = default;

// m_graphs is dropped first, so after a failed build Apply returns null rather than using graphs
// built for an older source. The source is 10-bit 4:2:0 YUV, with chroma halved both ways, as
// Apply also requires.
bool ColourStep::Build(const HdrSource& source, int width, int height, AVColorRange range) {
    m_graphs.reset();
    auto graphs = std::make_unique<Graphs>();
    graphs->width = width;
    graphs->height = height;

    zimg_image_format video;
    zimg_image_format_default(&video, ZIMG_API_VERSION);
    video.width = static_cast<unsigned>(width);
    video.height = static_cast<unsigned>(height);
    video.pixel_type = ZIMG_PIXEL_WORD;
    video.depth = 10;
    video.subsample_w = 1;
    video.subsample_h = 1;
    video.color_family = ZIMG_COLOR_YUV;
    // Only JPEG range is read as full; any other value, unspecified included, is read as limited.
    video.pixel_range = range == AVCOL_RANGE_JPEG ? ZIMG_RANGE_FULL : ZIMG_RANGE_LIMITED;
    video.chroma_location = ZIMG_CHROMA_LEFT;
    video.matrix_coefficients = Matrix(source.matrix);
    // Any transfer that is not PQ is treated as HLG.
    video.transfer_characteristics =
        source.transfer == HdrSource::Transfer::Pq ? ZIMG_TRANSFER_ST2084 : ZIMG_TRANSFER_ARIB_B67;
    video.color_primaries = Primaries(source.primaries);

    // Float RGB in linear light with BT.709 primaries, so the change of primaries happens in the
    // first graph. Colours outside BT.709 may come out with negative channels, which Apply clamps
    // into gamut pixel by pixel.
    zimg_image_format linear;
    zimg_image_format_default(&linear, ZIMG_API_VERSION);
    linear.width = video.width;
    linear.height = video.height;
    linear.pixel_type = ZIMG_PIXEL_FLOAT;
    linear.color_family = ZIMG_COLOR_RGB;
    linear.matrix_coefficients = ZIMG_MATRIX_RGB;
    linear.transfer_characteristics = ZIMG_TRANSFER_LINEAR;
    linear.color_primaries = ZIMG_PRIMARIES_BT709;

    // Copying the source format keeps its size, 4:2:0 subsampling and left chroma siting; only
    // depth, range and colour tags change.
    zimg_image_format sdr = video;
    sdr.pixel_type = ZIMG_PIXEL_BYTE;
    sdr.depth = 8;
    sdr.pixel_range = ZIMG_RANGE_LIMITED;
    sdr.matrix_coefficients = ZIMG_MATRIX_BT709;
    sdr.transfer_characteristics = ZIMG_TRANSFER_709;
    sdr.color_primaries = ZIMG_PRIMARIES_BT709;

    zimg_graph_builder_params params;
    zimg_graph_builder_params_default(&params, ZIMG_API_VERSION);
    // For PQ this puts SDR white at 1.0 in the float planes, so brighter highlights have values
    // above 1.
    params.nominal_peak_luminance = kSdrWhiteNits;
    // zimg's tables for the transfer functions are several times faster than evaluating
    // them, and as exact for PQ and BT.709; its table for HLG (zscale's default) is several
    // percent off, enough to tint a picture, so HLG is evaluated exactly.
    params.allow_approximate_gamma = source.transfer == HdrSource::Transfer::Pq ? 1 : 0;
    graphs->toLinear.reset(zimg_filter_graph_build(&video, &linear, &params));
    // Tables are allowed again for the second graph, whose target transfer is BT.709.
    params.allow_approximate_gamma = 1;
    // An ordered dither keeps smooth HDR skies from banding in 8 bits.
    params.dither_type = ZIMG_DITHER_ORDERED;
    graphs->toVideo.reset(zimg_filter_graph_build(&linear, &sdr, &params));
    // If either graph fails to build, nothing is kept.
    if (!graphs->toLinear || !graphs->toVideo) {
        return false;
    }
    size_t scratchBytes = 0;
    size_t otherBytes = 0;
    if (zimg_filter_graph_get_tmp_size(graphs->toLinear.get(), &scratchBytes) !=
            ZIMG_ERROR_SUCCESS ||
        zimg_filter_graph_get_tmp_size(graphs->toVideo.get(), &otherBytes) != ZIMG_ERROR_SUCCESS) {
        return false;
    }
    // Sized to the larger of the two graphs' needs, since the graphs never run at once.
    graphs->scratch = Allocate(std::max(scratchBytes, otherBytes));
    // Each float row is rounded up to 64 bytes: width 1000 gives 4000 bytes, stored with a stride
    // of 4032; width 1920 gives 7680 bytes, already a multiple of 64.
    graphs->rgbStride =
        static_cast<ptrdiff_t>((width * sizeof(float) + kAlignment - 1) / kAlignment * kAlignment);
    graphs->rgb = Allocate(static_cast<size_t>(graphs->rgbStride) * height * 3);
    if (!graphs->scratch || !graphs->rgb) {
        return false;
    }
    graphs->tone =
        std::make_unique<ToneTable>(ToneCurve(source.peakNits, kSdrWhiteNits), kSdrWhiteNits);
    m_graphs = std::move(graphs);
    return true;
}

// Returns null for a frame of another size or format, before any Build, or on any failure; nothing
// is kept from a failed call.
FramePtr ColourStep::Apply(const AVFrame* frame) {
    if (!m_graphs || frame->width != m_graphs->width || frame->height != m_graphs->height ||
        frame->format != AV_PIX_FMT_YUV420P10) {
        return nullptr;
    }
    Graphs& g = *m_graphs;
    FramePtr copy;
    // av_frame_get_buffer with alignment 64 aligns both the plane addresses and the strides, as
    // zimg needs.
    if (!Aligned(frame, 3)) {
        copy = MakeFrame();
        if (!copy) {
            return nullptr;
        }
        copy->format = frame->format;
        copy->width = frame->width;
        copy->height = frame->height;
        if (av_frame_get_buffer(copy.get(), kAlignment) < 0 ||
            av_frame_copy(copy.get(), frame) < 0) {
            return nullptr;
        }
        frame = copy.get();
    }
    // The output is 8-bit 4:2:0. Its properties, side data included, are copied from the source,
    // which is why the HDR side data is removed at the end.
    FramePtr out = MakeFrame();
    if (!out) {
        return nullptr;
    }
    out->format = AV_PIX_FMT_YUV420P;
    out->width = frame->width;
    out->height = frame->height;
    if (av_frame_get_buffer(out.get(), kAlignment) < 0 ||
        av_frame_copy_props(out.get(), frame) < 0) {
        return nullptr;
    }

    auto* planes = static_cast<uint8_t*>(g.rgb.get());
    const ptrdiff_t planeBytes = g.rgbStride * g.height;
    // ZIMG_BUFFER_MAX marks each plane as holding the whole image rather than a ring of rows.
    zimg_image_buffer_const in{ZIMG_API_VERSION, {}};
    zimg_image_buffer rgb{ZIMG_API_VERSION, {}};
    for (int p = 0; p < 3; ++p) {
        in.plane[p].data = frame->data[p];
        in.plane[p].stride = frame->linesize[p];
        in.plane[p].mask = ZIMG_BUFFER_MAX;
        rgb.plane[p].data = planes + p * planeBytes;
        rgb.plane[p].stride = g.rgbStride;
        rgb.plane[p].mask = ZIMG_BUFFER_MAX;
    }
    if (zimg_filter_graph_process(g.toLinear.get(), &in, &rgb, g.scratch.get(), nullptr, nullptr,
                                  nullptr, nullptr) != ZIMG_ERROR_SUCCESS) {
        return nullptr;
    }

    // One factor, taken from the brightest channel after the gamut step, scales all three
    // channels, so their ratios stay the same.
    const ToneTable& tone = *g.tone;
    for (int y = 0; y < g.height; ++y) {
        auto* r = reinterpret_cast<float*>(planes + y * g.rgbStride);
        auto* gr = reinterpret_cast<float*>(planes + planeBytes + y * g.rgbStride);
        auto* b = reinterpret_cast<float*>(planes + 2 * planeBytes + y * g.rgbStride);
        for (int x = 0; x < g.width; ++x) {
            IntoGamut(r[x], gr[x], b[x]);
            const float factor = tone.Factor(std::max({r[x], gr[x], b[x]}));
            r[x] *= factor;
            gr[x] *= factor;
            b[x] *= factor;
        }
    }

    zimg_image_buffer_const rgbIn{ZIMG_API_VERSION, {}};
    zimg_image_buffer video{ZIMG_API_VERSION, {}};
    for (int p = 0; p < 3; ++p) {
        rgbIn.plane[p].data = planes + p * planeBytes;
        rgbIn.plane[p].stride = g.rgbStride;
        rgbIn.plane[p].mask = ZIMG_BUFFER_MAX;
        video.plane[p].data = out->data[p];
        video.plane[p].stride = out->linesize[p];
        video.plane[p].mask = ZIMG_BUFFER_MAX;
    }
    // The second graph applies the BT.709 curve, converts to limited-range YUV and dithers down to
    // 8 bits.
    if (zimg_filter_graph_process(g.toVideo.get(), &rgbIn, &video, g.scratch.get(), nullptr,
                                  nullptr, nullptr, nullptr) != ZIMG_ERROR_SUCCESS) {
        return nullptr;
    }

    // These tags repeat the format that the second graph wrote.
    out->color_range = AVCOL_RANGE_MPEG;
    out->color_primaries = AVCOL_PRI_BT709;
    out->color_trc = AVCOL_TRC_BT709;
    out->colorspace = AVCOL_SPC_BT709;
    out->chroma_location = AVCHROMA_LOC_LEFT;
    // A player that finds HDR metadata beside BT.709 pixels would show them wrong.
    for (const AVFrameSideDataType type :
         {AV_FRAME_DATA_MASTERING_DISPLAY_METADATA, AV_FRAME_DATA_CONTENT_LIGHT_LEVEL,
          AV_FRAME_DATA_DOVI_RPU_BUFFER, AV_FRAME_DATA_DOVI_METADATA,
          AV_FRAME_DATA_DYNAMIC_HDR_PLUS, AV_FRAME_DATA_ICC_PROFILE}) {
        // Each listed type is removed if the frame carries it.
        av_frame_remove_side_data(out.get(), type);
    }
    return out;
}
