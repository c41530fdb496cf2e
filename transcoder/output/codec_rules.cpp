// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/codec_rules.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Listed highest first. NearestSampleRate prefers the higher rate on a tie whatever the order.
constexpr int kAacRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                             22050, 16000, 12000, 11025, 8000,  7350};
constexpr int kMp3Rates[] = {48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
constexpr int kAmrRates[] = {8000};

// A dot before the last '/' belongs to a folder, so "dir.v1/file" has no extension. A trailing dot
// gives an empty extension.
std::string LowerExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    std::string ext = path.substr(dot + 1);
    // Lowers ASCII letters only, independent of the locale, so "A.MP4" gives "mp4".
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return ext;
}

} // namespace

std::string MuxerFor(const std::string& forcedFormat, const std::string& outputPath) {
    if (!forcedFormat.empty()) {
        // A forced format beats the extension. Only "qt" is renamed; any other name passes through
        // unchecked.
        return forcedFormat == "qt" ? "mov" : forcedFormat;
    }
    const std::string ext = LowerExtension(outputPath);
    if (ext == "mp4" || ext == "3gp" || ext == "3g2" || ext == "mov" || ext == "mp3" ||
        ext == "wav") {
        return ext;
    }
    // For .m4a the name is FFmpeg's "ipod" muxer.
    if (ext == "m4a") {
        return "ipod";
    }
    return {};
}

std::string VideoEncoderFor(const std::string& codecArg) {
    // "mpeg4_qt" uses the same encoder as "mpeg4".
    if (codecArg == "mpeg4" || codecArg == "mpeg4_qt") {
        return "mpeg4";
    }
    if (codecArg == "xvid") {
        return "libxvid";
    }
    if (codecArg == "h264") {
        return "libx264";
    }
    if (codecArg == "h263") {
        return "h263";
    }
    return {};
}

AudioKind AudioKindFor(const std::string& codecArg) {
    if (codecArg == "mpeg4aac" || codecArg == "mpeg4aac_qt" || codecArg == "aac") {
        return AudioKind::Aac;
    }
    if (codecArg == "amr_nb") {
        return AudioKind::AmrNb;
    }
    if (codecArg == "mp3") {
        return AudioKind::Mp3;
    }
    if (codecArg == "pcm_s16le") {
        return AudioKind::Pcm16;
    }
    return AudioKind::None;
}

// Sound-only containers get no video by default. Every other muxer, including an empty name, gets
// mpeg4.
std::string DefaultVideoCodecFor(const std::string& muxer) {
    if (muxer == "mp3" || muxer == "wav" || muxer == "ipod") {
        return {};
    }
    return "mpeg4";
}

std::string DefaultAudioCodecFor(const std::string& muxer) {
    if (muxer == "mp3") {
        return "mp3";
    }
    if (muxer == "wav") {
        return "pcm_s16le";
    }
    // The 3GP family gets AMR-NB. Every other muxer, including mp4, mov, ipod and an empty name,
    // gets AAC.
    if (muxer == "3gp" || muxer == "3g2") {
        return "amr_nb";
    }
    return "mpeg4aac";
}

std::span<const int> SampleRatesOf(AudioKind kind) {
    switch (kind) {
    case AudioKind::Aac:
        return kAacRates;
    case AudioKind::Mp3:
        return kMp3Rates;
    case AudioKind::AmrNb:
        return kAmrRates;
    // None and Pcm16 give an empty span, meaning any rate.
    default:
        return {};
    }
}

int NearestSampleRate(AudioKind kind, int wantedHz) {
    const std::span<const int> rates = SampleRatesOf(kind);
    if (rates.empty()) {
        // With any rate allowed, the wish is only clamped: 500 Hz becomes 1000 Hz, and 384000 Hz
        // becomes 192000 Hz.
        return std::clamp(wantedHz, 1000, 192000);
    }
    int best = rates.front();
    for (const int rate : rates) {
        const int distance = std::abs(rate - wantedHz);
        const int bestDistance = std::abs(best - wantedHz);
        // On a tie the higher rate keeps more of the sound.
        if (distance < bestDistance || (distance == bestDistance && rate > best)) {
            best = rate;
        }
    }
    return best;
}

// AMR-NB is always mono. MP3 takes at most two channels, so 6 becomes 2. Any other kind takes 1 to
// 8, so 0 becomes 1.
int NearestChannelCount(AudioKind kind, int wanted) {
    switch (kind) {
    case AudioKind::AmrNb:
        return 1;
    case AudioKind::Mp3:
        return std::clamp(wanted, 1, 2);
    case AudioKind::Aac:
        return std::clamp(wanted, 1, 8);
    default:
        return std::clamp(wanted, 1, 8);
    }
}

// Width and height must match exactly: 176x144 passes, and the turned 144x176 does not.
bool IsH263FrameSize(int width, int height) {
    constexpr int kSizes[][2] = {{128, 96}, {176, 144}, {352, 288}, {704, 576}, {1408, 1152}};
    return std::any_of(std::begin(kSizes), std::end(kSizes),
                       [&](const int* size) { return size[0] == width && size[1] == height; });
}
