// SPDX-License-Identifier: GPL-3.0-or-later
#include "transcode_job.h"

#include <sys/stat.h>
#include <unistd.h>

#include "confinement/confinement.h"
#include "input/decoder.h"
#include "input/input_file.h"
#include "input/input_reader.h"
#include "output/encode_stage.h"
#include "output/muxer.h"
#include "output/output_file.h"
#include "output/output_setup.h"
#include "pipeline.h"
#include "stall_guard.h"
#include "steps/step_chain.h"

namespace {

constexpr auto kStallLimit = std::chrono::seconds(30);
// Decoded and finished pictures waiting for the next thread: enough to even out the encoder's
// uneven pace (key frames, look-ahead) without holding many frames in memory.
constexpr size_t kPictureQueueCapacity = 8;
// Sound packets waiting for the sound's thread: small, and the input interleaves them with
// the picture, so the reader must be able to run ahead of the sound by a second or two.
constexpr size_t kSoundPacketQueueCapacity = 128;
// Finished sound waiting for its encoder in a job without a picture, where the reading thread
// decodes and steps the sound so that decoding and encoding overlap.
constexpr size_t kSoundFrameQueueCapacity = 64;

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// What may not be converted at all; empty when the conversion may start.
std::string RefusalLine(const TranscodeOptions& options) {
    if (SameFile(options.inputPath, options.outputPath)) {
        return "Conversion failed: the output would overwrite the input";
    }
    if (!options.overwrite && ::access(options.outputPath.c_str(), F_OK) == 0) {
        return "Conversion failed: the output file exists and -y was not given";
    }
    return {};
}

// A stream's decoder; none where its codec cannot be opened, whose packets then go nowhere and
// the verdict says that nothing of it could be decoded.
std::optional<Decoder> OpenDecoder(const AVFormatContext* input, const StreamOutput& out,
                                   AVRational frameRate, bool tolerant) {
    std::optional<Decoder> decoder(std::in_place);
    const AVRational fallback = frameRate.num > 0 ? frameRate : AVRational{25, 1};
    if (!decoder->Open(input, input->streams[out.inputIndex], fallback, tolerant,
                       out.decoderThreads)) {
        decoder.reset();
    }
    return decoder;
}

// Packets into a decoder (if it opened) and the frames on to `out`.
PacketSink DecodeInto(std::optional<Decoder>& decoder, FrameSink out) {
    return [&decoder, out = std::move(out)](PacketItem& packet) {
        if (decoder) {
            return decoder->Decode(packet, out);
        }
        FrameItem end = FrameItem::End(AV_NOPTS_VALUE);
        return !packet.IsEnd() || out(end);
    };
}

// Decoded frames through the steps and the finished frames on to `out`.
FrameSink StepInto(StepChain& steps, FrameSink out) {
    return [&steps, out = std::move(out)](FrameItem& item) { return steps.Take(item, out); };
}

FrameSink EncodeInto(EncodeStage& stage) {
    return [&stage](FrameItem& item) { return stage.Take(item); };
}

// The verdict on a conversion whose threads have all ended: the failure line, empty for none.
std::string Verdict(const OutputSetup& setup, const Pipeline& pipeline, const Muxer& muxer,
                    bool readToEnd) {
    if (pipeline.Stopped()) {
        return pipeline.FailureLine();
    }
    if (muxer.VideoPackets() + muxer.AudioPackets() == 0) {
        return "Conversion failed: nothing could be decoded from the input";
    }
    // A file without the picture or the sound it was meant to have is not a conversion.
    if (setup.video && muxer.VideoPackets() == 0) {
        return "Conversion failed: no picture could be decoded from the input";
    }
    if (setup.audio && muxer.AudioPackets() == 0) {
        return "Conversion failed: no sound could be decoded from the input";
    }
    if (!readToEnd) {
        return "Conversion failed: the input cannot be read to its end";
    }
    return {};
}

} // namespace

int RunTranscode(const TranscodeOptions& options, ConsoleReport& report) {
    // A failed run leaves no broken file, and never costs a file that was there before it.
    OutputFile outputFile(options.outputPath);
    // Nothing of the source has been read yet, and the process has a single thread.
    ConfineConverter(options.inputPath, outputFile.KeeperSocket(), outputFile.KeeperPid());
    StallGuard guard(kStallLimit, [&] {
        report.Line("Conversion failed: no progress for 30 seconds, the input seems damaged");
        outputFile.Discard();
        ::_exit(1);
    });

    OpenedInput opened = OpenInput(options, guard.InterruptCallback());
    if (!opened.context) {
        report.Line(opened.failureLine);
        return 1;
    }
    AVFormatContext* input = opened.context.get();
    DescribeInput(input, options.inputPath, report);
    if (options.outputPath.empty()) {
        return 0;
    }
    guard.Touch();

    if (const std::string refusal = RefusalLine(options); !refusal.empty()) {
        report.Line(refusal);
        return 1;
    }
    OutputSetup setup = SetUpOutput(options, input, guard.InterruptCallback());
    if (!setup.failureLine.empty()) {
        report.Line(setup.failureLine);
        return 1;
    }
    AVFormatContext* output = setup.context.get();
    auto fail = [&](const std::string& line) {
        report.Line(line);
        setup.context.reset();
        outputFile.Discard();
        return 1;
    };
    if (!outputFile.OpenFor(output)) {
        return fail("Error while opening file for the output: it cannot be written");
    }
    CopyTags(input, setup.audio ? setup.audio->inputIndex : -1, output);
    Muxer muxer(output, setup.video.has_value());
    if (const std::string failure = muxer.WriteHeader(options, input, setup.cover);
        !failure.empty()) {
        return fail(failure);
    }
    for (const std::string& note : setup.notes) {
        report.Line(note, Fit::Any);
    }
    DescribeOutput(setup, options.outputPath, report);

    // The stages, joined as pipeline.h describes. The pipeline is made after them so that its
    // threads have ended before any stage goes.
    const auto progress = [&] {
        guard.Touch();
        report.Progress(muxer.Figures(), false);
    };
    std::optional<Decoder> videoDecoder;
    std::optional<StepChain> videoSteps;
    std::optional<EncodeStage> videoEncode;
    std::optional<Decoder> audioDecoder;
    std::optional<StepChain> audioSteps;
    std::optional<EncodeStage> audioEncode;
    ReadStreams read;
    Pipeline pipeline;
    if (setup.video) {
        VideoOutput& video = *setup.video;
        const AVStream* stream = input->streams[video.inputIndex];
        videoDecoder = OpenDecoder(input, video, video.steps.frameRate, options.tolerantInput);
        videoSteps.emplace(video.steps, stream->time_base, video.stepThreads);
        videoEncode.emplace(pipeline, muxer, *video.encoder, video.codecName, video.outputIndex,
                            true, progress);
        auto& decoded = pipeline.AddQueue<FramePtr>(kPictureQueueCapacity);
        auto& finished = pipeline.AddQueue<FramePtr>(kPictureQueueCapacity);
        read.videoIndex = video.inputIndex;
        read.video = DecodeInto(videoDecoder, Pipeline::Into(decoded));
        pipeline.Start(
            [&] { pipeline.RunStage(decoded, StepInto(*videoSteps, Pipeline::Into(finished))); });
        pipeline.Start([&] { pipeline.RunStage(finished, EncodeInto(*videoEncode)); });
    }
    if (setup.audio) {
        AudioOutput& audio = *setup.audio;
        const AVStream* stream = input->streams[audio.inputIndex];
        audioDecoder = OpenDecoder(input, audio, {0, 1}, options.tolerantInput);
        audioSteps.emplace(audio.steps, stream->time_base);
        audioEncode.emplace(pipeline, muxer, *audio.encoder, audio.codecName, audio.outputIndex,
                            false, progress);
        read.audioIndex = audio.inputIndex;
        if (setup.video) {
            auto& packets = pipeline.AddQueue<PacketPtr>(kSoundPacketQueueCapacity);
            read.audio = Pipeline::Into(packets);
            pipeline.Start([&, sound = DecodeInto(
                                   audioDecoder, StepInto(*audioSteps, EncodeInto(*audioEncode)))] {
                pipeline.RunStage(packets, sound);
            });
        } else {
            // Without a picture the reading thread has time to decode the sound, and the
            // sound's encoder then runs beside the decoding instead of after it.
            auto& finished = pipeline.AddQueue<FramePtr>(kSoundFrameQueueCapacity);
            read.audio = DecodeInto(audioDecoder, StepInto(*audioSteps, Pipeline::Into(finished)));
            pipeline.Start([&] { pipeline.RunStage(finished, EncodeInto(*audioEncode)); });
        }
    }
    const bool readToEnd =
        ReadInput(input, read, options.tolerantInput, guard, pipeline.StopFlag());
    pipeline.Join();

    if (const std::string failure = Verdict(setup, pipeline, muxer, readToEnd); !failure.empty()) {
        return fail(failure);
    }
    guard.Suspend();
    if (const std::string failure = muxer.Finish(); !failure.empty()) {
        return fail(failure);
    }
    if (!outputFile.Commit()) {
        return fail("Conversion failed: the output cannot be written to its end");
    }
    report.Progress(muxer.Figures(), true);
    report.Line(muxer.Summary(), Fit::Any);
    return 0;
}
