// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/input_file.h"

#include "analysis/displayed_width.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The tolerant route's look for a stream that starts after a damaged lead-in: windows of
// kScanWindow bytes every kScanStep bytes, up to kScanLimit bytes into the file.
constexpr size_t kScanWindow = 64 * 1024;
// A step of half the window makes neighbouring windows overlap by 32 KiB, so a header that
// straddles one step is still seen whole in the next window. Offsets run from 32 KiB up to 16 MiB
// minus 32 KiB, which is at most 511 probes.
constexpr size_t kScanStep = 32 * 1024;
constexpr int64_t kScanLimit = 16 * 1024 * 1024;
// Caps the full opens, since each one reads the file and analyses its streams.
constexpr int kMaxScanOpens = 6;

// An empty name returns nullptr so FFmpeg probes the format itself. An unknown name also yields
// nullptr, which OpenInput tells apart by checking that the name was not empty.
const AVInputFormat* ForcedInputFormat(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    // "qt" is the old name of the QuickTime/MP4 reader.
    return av_find_input_format(name == "qt" ? "mov" : name.c_str());
}

// Plain uses FFmpeg's defaults; Tolerant relaxes error handling; TolerantDeep also reads much
// further before deciding what the streams are.
enum class Route { Plain, Tolerant, TolerantDeep };

// The deep route probes up to 50,000,000 bytes and analyses up to 30,000,000 microseconds of
// streams. Both routes generate missing timestamps, drop packets marked corrupt, ignore decode
// timestamps and keep going past decoding errors.
void SetTolerantOptions(OptionDictionary& options, bool deep) {
    if (deep) {
        options.Set("probesize", "50000000");
        options.Set("formatprobesize", "50000000");
        options.Set("analyzeduration", "30000000");
    }
    options.Set("fflags", "+genpts+discardcorrupt+igndts");
    options.Set("err_detect", "ignore_err");
}

// context is set only when the input opened and holds at least one usable stream; otherwise error
// carries the AVERROR code.
struct OpenAttempt {
    InputContextPtr context;
    int error = 0;
};

OpenAttempt TryOpen(const std::string& path, const AVInputFormat* format, Route route,
                    int64_t skipBytes, const AVIOInterruptCB& interrupt) {
    OpenAttempt attempt;
    AVFormatContext* raw = avformat_alloc_context();
    if (raw == nullptr) {
        attempt.error = AVERROR(ENOMEM);
        return attempt;
    }
    // Set before opening so that probing and stream analysis can be cut short through the caller's
    // callback.
    raw->interrupt_callback = interrupt;
    OptionDictionary options;
    if (route != Route::Plain) {
        SetTolerantOptions(options, route == Route::TolerantDeep);
    }
    // The demuxer then treats this offset as the file's start, so a stream found by
    // ScanForLaterStart begins there.
    if (skipBytes > 0) {
        options.Set("skip_initial_bytes", std::to_string(skipBytes).c_str());
    }
    // On failure avformat_open_input frees the context itself.
    attempt.error = avformat_open_input(&raw, path.c_str(), format, &options.dict);
    if (attempt.error < 0) {
        return attempt;
    }
    // From here the context is owned, so any later reset closes the input.
    attempt.context.reset(raw);
    // Missing codec parameters are not fatal: what can be read is still converted.
    avformat_find_stream_info(raw, nullptr);
    // An input that opens but holds no decodable video or audio stream is rejected with the same
    // error as an unrecognised format, so OpenInput reports "Unknown format" for it.
    bool anyUsable = false;
    for (unsigned i = 0; i < raw->nb_streams; ++i) {
        anyUsable = anyUsable || IsUsableVideoStream(raw->streams[i]) ||
                    IsUsableAudioStream(raw->streams[i]);
    }
    if (!anyUsable) {
        attempt.context.reset();
        attempt.error = AVERROR_INVALIDDATA;
    }
    return attempt;
}

// Reads the file window by window and asks FFmpeg's probes what starts there.
OpenAttempt ScanForLaterStart(const std::string& path, const AVIOInterruptCB& interrupt) {
    OpenAttempt none;
    none.error = AVERROR_INVALIDDATA;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return none;
    }
    // The probes may read up to AVPROBE_PADDING_SIZE bytes past the data. Zeroing from the end of
    // what was read covers both that padding and a short final read.
    std::vector<unsigned char> buffer(kScanWindow + AVPROBE_PADDING_SIZE);
    int opens = 0;
    // Starts one step in, because an open at offset 0 has already failed before this scan is
    // tried.
    for (int64_t offset = static_cast<int64_t>(kScanStep); offset < kScanLimit;
         offset += static_cast<int64_t>(kScanStep)) {
        const ssize_t n = ::pread(fd, buffer.data(), kScanWindow, offset);
        if (n <= 0) {
            break;
        }
        std::fill(buffer.begin() + n, buffer.end(), 0);
        AVProbeData probe{};
        probe.filename = "";
        probe.buf = buffer.data();
        probe.buf_size = static_cast<int>(n);
        // Only a format scoring above AVPROBE_SCORE_RETRY is returned, so weak guesses on random
        // bytes are passed over.
        int score = AVPROBE_SCORE_RETRY;
        const AVInputFormat* format = av_probe_input_format2(&probe, 1, &score);
        if (format == nullptr) {
            continue;
        }
        // The probed format is forced and the bytes before the offset are skipped, so the open
        // starts exactly where the probe matched.
        OpenAttempt attempt = TryOpen(path, format, Route::Tolerant, offset, interrupt);
        if (attempt.context) {
            ::close(fd);
            return attempt;
        }
        if (++opens >= kMaxScanOpens) {
            break;
        }
    }
    ::close(fd);
    return none;
}

std::string CodecName(const AVCodecParameters* parameters) {
    return avcodec_get_name(parameters->codec_id);
}

} // namespace

// The stored width goes with the guessed sample aspect ratio to DisplayedWidth. When the display
// matrix asks for a swap, width and height trade places. The const_casts are needed only because
// the FFmpeg call takes non-const pointers.
DisplayedSize DisplayedSizeOf(const AVFormatContext* input, const AVStream* stream) {
    const AVRational sar = av_guess_sample_aspect_ratio(const_cast<AVFormatContext*>(input),
                                                        const_cast<AVStream*>(stream), nullptr);
    DisplayedSize size{DisplayedWidth(stream->codecpar->width, sar.num, sar.den),
                       stream->codecpar->height};
    if (SourceTurn(stream).swap) {
        std::swap(size.width, size.height);
    }
    return size;
}

// Attached pictures such as cover art are left out, as is any stream with no known size or no
// decoder in this FFmpeg build.
bool IsUsableVideoStream(const AVStream* stream) {
    const AVCodecParameters* p = stream->codecpar;
    return p->codec_type == AVMEDIA_TYPE_VIDEO &&
           !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC) &&
           p->codec_id != AV_CODEC_ID_NONE && p->width > 0 && p->height > 0 &&
           avcodec_find_decoder(p->codec_id) != nullptr;
}

bool IsUsableAudioStream(const AVStream* stream) {
    const AVCodecParameters* p = stream->codecpar;
    return p->codec_type == AVMEDIA_TYPE_AUDIO && p->codec_id != AV_CODEC_ID_NONE &&
           p->sample_rate > 0 && p->ch_layout.nb_channels > 0 &&
           avcodec_find_decoder(p->codec_id) != nullptr;
}

// Checks run in this order: the asked-for format, readability, and regular-file status, then the
// opens. A failure at any stage returns only failureLine, with no context.
OpenedInput OpenInput(const TranscodeOptions& options, const AVIOInterruptCB& interrupt) {
    OpenedInput result;
    const AVInputFormat* forced = ForcedInputFormat(options.inputFormat);
    if (!options.inputFormat.empty() && forced == nullptr) {
        result.failureLine = "Unknown format \"" + options.inputFormat + "\" asked for the input";
        return result;
    }
    struct stat info {};
    if (::stat(options.inputPath.c_str(), &info) != 0 ||
        ::access(options.inputPath.c_str(), R_OK) != 0) {
        result.failureLine = "Error while opening file: the input cannot be read";
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        // A named pipe would block the open until someone writes to it, a device like
        // /dev/zero never ends, and a folder or socket holds nothing to convert.
        result.failureLine = "Error while opening file: the input is not a regular file";
        return result;
    }
    OpenAttempt attempt =
        TryOpen(options.inputPath, forced, options.tolerantInput ? Route::Tolerant : Route::Plain,
                0, interrupt);
    if (!attempt.context && options.tolerantInput) {
        // A stream behind a damaged lead-in first; a deep look over the whole file, where
        // weak matches abound, only when nothing starts cleanly anywhere.
        if (forced == nullptr) {
            // The scan picks its own format from each probe, so it runs only when no format was
            // asked for.
            attempt = ScanForLaterStart(options.inputPath, interrupt);
        }
        if (!attempt.context) {
            attempt = TryOpen(options.inputPath, forced, Route::TolerantDeep, 0, interrupt);
        }
    }
    // A file no reader understands, or one with no usable stream, gives INVALIDDATA or EOF and
    // reads as "Unknown format". Other errors, such as a denied read or lack of memory, read as
    // unreadable.
    if (!attempt.context) {
        result.failureLine = attempt.error == AVERROR_INVALIDDATA || attempt.error == AVERROR_EOF
                                 ? "Unknown format"
                                 : "Error while opening file: the input cannot be read";
        return result;
    }
    result.context = std::move(attempt.context);
    return result;
}

void DescribeInput(const AVFormatContext* input, const std::string& path, ConsoleReport& report) {
    report.Line("Input #0, " + std::string(input->iformat->name) + ", from '" + HeaderPath(path) +
                    "':",
                Fit::Any);
    // -1 marks an unknown duration for the formatter, and a missing start time counts as 0.
    const int64_t duration = input->duration == AV_NOPTS_VALUE ? -1 : input->duration;
    const int64_t start = input->start_time == AV_NOPTS_VALUE ? 0 : input->start_time;
    report.Line(FormatDurationLine(duration, start, input->bit_rate));
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        const AVCodecParameters* p = stream->codecpar;
        if (IsUsableVideoStream(stream)) {
            // The real base rate is preferred, then the average rate; 0 is shown when neither is a
            // valid fraction.
            AVRational rate = stream->r_frame_rate;
            if (rate.num <= 0 || rate.den <= 0) {
                rate = stream->avg_frame_rate;
            }
            const double fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
            const DisplayedSize size = DisplayedSizeOf(input, stream);
            report.Line(FormatVideoStreamLine(static_cast<int>(i), CodecName(p), size.width,
                                              size.height, fps, 'r'));
        } else if (IsUsableAudioStream(stream)) {
            report.Line(FormatAudioStreamLine(static_cast<int>(i), CodecName(p), p->sample_rate,
                                              p->ch_layout.nb_channels, p->bit_rate));
        }
    }
}

DisplayTurn SourceTurn(const AVStream* stream) {
    size_t size = 0;
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    // A display matrix is nine 32-bit values. Absent or shorter side data gives the default turn.
    if (matrix == nullptr || size < 9 * sizeof(int32_t)) {
        return {};
    }
    int32_t values[9];
    // Copied out byte by byte instead of read through a cast, so the read does not depend on the
    // side data's alignment.
    std::memcpy(values, matrix, sizeof values);
    return TurnForDisplayMatrix(values);
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts as one.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
