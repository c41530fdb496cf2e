// SPDX-License-Identifier: GPL-3.0-or-later
#include "steps/picture_steps.h"

extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

namespace {

constexpr AVPixelFormat kCodedFormat = AV_PIX_FMT_YUV420P;
constexpr int kRounding = AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX;

// Where a 4:2:0 picture's chroma samples sit: between the lines, as MPEG-2 and its successors
// place them. The scaler would otherwise assume the JPEG position.
constexpr int kMpegChromaPosition = 128;

} // namespace

bool PictureSteps::Build(AVRational timeBase, const PictureStepSettings& settings, int64_t startPts,
                         int threads) {
    m_settings = settings;
    // The 4:2:0 planes put the picture's corner on even coordinates.
    m_settings.padX &= ~1;
    m_settings.padY &= ~1;
    // The pixel shape as a fraction of small numbers, the way players store it.
    m_settings.sampleAspect = av_d2q(av_q2d(settings.sampleAspect), 100);
    m_inTimeBase = timeBase;
    // The rate as a number first, as a user's "-r 29.97" would be: 30000/1001 stays exact.
    const AVRational rate = av_d2q(av_q2d(settings.frameRate), INT_MAX);
    if (rate.num <= 0 || rate.den <= 0) {
        return false;
    }
    m_outTimeBase = av_inv_q(rate);
    m_nextPts = startPts;
    m_turn = PictureTurn(settings.turn);
    m_scalerThreads = threads;
    // The scaler is chosen for the first picture as it comes out of the turn.
    return true;
}

bool PictureSteps::ChooseScaler(const AVFrame* prepared) {
    if (prepared->width == m_settings.pictureWidth &&
        prepared->height == m_settings.pictureHeight && prepared->format == kCodedFormat) {
        m_scalerChosen = true;
        return true;
    }
    m_scaler.reset(sws_alloc_context());
    SwsContext* s = m_scaler.get();
    if (s == nullptr) {
        return false;
    }
    const int workers =
        m_scalerThreads > 0 ? m_scalerThreads : (av_cpu_count() > 1 ? av_cpu_count() + 1 : 1);
    av_opt_set_int(s, "srcw", prepared->width, 0);
    av_opt_set_int(s, "srch", prepared->height, 0);
    av_opt_set_int(s, "src_format", prepared->format, 0);
    av_opt_set_int(s, "dstw", m_settings.pictureWidth, 0);
    av_opt_set_int(s, "dsth", m_settings.pictureHeight, 0);
    av_opt_set_int(s, "dst_format", kCodedFormat, 0);
    av_opt_set_int(s, "sws_flags", SWS_BICUBIC, 0);
    av_opt_set_int(s, "threads", workers, 0);
    if (prepared->format == kCodedFormat) {
        av_opt_set_int(s, "src_v_chr_pos", kMpegChromaPosition, 0);
    }
    av_opt_set_int(s, "dst_v_chr_pos", kMpegChromaPosition, 0);
    if (sws_init_context(s, nullptr, nullptr) < 0) {
        m_scaler.reset();
        return false;
    }
    m_scalerChosen = true;
    return true;
}

// The colour matrix and range of the source as its frames state them, the defaults where
// they do not: a full-range phone video keeps its contrast.
void PictureSteps::FollowColours(const AVFrame* source) {
    if (m_coloursSet && source->colorspace == m_colourSpace &&
        source->color_range == m_colourRange) {
        return;
    }
    int* inverse = nullptr;
    int* table = nullptr;
    int sourceFull = 0;
    int codedFull = 0;
    int brightness = 0;
    int contrast = 0;
    int saturation = 0;
    sws_getColorspaceDetails(m_scaler.get(), &inverse, &sourceFull, &table, &codedFull, &brightness,
                             &contrast, &saturation);
    int space = source->colorspace;
    if (space < 1 || space > 10 || space == 8) {
        space = AVCOL_SPC_BT470BG;
    }
    const int* coefficients = sws_getCoefficients(space);
    if (source->color_range != AVCOL_RANGE_UNSPECIFIED) {
        sourceFull = source->color_range == AVCOL_RANGE_JPEG;
    }
    sws_setColorspaceDetails(m_scaler.get(), coefficients, sourceFull, coefficients, codedFull,
                             brightness, contrast, saturation);
    m_codedRange = codedFull ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    m_coloursSet = true;
    m_colourSpace = source->colorspace;
    m_colourRange = source->color_range;
}

FramePtr PictureSteps::NewCodedFrame(const AVFrame* source, int width, int height) const {
    FramePtr frame = MakeFrame();
    if (!frame) {
        return nullptr;
    }
    frame->format = kCodedFormat;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 0) < 0 || av_frame_copy_props(frame.get(), source) < 0) {
        return nullptr;
    }
    return frame;
}

bool PictureSteps::Scale(const AVFrame* source, AVFrame* target, AVFrame* coded) {
    FollowColours(source);
    if (sws_scale_frame(m_scaler.get(), target, source) < 0) {
        return false;
    }
    coded->color_range = m_codedRange;
    if (coded->colorspace == AVCOL_SPC_RGB) {
        coded->colorspace = AVCOL_SPC_UNSPECIFIED;
    }
    return true;
}

FramePtr PictureSteps::Convert(const AVFrame* source) {
    FramePtr turned;
    if (m_turn.Any()) {
        turned = m_turn.Apply(source);
        if (!turned) {
            return nullptr;
        }
        source = turned.get();
    }
    if (!m_scalerChosen && !ChooseScaler(source)) {
        return nullptr;
    }
    const int width = m_settings.pictureWidth;
    const int height = m_settings.pictureHeight;
    const bool sideBars = m_settings.frameWidth != width;
    const bool bars = sideBars || m_settings.frameHeight != height;
    FramePtr picture;
    if (m_scaler == nullptr) {
        picture.reset(av_frame_clone(source));
    } else if (!bars) {
        picture = NewCodedFrame(source, width, height);
        if (picture && !Scale(source, picture.get(), picture.get())) {
            picture.reset();
        }
    }
    if (!bars) {
        if (picture) {
            picture->sample_aspect_ratio = m_settings.sampleAspect;
        }
        return picture;
    }
    if (m_scaler == nullptr && !picture) {
        return nullptr;
    }

    FramePtr coded = NewCodedFrame(source, m_settings.frameWidth, m_settings.frameHeight);
    FramePtr place = MakeFrame();
    if (!coded || !place || av_frame_ref(place.get(), coded.get()) < 0) {
        return nullptr;
    }
    ptrdiff_t lines[4] = {coded->linesize[0], coded->linesize[1], coded->linesize[2], 0};
    av_image_fill_black(coded->data, lines, kCodedFormat, AVCOL_RANGE_MPEG, coded->width,
                        coded->height);
    // The picture's place between the bars, as a frame of its own size.
    place->width = width;
    place->height = height;
    place->data[0] += m_settings.padY * place->linesize[0] + m_settings.padX;
    for (int plane = 1; plane < 3; ++plane) {
        place->data[plane] += m_settings.padY / 2 * place->linesize[plane] + m_settings.padX / 2;
    }
    if (m_scaler != nullptr && !sideBars) {
        // Bars above and below only: scaled straight into place. The scaler may write a few
        // pixels past the end of a line, which here falls in the line's unused tail.
        if (!Scale(source, place.get(), coded.get())) {
            return nullptr;
        }
    } else {
        // Bars beside the picture would catch those pixels: scaled apart, then copied in.
        if (m_scaler != nullptr) {
            picture = NewCodedFrame(source, width, height);
            if (!picture || !Scale(source, picture.get(), coded.get())) {
                return nullptr;
            }
        }
        av_image_copy(place->data, place->linesize, const_cast<const uint8_t**>(picture->data),
                      picture->linesize, kCodedFormat, width, height);
    }
    coded->sample_aspect_ratio = m_settings.sampleAspect;
    return coded;
}

// One step of the rate: drops the held frame once the next one may fill the coming slot (or
// the end has come), otherwise gives the held frame for the slot.
bool PictureSteps::Step(std::deque<FramePtr>& out) {
    auto shift = [this] {
        m_held[0] = std::move(m_held[1]);
        --m_heldCount;
        m_converted.reset();
    };
    if (m_nextPts == AV_NOPTS_VALUE) {
        if (m_held[0]->pts == AV_NOPTS_VALUE) {
            shift();
            return true;
        }
        m_nextPts = m_held[0]->pts;
    }
    if ((m_heldCount == 2 && m_held[1]->pts <= m_nextPts) || (m_ended && m_endPts <= m_nextPts)) {
        shift();
        return true;
    }
    if (!m_converted) {
        m_converted = Convert(m_held[0].get());
        if (!m_converted) {
            return false;
        }
    }
    FramePtr slot(av_frame_clone(m_converted.get()));
    if (!slot) {
        return false;
    }
    // Captions go with the first showing only, so a repeated picture does not repeat them.
    av_frame_remove_side_data(m_converted.get(), AV_FRAME_DATA_A53_CC);
    slot->pts = m_nextPts++;
    out.push_back(std::move(slot));
    return true;
}

bool PictureSteps::Push(const AVFrame* frame, std::deque<FramePtr>& out) {
    if (!m_deinterlacerTried && (m_settings.interlaced || frame->interlaced_frame)) {
        m_deinterlacerTried = true;
        m_deinterlacer = std::make_unique<Deinterlacer>();
        // Without the filter library the picture goes on as it is, as it always did.
        if (!m_deinterlacer->Build(frame, m_inTimeBase, m_scalerThreads)) {
            m_deinterlacer.reset();
        }
    }
    if (!m_deinterlacer) {
        return Hold(frame, out);
    }
    m_progressive.clear();
    if (!m_deinterlacer->Push(frame, m_progressive)) {
        return false;
    }
    for (const FramePtr& progressive : m_progressive) {
        if (!Hold(progressive.get(), out)) {
            return false;
        }
    }
    return true;
}

bool PictureSteps::Hold(const AVFrame* frame, std::deque<FramePtr>& out) {
    FramePtr held = MakeFrame();
    if (!held || av_frame_ref(held.get(), frame) < 0) {
        return false;
    }
    held->pts = av_rescale_q_rnd(frame->pts, m_inTimeBase, m_outTimeBase,
                                 static_cast<AVRounding>(kRounding));
    m_held[m_heldCount++] = std::move(held);
    while (m_heldCount == 2) {
        if (!Step(out)) {
            return false;
        }
    }
    return true;
}

bool PictureSteps::Close(int64_t endPts, std::deque<FramePtr>& out) {
    if (m_deinterlacer) {
        m_progressive.clear();
        if (!m_deinterlacer->Close(m_progressive)) {
            return false;
        }
        for (const FramePtr& progressive : m_progressive) {
            if (!Hold(progressive.get(), out)) {
                return false;
            }
        }
        m_deinterlacer.reset();
    }
    m_ended = true;
    m_endPts =
        av_rescale_q_rnd(endPts, m_inTimeBase, m_outTimeBase, static_cast<AVRounding>(kRounding));
    while (m_heldCount > 0) {
        if (!Step(out)) {
            return false;
        }
    }
    return true;
}
