// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture's way to its encoder: deinterlacing where the source is made of fields, a constant
// frame rate on the source's clock, then the turn its display matrix asks for, scaling to the
// picture's size in 4:2:0, the letterbox bars and the pixel shape.

#include <deque>
#include <memory>
#include <vector>

#include "analysis/display_turn.h"
#include "steps/deinterlacer.h"
#include "steps/picture_turn.h"

struct PictureStepSettings {
    // The output rate, the scaled picture, the coded frame around it (bars where the two
    // differ, the picture's top left corner at padX, padY) and the pixel shape.
    AVRational frameRate{0, 1};
    int pictureWidth = 0;
    int pictureHeight = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int padX = 0;
    int padY = 0;
    AVRational sampleAspect{1, 1};
    // How the decoded picture is turned before it is scaled (the source's display matrix).
    DisplayTurn turn;
    // The stream says it is made of fields; frames may also say so one by one.
    bool interlaced = false;
};

class PictureSteps {
public:
    // startPts: the first output slot, or AV_NOPTS_VALUE to start at the first frame.
    bool Build(AVRational timeBase, const PictureStepSettings& settings, int64_t startPts,
               int threads);
    bool Push(const AVFrame* frame, std::deque<FramePtr>& out);
    bool Close(int64_t endPts, std::deque<FramePtr>& out);
    int64_t NextPts() const { return m_nextPts; }

private:
    // Takes a progressive frame into the rate.
    bool Hold(const AVFrame* frame, std::deque<FramePtr>& out);
    bool Step(std::deque<FramePtr>& out);
    // The coded frame for a source frame: scaled, between its bars, with its pixel shape.
    FramePtr Convert(const AVFrame* source);
    // The scaler for pictures shaped like `prepared` (turned already); none where it already
    // has the picture's size and format.
    bool ChooseScaler(const AVFrame* prepared);
    FramePtr NewCodedFrame(const AVFrame* source, int width, int height) const;
    // Scales source into target and gives `coded` the colour range the scaler made.
    bool Scale(const AVFrame* source, AVFrame* target, AVFrame* coded);
    void FollowColours(const AVFrame* source);

    PictureStepSettings m_settings;
    AVRational m_inTimeBase{1, 1};
    AVRational m_outTimeBase{1, 25};

    // The rate: at most two source frames held, their timestamps already in the output's
    // time base; each slot takes the latest frame at or before it.
    FramePtr m_held[2];
    int m_heldCount = 0;
    int64_t m_nextPts = AV_NOPTS_VALUE;
    bool m_ended = false;
    int64_t m_endPts = AV_NOPTS_VALUE;

    // The picture made from m_held[0], reused when a slot repeats it.
    FramePtr m_converted;

    // Built for the first frame of an interlaced stream, or the first frame that says it is
    // interlaced; never for a progressive source.
    std::unique_ptr<Deinterlacer> m_deinterlacer;
    bool m_deinterlacerTried = false;
    std::vector<FramePtr> m_progressive;

    PictureTurn m_turn;
    int m_scalerThreads = 0;
    bool m_scalerChosen = false;
    ScalerPtr m_scaler; // none where the source already has the picture's size and format
    bool m_coloursSet = false;
    int m_colourSpace = -1;
    int m_colourRange = -1;
    AVColorRange m_codedRange = AVCOL_RANGE_MPEG;
};
