// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/output_setup.h"

#include <algorithm>
#include <cstdio>
#include <sched.h>
#include <thread>

extern "C" {
#include <libavutil/opt.h>
}

#include "input/input_file.h"
#include "output/amr_nb_encoder.h"
#include "output/codec_rules.h"
#include "output/file_output_io.h"

namespace {

constexpr int kDefaultVideoKbps = 200;
constexpr int kDefaultAudioKbps = 64;
constexpr int kOldPlayerGop = 12;
// A PAL frame: sources up to this size are standard definition.
constexpr int64_t kStandardDefinitionPixels = 720 * 576;

std::string Text(const char* format, auto... values) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

int PickStream(const AVFormatContext* input, AVMediaType type) {
    const int best =
        av_find_best_stream(const_cast<AVFormatContext*>(input), type, -1, -1, nullptr, 0);
    auto usable = [&](int index) {
        const AVStream* stream = input->streams[index];
        return type == AVMEDIA_TYPE_VIDEO ? IsUsableVideoStream(stream)
                                          : IsUsableAudioStream(stream);
    };
    if (best >= 0 && usable(best)) {
        return best;
    }
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        if (usable(static_cast<int>(i))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool NeedsGlobalHeader(const AVFormatContext* output) {
    return (output->oformat->flags & AVFMT_GLOBALHEADER) != 0;
}

// How the picture's work is spread over threads.
struct VideoThreads {
    int decoder = 0; // the decoder's workers (0: the library's choice)
    int steps = 0;   // the scaler's and the deinterlacer's
    int encoder = 0;
    bool encoderSlices = false; // the encoder's workers take slices of a frame, not frames
};

VideoThreads ChooseVideoThreads(const std::string& encoderName, const AVStream* in) {
    // The conversion reads and decodes, steps, encodes the picture and handles the sound on
    // threads of its own, which keep two cores busy by themselves. There slicing the steps
    // only makes the scaler redo lines at every seam, and frame threads cost the decoder a
    // quarter more CPU for a quarter more speed at best, so both work on one thread: over a
    // 640x480 H.264 source a 3GP job ended a tenth sooner, an MPEG-4 job an eighth. Only a
    // source above standard definition, whose decoding is then most of the work, keeps the
    // decoder's frame threads for the lighter encoders; x264, which needs more than a core of
    // its own, always gets a single-threaded decoder (it also holds fewer frames in memory).
    // Machines with more cores give every library its own choice.
    VideoThreads threads;
    const bool fewCores = UsableCores() <= 2;
    const bool largeSource = static_cast<int64_t>(in->codecpar->width) * in->codecpar->height >
                             kStandardDefinitionPixels;
    threads.steps = fewCores ? 1 : 0;
    threads.decoder = fewCores && (encoderName == "libx264" || !largeSource) ? 1 : 0;
    // MPEG-4 codes slices side by side; libxvid and H.263 code on one thread.
    threads.encoderSlices = encoderName == "mpeg4";
    threads.encoder = encoderName == "libx264" || encoderName == "mpeg4" ? 0 : 1;
    return threads;
}

// The picture's steps: its size (from -s, or the source's displayed size made even for 4:2:0)
// and bars, its rate, its pixel shape, its turn and its fields. Output pixels are square, so a
// source with wide pixels is scaled to its displayed width; a turned source is coded upright,
// at the size it is seen.
PictureStepSettings PictureStepsFor(const TranscodeOptions& options, const AVFormatContext* input,
                                    const AVStream* in) {
    PictureStepSettings steps;
    const DisplayedSize shown = DisplayedSizeOf(input, in);
    steps.pictureWidth = std::max(options.width.value_or(shown.width & ~1), 2);
    steps.pictureHeight = std::max(options.height.value_or(shown.height & ~1), 2);
    steps.frameWidth = steps.pictureWidth + options.padLeft + options.padRight;
    steps.frameHeight = steps.pictureHeight + options.padTop + options.padBottom;
    steps.padX = options.padLeft;
    steps.padY = options.padTop;
    // A constant rate on the source's clock: a frame slot takes the latest picture shown at
    // that time, so a frozen picture or a slow slideshow is repeated and a fast source thinned.
    if (options.frameRate) {
        steps.frameRate = {options.frameRate->num, options.frameRate->den};
        av_reduce(&steps.frameRate.num, &steps.frameRate.den, steps.frameRate.num,
                  steps.frameRate.den, 65535);
    } else {
        steps.frameRate = OutputFrameRate(input, in);
    }
    if (options.aspect) {
        // The display aspect asked for, over the whole coded frame.
        av_reduce(&steps.sampleAspect.num, &steps.sampleAspect.den,
                  static_cast<int64_t>(options.aspect->num) * steps.frameHeight,
                  static_cast<int64_t>(options.aspect->den) * steps.frameWidth, 255);
    }
    steps.turn = SourceTurn(in);
    steps.interlaced = in->codecpar->field_order != AV_FIELD_UNKNOWN &&
                       in->codecpar->field_order != AV_FIELD_PROGRESSIVE;
    return steps;
}

std::string SetUpVideo(const TranscodeOptions& options, const AVFormatContext* input,
                       AVFormatContext* output, VideoOutput& video) {
    const AVStream* in = input->streams[video.inputIndex];
    const std::string codecArg = options.videoCodec.empty()
                                     ? DefaultVideoCodecFor(output->oformat->name)
                                     : options.videoCodec;
    const std::string encoderName = VideoEncoderFor(codecArg);
    const AVCodec* codec =
        encoderName.empty() ? nullptr : avcodec_find_encoder_by_name(encoderName.c_str());
    if (codec == nullptr) {
        return "Unsupported codec \"" + codecArg + "\" for output stream #0.0";
    }
    if (avformat_query_codec(output->oformat, codec->id, FF_COMPLIANCE_NORMAL) == 0) {
        return Text("Conversion failed: the %s container cannot hold %s video",
                    output->oformat->name, codecArg.c_str());
    }
    video.steps = PictureStepsFor(options, input, in);
    const PictureStepSettings& steps = video.steps;
    if (encoderName == "h263" && !IsH263FrameSize(steps.frameWidth, steps.frameHeight)) {
        return Text("H.263 encoder setup failed: %dx%d is not an H.263 frame size (128x96, "
                    "176x144, 352x288, 704x576, 1408x1152)",
                    steps.frameWidth, steps.frameHeight);
    }
    const VideoThreads threads = ChooseVideoThreads(encoderName, in);
    video.decoderThreads = threads.decoder;
    video.stepThreads = threads.steps;

    // The encoder: the coded frame at the steps' size, rate and pixel shape, no B-frames
    // (they would make Advanced Simple Profile or Main profile, which old players refuse).
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context) {
        return "Conversion failed: out of memory";
    }
    const int kbps = options.videoBitrateKbps.value_or(kDefaultVideoKbps);
    context->width = steps.frameWidth;
    context->height = steps.frameHeight;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = av_inv_q(steps.frameRate);
    context->framerate = steps.frameRate;
    context->bit_rate = static_cast<int64_t>(kbps) * 1000;
    if (options.videoToleranceKbps) {
        context->bit_rate_tolerance = *options.videoToleranceKbps * 1000;
    }
    context->sample_aspect_ratio = steps.sampleAspect;
    context->max_b_frames = 0;
    context->thread_count = threads.encoder;
    if (threads.encoderSlices) {
        context->thread_type = FF_THREAD_SLICE;
    }
    if (encoderName == "libx264") {
        av_opt_set(context->priv_data, "profile", "baseline", 0);
        av_opt_set(context->priv_data, "level", "3.0", 0);
        context->refs = 1;
        context->rc_max_rate = context->bit_rate;
        context->rc_buffer_size =
            static_cast<int>(std::min<int64_t>(context->bit_rate * 2, INT32_MAX));
    } else {
        context->gop_size = kOldPlayerGop;
        if (encoderName == "mpeg4") {
            context->profile = FF_PROFILE_MPEG4_SIMPLE;
        }
    }
    if (NeedsGlobalHeader(output)) {
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (avcodec_open2(context.get(), codec, nullptr) < 0) {
        return Text("Video encoder setup failed: %s cannot code %dx%d at %d kb/s", codecArg.c_str(),
                    steps.frameWidth, steps.frameHeight, kbps);
    }
    video.codecName = avcodec_get_name(codec->id);
    video.encoder = std::make_unique<LibavEncoder>(std::move(context));
    return {};
}

std::string SetUpAudio(const TranscodeOptions& options, const AVFormatContext* input,
                       AVFormatContext* output, AudioOutput& audio,
                       std::vector<std::string>& notes) {
    const AVStream* in = input->streams[audio.inputIndex];
    const std::string codecArg = options.audioCodec.empty()
                                     ? DefaultAudioCodecFor(output->oformat->name)
                                     : options.audioCodec;
    const AudioKind kind = AudioKindFor(codecArg);
    if (kind == AudioKind::None) {
        return "Unsupported codec \"" + codecArg + "\" for output stream #0.1";
    }
    const AVCodecID id = kind == AudioKind::Aac     ? AV_CODEC_ID_AAC
                         : kind == AudioKind::AmrNb ? AV_CODEC_ID_AMR_NB
                         : kind == AudioKind::Mp3   ? AV_CODEC_ID_MP3
                                                    : AV_CODEC_ID_PCM_S16LE;
    if (avformat_query_codec(output->oformat, id, FF_COMPLIANCE_NORMAL) == 0) {
        return Text("Conversion failed: the %s container cannot hold %s audio",
                    output->oformat->name, codecArg.c_str());
    }

    SoundStepSettings& steps = audio.steps;
    const int wantedRate = options.sampleRateHz.value_or(in->codecpar->sample_rate);
    steps.sampleRate = NearestSampleRate(kind, wantedRate);
    if (options.sampleRateHz && steps.sampleRate != wantedRate) {
        notes.push_back(Text("Audio sampling rate %d Hz is not available for %s, %d Hz used",
                             wantedRate, codecArg.c_str(), steps.sampleRate));
    }
    const int wantedChannels = options.channels.value_or(in->codecpar->ch_layout.nb_channels);
    steps.channels = NearestChannelCount(kind, wantedChannels);
    if (options.channels && steps.channels != wantedChannels) {
        notes.push_back(Text("Audio with %d channels is not available for %s, %d used",
                             wantedChannels, codecArg.c_str(), steps.channels));
    }
    const int kbps = options.audioBitrateKbps.value_or(kDefaultAudioKbps);

    AVSampleFormat sampleFormat = AV_SAMPLE_FMT_S16;
    if (kind == AudioKind::AmrNb) {
        auto amr = std::make_unique<AmrNbEncoder>(kbps * 1000);
        if (!amr->Ok()) {
            return "Audio encoder setup failed: amr_nb";
        }
        const int modeRate = AmrNbEncoder::NearestModeBitRate(kbps * 1000);
        if (modeRate != kbps * 1000) {
            notes.push_back(Text("AMR-NB audio coded at %.2f kb/s, the mode nearest %d kb/s",
                                 modeRate / 1000.0, kbps));
        }
        audio.bitRate = modeRate;
        audio.codecName = "amr_nb";
        audio.encoder = std::move(amr);
    } else {
        const char* encoderName = kind == AudioKind::Aac   ? "aac"
                                  : kind == AudioKind::Mp3 ? "libmp3lame"
                                                           : "pcm_s16le";
        const AVCodec* codec = avcodec_find_encoder_by_name(encoderName);
        if (codec == nullptr) {
            return "Unsupported codec \"" + codecArg + "\" for output stream #0.1";
        }
        CodecContextPtr context(avcodec_alloc_context3(codec));
        if (!context) {
            return "Conversion failed: out of memory";
        }
        sampleFormat = codec->sample_fmts != nullptr ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
        // The decoder's own sample format where the encoder takes it: one conversion less.
        for (const AVSampleFormat* f = codec->sample_fmts; f != nullptr && *f != AV_SAMPLE_FMT_NONE;
             ++f) {
            if (*f == in->codecpar->format) {
                sampleFormat = *f;
            }
        }
        context->sample_fmt = sampleFormat;
        context->sample_rate = steps.sampleRate;
        av_channel_layout_default(&context->ch_layout, steps.channels);
        context->time_base = {1, steps.sampleRate};
        if (kind != AudioKind::Pcm16) {
            context->bit_rate = static_cast<int64_t>(kbps) * 1000;
        }
        if (kind == AudioKind::Aac) {
            context->profile = FF_PROFILE_AAC_LOW;
        }
        if (NeedsGlobalHeader(output)) {
            context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        if (avcodec_open2(context.get(), codec, nullptr) < 0) {
            return Text("Audio encoder setup failed: %s at %d Hz, %d kb/s", codecArg.c_str(),
                        steps.sampleRate, kbps);
        }
        audio.bitRate = context->bit_rate;
        audio.codecName = avcodec_get_name(codec->id);
        audio.encoder = std::make_unique<LibavEncoder>(std::move(context));
    }

    // The sound follows its timestamps: holes are filled with silence and overlaps trimmed,
    // so it stays with the picture after a gap instead of running early.
    steps.sampleFormat = sampleFormat;
    if (options.volumeLevel && *options.volumeLevel != 50) {
        steps.changesVolume = true;
        steps.gain = VolumeGainForLevel(*options.volumeLevel);
    }
    // Full frames only: AAC would quietly pad a short one in mid-stream with silence.
    steps.frameSize = std::max(0, audio.encoder->FixedFrameSize());
    return {};
}

std::string AddStream(AVFormatContext* output, StreamOutput& out, AVRational frameRate) {
    AVStream* stream = avformat_new_stream(output, nullptr);
    if (stream == nullptr || out.encoder->FillParameters(stream->codecpar) < 0) {
        return "Conversion failed: out of memory";
    }
    stream->time_base = out.encoder->TimeBase();
    if (frameRate.num > 0) {
        stream->avg_frame_rate = frameRate;
    }
    out.outputIndex = stream->index;
    return {};
}

} // namespace

void OutputContextDeleter::operator()(AVFormatContext* context) const {
    if (context->pb != nullptr && !(context->oformat->flags & AVFMT_NOFILE)) {
        CloseFileOutput(context);
    }
    avformat_free_context(context);
}

int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

AVRational OutputFrameRate(const AVFormatContext* input, const AVStream* stream) {
    AVRational rate = av_guess_frame_rate(const_cast<AVFormatContext*>(input),
                                          const_cast<AVStream*>(stream), nullptr);
    // Variable-rate sources report a rate of their time base; MPEG-4 wants a time base
    // denominator below 65536, and old players at most 30 frames a second.
    if (rate.num <= 0 || rate.den <= 0 || av_q2d(rate) > 60.0 || av_q2d(rate) < 1.0) {
        return {25, 1};
    }
    av_reduce(&rate.num, &rate.den, rate.num, rate.den, 65535);
    return rate;
}

OutputSetup SetUpOutput(const TranscodeOptions& options, const AVFormatContext* input,
                        const AVIOInterruptCB& interrupt) {
    OutputSetup setup;
    setup.muxer = MuxerFor(options.outputFormat, options.outputPath);
    AVFormatContext* raw = nullptr;
    const char* muxerName = setup.muxer.empty() ? nullptr : setup.muxer.c_str();
    if (avformat_alloc_output_context2(&raw, nullptr, muxerName, options.outputPath.c_str()) < 0 ||
        raw == nullptr) {
        setup.failureLine = options.outputFormat.empty()
                                ? "Unknown format for the output, conversion failed"
                                : "Unknown format \"" + options.outputFormat + "\" for the output";
        return setup;
    }
    setup.context.reset(raw);
    raw->interrupt_callback = interrupt;
    setup.muxer = raw->oformat->name;

    // Audio-only containers (mp3 lists a picture codec for cover art) get no video stream.
    const bool muxerTakesVideo =
        raw->oformat->video_codec != AV_CODEC_ID_NONE &&
        (!options.videoCodec.empty() || !DefaultVideoCodecFor(setup.muxer).empty());
    const int videoIn =
        options.noVideo || !muxerTakesVideo ? -1 : PickStream(input, AVMEDIA_TYPE_VIDEO);
    const int audioIn = options.noAudio ? -1 : PickStream(input, AVMEDIA_TYPE_AUDIO);
    if (videoIn < 0 && audioIn < 0) {
        setup.failureLine = "Conversion failed: the input holds no stream for this output";
        return setup;
    }
    if (videoIn >= 0) {
        setup.video.emplace();
        setup.video->inputIndex = videoIn;
        if (std::string failure = SetUpVideo(options, input, raw, *setup.video); !failure.empty()) {
            setup.failureLine = failure;
            return setup;
        }
    }
    if (audioIn >= 0) {
        setup.audio.emplace();
        setup.audio->inputIndex = audioIn;
        if (std::string failure = SetUpAudio(options, input, raw, *setup.audio, setup.notes);
            !failure.empty()) {
            setup.failureLine = failure;
            return setup;
        }
    }
    if (setup.video) {
        setup.failureLine = AddStream(raw, *setup.video, setup.video->steps.frameRate);
    }
    if (setup.audio && setup.failureLine.empty()) {
        setup.failureLine = AddStream(raw, *setup.audio, {0, 1});
    }
    if (!setup.failureLine.empty()) {
        return setup;
    }
    setup.cover = AddCover(input, raw, options.noVideo || !muxerTakesVideo, options.id3v2);
    return setup;
}

void DescribeOutput(const OutputSetup& setup, const std::string& path, ConsoleReport& report) {
    // Nothing here is read for values, so these lines go out at once: waiting for room would
    // only hold up the start of the conversion.
    report.Line("Output #0, " + setup.muxer + ", to '" + HeaderPath(path) + "':", Fit::Any);
    if (setup.video) {
        const VideoOutput& v = *setup.video;
        report.Line(FormatVideoStreamLine(v.outputIndex, v.codecName, v.steps.frameWidth,
                                          v.steps.frameHeight, av_q2d(v.steps.frameRate), 'c'),
                    Fit::Any);
    }
    if (setup.audio) {
        const AudioOutput& a = *setup.audio;
        report.Line(FormatAudioStreamLine(a.outputIndex, a.codecName, a.steps.sampleRate,
                                          a.steps.channels, a.bitRate),
                    Fit::Any);
    }
    report.Line("Stream mapping:", Fit::Any);
    for (const StreamOutput* out :
         {static_cast<const StreamOutput*>(setup.video ? &*setup.video : nullptr),
          static_cast<const StreamOutput*>(setup.audio ? &*setup.audio : nullptr)}) {
        if (out != nullptr) {
            report.Line(Text("  Stream #0.%d -> #0.%d", out->inputIndex, out->outputIndex),
                        Fit::Any);
        }
    }
}
