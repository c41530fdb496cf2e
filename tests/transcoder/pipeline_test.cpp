// SPDX-License-Identifier: GPL-3.0-or-later
// The converter's end and failure rules, stage by stage: a failing stage stops every other one
// however they wait, a stream that ends early lets the others go on to their own ends, and the
// end marker carries the stream's end time from the decoder through the steps.

#include <atomic>
#include <chrono>
#include <future>
#include <vector>

#include <gtest/gtest.h>

#include "input/decoder.h"
#include "media_tools.h"
#include "pipeline.h"
#include "steps/step_chain.h"

namespace {

using namespace std::chrono_literals;

FrameItem Numbered(int64_t n) {
    FrameItem item{MakeFrame(), n + 1};
    item.data->pts = n;
    return item;
}

// Runs `body` on a thread of its own and says whether it ended within a few seconds: a stage
// left waiting for a queue nobody serves would hang the whole conversion.
bool EndsSoon(const std::function<void()>& body) {
    auto done = std::async(std::launch::async, body);
    return done.wait_for(10s) == std::future_status::ready;
}

// A source that never ends feeds a passing stage and a stage that fails on its fifth frame: the
// failure closes every queue, so the source's next push is refused, the passing stage ends and
// the first line is the one kept.
TEST(PipelineTest, AFailingStageStopsTheOthers) {
    Pipeline pipeline;
    auto& first = pipeline.AddQueue<FramePtr>(2);
    auto& second = pipeline.AddQueue<FramePtr>(2);
    std::atomic<bool> passingEnded = false;
    std::atomic<bool> passingSawEnd = true;
    pipeline.Start([&] {
        passingSawEnd = pipeline.RunStage(first, Pipeline::Into(second));
        passingEnded = true;
    });
    pipeline.Start([&] {
        int taken = 0;
        const bool sawEnd = pipeline.RunStage<FramePtr>(second, [&](FrameItem&) {
            if (++taken == 5) {
                pipeline.Fail("Conversion failed: the first failure");
                pipeline.Fail("Conversion failed: a consequence");
                return false;
            }
            return true;
        });
        EXPECT_FALSE(sawEnd);
    });
    int64_t pushed = 0;
    ASSERT_TRUE(EndsSoon([&] {
        const FrameSink into = Pipeline::Into(first);
        for (;;) {
            FrameItem item = Numbered(pushed);
            if (!into(item)) {
                break;
            }
            ++pushed;
        }
        pipeline.Join();
    }));
    EXPECT_TRUE(passingEnded);
    EXPECT_FALSE(passingSawEnd);
    EXPECT_TRUE(pipeline.Stopped());
    EXPECT_EQ(pipeline.FailureLine(), "Conversion failed: the first failure");
    EXPECT_GE(pushed, 5);
    // A queue made after the failure is closed from the start.
    auto& late = pipeline.AddQueue<FramePtr>(1);
    FrameItem item = Numbered(0);
    EXPECT_FALSE(late.Push(std::move(item)));
}

// A pipeline left early (an exception, a return before Join) ends its threads itself.
TEST(PipelineTest, LeavingThePipelineEndsItsStages) {
    ASSERT_TRUE(EndsSoon([] {
        Pipeline pipeline;
        auto& queue = pipeline.AddQueue<PacketPtr>(4);
        pipeline.Start(
            [&] { pipeline.RunStage<PacketPtr>(queue, [](PacketItem&) { return true; }); });
    }));
}

// Two streams: the sound ends after two frames while the picture goes on. The sound's stage
// ends at its marker without waiting for anything, the picture's reads every frame to its own
// marker, and each marker arrives with the end time it was sent with.
TEST(PipelineTest, AStreamThatEndsEarlyLeavesTheOthersRunning) {
    Pipeline pipeline;
    auto& picture = pipeline.AddQueue<FramePtr>(3);
    auto& sound = pipeline.AddQueue<FramePtr>(3);
    std::vector<int64_t> pictureSeen;
    std::vector<int64_t> soundSeen;
    int64_t pictureEnd = 0;
    int64_t soundEnd = 0;
    bool pictureDone = false;
    bool soundDone = false;
    auto collect = [](std::vector<int64_t>& seen, int64_t& end) {
        return [&seen, &end](FrameItem& item) {
            if (item.IsEnd()) {
                end = item.end;
            } else {
                seen.push_back(item.data->pts);
            }
            return true;
        };
    };
    pipeline.Start([&] {
        pictureDone = pipeline.RunStage<FramePtr>(picture, collect(pictureSeen, pictureEnd));
    });
    pipeline.Start(
        [&] { soundDone = pipeline.RunStage<FramePtr>(sound, collect(soundSeen, soundEnd)); });
    ASSERT_TRUE(EndsSoon([&] {
        const FrameSink toPicture = Pipeline::Into(picture);
        const FrameSink toSound = Pipeline::Into(sound);
        for (int64_t n = 0; n < 20; ++n) {
            FrameItem frame = Numbered(n);
            EXPECT_TRUE(toPicture(frame));
            if (n < 2) {
                FrameItem sample = Numbered(n);
                EXPECT_TRUE(toSound(sample));
            } else if (n == 2) {
                FrameItem end = FrameItem::End(2);
                EXPECT_TRUE(toSound(end));
            }
        }
        FrameItem end = FrameItem::End(20);
        EXPECT_TRUE(toPicture(end));
        pipeline.Join();
    }));
    EXPECT_TRUE(pictureDone);
    EXPECT_TRUE(soundDone);
    EXPECT_FALSE(pipeline.Stopped());
    EXPECT_EQ(pictureSeen.size(), 20u);
    EXPECT_EQ(soundSeen, (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(pictureEnd, 20);
    EXPECT_EQ(soundEnd, 2);
}

class StagesTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new TempFolder("rc-stages");
        // One second at 25 frames a second and a second of sound at 22050 Hz.
        MakeMedia({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=25", "-f", "lavfi", "-i",
                   "sine=sample_rate=22050", "-t", "1", "-c:v", "mpeg4", "-c:a", "pcm_s16le",
                   (*s_folder / "clip.mov").string()});
    }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }

    // Every item a stream's decoder gives for the whole file, then its end marker.
    static std::vector<FrameItem> DecodeAll(AVMediaType type, AVRational* timeBase) {
        AVFormatContext* raw = nullptr;
        const std::string path = (*s_folder / "clip.mov").string();
        EXPECT_EQ(avformat_open_input(&raw, path.c_str(), nullptr, nullptr), 0);
        InputContextPtr input(raw);
        EXPECT_GE(avformat_find_stream_info(raw, nullptr), 0);
        const int index = av_find_best_stream(raw, type, -1, -1, nullptr, 0);
        EXPECT_GE(index, 0);
        *timeBase = raw->streams[index]->time_base;
        Decoder decoder;
        EXPECT_TRUE(decoder.Open(raw, raw->streams[index], {25, 1}, false, 1));
        std::vector<FrameItem> items;
        const FrameSink keep = [&](FrameItem& item) {
            items.push_back(std::move(item));
            return true;
        };
        PacketItem packet{MakePacket()};
        while (av_read_frame(raw, packet.data.get()) >= 0) {
            if (packet.data->stream_index == index) {
                EXPECT_TRUE(decoder.Decode(packet, keep));
            }
            av_packet_unref(packet.data.get());
        }
        EXPECT_TRUE(decoder.Decode(PacketItem::End(AV_NOPTS_VALUE), keep));
        return items;
    }

    static TempFolder* s_folder;
};

TempFolder* StagesTest::s_folder = nullptr;

// The decoder stamps every picture from the input's start, each item ends where the next
// begins, and the end marker carries the end of the last picture; the steps turn that into
// the output's 25 slots and close with the end of the last one.
TEST_F(StagesTest, EndMarkersCarryTheEndTimeThroughTheSteps) {
    AVRational timeBase{};
    std::vector<FrameItem> decoded = DecodeAll(AVMEDIA_TYPE_VIDEO, &timeBase);
    ASSERT_EQ(decoded.size(), 26u);
    ASSERT_TRUE(decoded.back().IsEnd());
    const int64_t frameTicks = av_rescale_q(1, {1, 25}, timeBase);
    EXPECT_EQ(decoded.front().data->pts, 0);
    for (size_t i = 0; i + 1 < decoded.size(); ++i) {
        EXPECT_EQ(decoded[i].end, decoded[i].data->pts + frameTicks) << i;
        if (i + 2 < decoded.size()) {
            EXPECT_EQ(decoded[i].end, decoded[i + 1].data->pts) << i;
        }
    }
    EXPECT_EQ(decoded.back().end, 25 * frameTicks);

    PictureStepSettings settings;
    settings.frameRate = {25, 1};
    settings.pictureWidth = settings.frameWidth = 32;
    settings.pictureHeight = settings.frameHeight = 24;
    StepChain steps(settings, timeBase, 1);
    std::vector<int64_t> slots;
    int64_t end = AV_NOPTS_VALUE;
    const FrameSink collect = [&](FrameItem& item) {
        if (item.IsEnd()) {
            end = item.end;
        } else {
            EXPECT_EQ(item.data->width, 32);
            slots.push_back(item.data->pts);
        }
        return true;
    };
    for (FrameItem& item : decoded) {
        ASSERT_TRUE(steps.Take(item, collect));
    }
    ASSERT_EQ(slots.size(), 25u);
    for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i], static_cast<int64_t>(i));
    }
    EXPECT_EQ(end, 25);
}

// The sound's marker carries the end of its last sample, and its steps count the output sample
// by sample up to the same end at the encoder's rate; a receiver that gives up stops the steps.
TEST_F(StagesTest, SoundEndsWhereItsLastSampleEnds) {
    AVRational timeBase{};
    std::vector<FrameItem> decoded = DecodeAll(AVMEDIA_TYPE_AUDIO, &timeBase);
    ASSERT_GE(decoded.size(), 2u);
    ASSERT_TRUE(decoded.back().IsEnd());
    EXPECT_EQ(av_rescale_q(decoded.back().end, timeBase, {1, 22050}), 22050);

    SoundStepSettings settings;
    settings.sampleRate = 11025;
    settings.sampleFormat = AV_SAMPLE_FMT_S16;
    settings.channels = 1;
    settings.frameSize = 1024;
    StepChain steps(settings, timeBase);
    int64_t next = 0;
    int64_t end = AV_NOPTS_VALUE;
    const FrameSink collect = [&](FrameItem& item) {
        if (item.IsEnd()) {
            end = item.end;
            return true;
        }
        EXPECT_EQ(item.data->pts, next);
        EXPECT_EQ(item.data->nb_samples, 1024);
        next += item.data->nb_samples;
        EXPECT_EQ(item.end, next);
        return true;
    };
    for (FrameItem& item : decoded) {
        ASSERT_TRUE(steps.Take(item, collect));
    }
    // A second of sound in whole frames of 1024, the last one completed with silence.
    EXPECT_EQ(end, 11 * 1024);
    EXPECT_EQ(next, end);

    StepChain refused(settings, timeBase);
    int given = 0;
    const FrameSink givesUp = [&](FrameItem&) { return ++given < 2; };
    bool taken = true;
    for (FrameItem& item : DecodeAll(AVMEDIA_TYPE_AUDIO, &timeBase)) {
        taken = taken && refused.Take(item, givesUp);
    }
    EXPECT_FALSE(taken);
}

} // namespace
