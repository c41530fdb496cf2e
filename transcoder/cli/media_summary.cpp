// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/media_summary.h"

#include "confinement/confinement.h"

#include "cli/arguments.h"
#include "cli/console_report.h"
#include "encoder/media_summary_text.h"
#include "ffmpeg_ptr.h"
#include "input/input_file.h"
#include "transcode_job.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

namespace {

using Clock = std::chrono::steady_clock;

int TimeIsUp(void* opaque) {
    const auto* deadline = static_cast<const Clock::time_point*>(opaque);
    return Clock::now() >= *deadline ? 1 : 0;
}

// True when the header lists streams and all of them are sound of a known codec, in a
// container that cannot add streams later: no picture can come out of the stream analysis.
bool HeaderShowsSoundOnly(const AVFormatContext& context) {
    if ((context.ctx_flags & AVFMTCTX_NOHEADER) != 0 || context.nb_streams == 0) {
        return false;
    }
    for (unsigned index = 0; index < context.nb_streams; ++index) {
        const AVCodecParameters* parameters = context.streams[index]->codecpar;
        if (parameters->codec_type != AVMEDIA_TYPE_AUDIO ||
            parameters->codec_id == AV_CODEC_ID_NONE) {
            return false;
        }
    }
    return true;
}

// The average rate first: for variable-rate sources it is what the user thinks of as the rate.
AVRational RateOf(const AVStream& stream) {
    for (const AVRational rate : {stream.avg_frame_rate, stream.r_frame_rate}) {
        if (rate.num > 0 && rate.den > 0) {
            return rate;
        }
    }
    return {0, 1};
}

long long DurationSecondsOf(const AVFormatContext& context, const AVStream* stream) {
    double seconds = 0;
    if (context.duration != AV_NOPTS_VALUE && context.duration > 0) {
        seconds = static_cast<double>(context.duration) / AV_TIME_BASE;
    } else if (stream != nullptr && stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        seconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    }
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > 1e9) {
        return 0;
    }
    // Whole milliseconds first, so 82.9999996 still counts as the 83 seconds it is meant to be.
    return std::llround(seconds * 1000) / 1000;
}

MediaSummary Summarise(const MediaSummaryRequest& request) {
    MediaSummary summary;
    // A named pipe or a device would block the read for ever (or, for /dev/zero, feed it for
    // ever).
    if (!IsRegularFile(request.path)) {
        return summary;
    }
    Clock::time_point deadline = Clock::time_point::max();
    if (request.timeLimitMs > 0) {
        deadline = Clock::now() + std::chrono::milliseconds(request.timeLimitMs);
    }
    AVFormatContext* opened = avformat_alloc_context();
    if (opened == nullptr) {
        return summary;
    }
    opened->interrupt_callback.callback = TimeIsUp;
    opened->interrupt_callback.opaque = &deadline;
    // avformat_open_input frees the context itself when it fails.
    if (avformat_open_input(&opened, request.path.c_str(), nullptr, nullptr) < 0) {
        return summary;
    }
    const InputContextPtr input(opened);
    // A picture can only turn up in the stream analysis for containers that announce their
    // streams as they come (MPEG program and transport streams): those are analysed in full.
    if (request.pictureOnly && HeaderShowsSoundOnly(*input)) {
        return summary;
    }
    if (avformat_find_stream_info(input.get(), nullptr) < 0) {
        return summary;
    }

    const AVStream* picture = nullptr;
    const int best = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (best >= 0) {
        const AVStream* candidate = input->streams[best];
        // Cover art in an MP3 or M4A is a still picture, not video: the file stays audio.
        if ((candidate->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0 &&
            candidate->codecpar->width > 0 && candidate->codecpar->height > 0) {
            picture = candidate;
        }
    }
    if (picture != nullptr) {
        // The size the job list shows is the one the probe's description gives too.
        const DisplayedSize size = DisplayedSizeOf(input.get(), picture);
        summary.width = size.width;
        summary.height = size.height;
        const AVRational rate = RateOf(*picture);
        summary.rateNum = rate.num;
        summary.rateDen = rate.den;
    }
    summary.seconds = DurationSecondsOf(*input, picture);
    return summary;
}

} // namespace

int RunMediaSummary(const std::vector<std::string>& args) {
    const std::optional<MediaSummaryRequest> request = ParseMediaSummaryRequest(args);
    if (!request) {
        return 2;
    }
    // Confined before the first byte of the source is read, as for a conversion.
    ConfineConverter(request->path);
    const MediaSummary summary = Summarise(*request);
    const std::string line = FormatMediaSummary(summary);
    // One write of one short line, before anything else is written: the reader takes the line
    // whole or not at all.
    std::fwrite(line.data(), 1, line.size(), stdout);
    if (std::fflush(stdout) != 0) {
        return 1;
    }
    if (!request->describeWithoutPicture || !ShowsNoPicture(summary)) {
        return 0;
    }
    // The probe the program would start next, run here: the same arguments, so the same
    // description, the path read by the same rules.
    const ParsedArguments probe = ParseArguments({"-@", "-y", "-i", request->path});
    if (!probe.Ok()) {
        return 1;
    }
    ConsoleReport report;
    return RunTranscode(probe.options, report);
}
