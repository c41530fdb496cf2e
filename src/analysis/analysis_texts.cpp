// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/analysis_texts.h"

#include <charconv>
#include <cmath>

namespace {

std::string NumberText(long long value) {
    // 24 characters hold any long long, whose longest form, with its sign, has 20.
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, end);
}

} // namespace

std::string FrameSizeText(int width, int height) {
    return NumberText(width) + " x " + NumberText(height);
}

std::string FrameRateText(double framesPerSecond) {
    // Also keeps absurd rates from a damaged header inside the range of the integer below.
    if (!std::isfinite(framesPerSecond) || framesPerSecond <= 0 || framesPerSecond > 1e9) {
        return "0";
    }
    // Spelled out rather than left to the floating-point rounding mode.
    const double whole = std::floor(framesPerSecond);
    const double fraction = framesPerSecond - whole;
    long long rounded = static_cast<long long>(whole);
    // Examples: 29.4 gives whole 29 and fraction 0.4, so "29"; 2.5 gives whole 2, an even number,
    // so it stays "2".
    if (fraction > 0.5 || (fraction == 0.5 && rounded % 2 != 0)) {
        ++rounded;
    }
    return NumberText(rounded);
}

std::string FullDurationText(std::string_view durationText) {
    // "05:30" becomes "00:05:30"; "1:05:30" and "01:05:30" pass unchanged.
    if (durationText.size() == 5) {
        return "00:" + std::string(durationText);
    }
    return std::string(durationText);
}

std::string LowerCaseExtension(std::string_view path) {
    const size_t slash = path.rfind('/');
    const std::string_view fileName = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
    // The dot is searched for only in the name, so "dir.v1/readme" gives no extension, while
    // "Clip.MP4" gives ".mp4" and ".hidden" gives ".hidden".
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    std::string extension(fileName.substr(dot));
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return extension;
}

bool IsAudioCdTrack(std::string_view path) {
    return LowerCaseExtension(path) == ".cda";
}
