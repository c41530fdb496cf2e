// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The encoder's media summary: how the program asks the encoder about a source's picture size,
// frame rate and length, and the one line the encoder answers with. The program itself parses
// no media (a hostile file must not get at the process that holds the user's session), so the
// add-files analysis starts the encoder in this hidden mode and reads its line. Both sides use
// the definitions here, so the request and the answer cannot drift apart.
//
//   zorir3e.exe -media-summary [-picture-only] [-describe-without-picture] [-time-limit MS]
//               -i PATH
//
// prints one line on standard output:
//
//   media-summary width=W height=H rate=NUM/DEN seconds=S
//
// W x H is the displayed size (0 x 0: no picture, or the source could not be read), NUM/DEN the
// frame rate (0/1: none), S the whole seconds of the length. Nothing follows the line, except
// with -describe-without-picture when the summary shows no picture: then the encoder goes on to
// describe the source exactly as its probe ("-@ -y -i PATH") would. Every song is probed after
// its read finds no picture, and this way one start of the encoder serves both.
// Pure: no Qt, no FFmpeg.

#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

inline constexpr std::string_view kMediaSummaryOption = "-media-summary";
inline constexpr std::string_view kMediaSummaryPictureOnlyOption = "-picture-only";
inline constexpr std::string_view kMediaSummaryDescribeOption = "-describe-without-picture";
inline constexpr std::string_view kMediaSummaryTimeLimitOption = "-time-limit";
inline constexpr std::string_view kMediaSummaryInputOption = "-i";
// The longest time limit a request may give.
inline constexpr int kMaxMediaSummaryTimeLimitMs = 24 * 3600 * 1000;

struct MediaSummaryRequest {
    std::string path; // used exactly as given: no prefix is read from it
    // A header that lists sound streams only ends the read there, without the stream analysis.
    bool pictureOnly = false;
    // Without a picture, the probe's description follows the summary.
    bool describeWithoutPicture = false;
    // For opening the source and analysing its streams; 0: no limit.
    int timeLimitMs = 0;
};

struct MediaSummary {
    int width = 0;
    int height = 0;
    int rateNum = 0;
    int rateDen = 1;
    long long seconds = 0;
    bool operator==(const MediaSummary&) const = default;
};

// What both sides count as "no picture": the condition for the description to follow.
inline bool ShowsNoPicture(const MediaSummary& summary) {
    return summary.width <= 0 || summary.height <= 0;
}

// The arguments after the program name.
inline std::vector<std::string> MediaSummaryArguments(const MediaSummaryRequest& request) {
    std::vector<std::string> args{std::string(kMediaSummaryOption)};
    if (request.pictureOnly) {
        args.emplace_back(kMediaSummaryPictureOnlyOption);
    }
    if (request.describeWithoutPicture) {
        args.emplace_back(kMediaSummaryDescribeOption);
    }
    if (request.timeLimitMs > 0) {
        args.emplace_back(kMediaSummaryTimeLimitOption);
        args.push_back(std::to_string(request.timeLimitMs));
    }
    args.emplace_back(kMediaSummaryInputOption);
    args.push_back(request.path);
    return args;
}

// Whether the arguments (after the program name) ask for the summary at all.
inline bool AsksForMediaSummary(const std::vector<std::string>& args) {
    return !args.empty() && args.front() == kMediaSummaryOption;
}

namespace media_summary_detail {

// A whole decimal number from `min` to `max`, nothing before or after it.
template <typename Number>
std::optional<Number> WholeNumber(std::string_view text, Number min, Number max) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

// Takes "name=value" from the front of `line`, the value up to the next blank (or the end);
// every field but the first must be preceded by exactly one blank.
inline std::optional<std::string_view> TakeField(std::string_view& line, std::string_view name,
                                                 bool first) {
    if (!first) {
        if (line.substr(0, 1) != " ") {
            return std::nullopt;
        }
        line.remove_prefix(1);
    }
    if (line.substr(0, name.size()) != name || line.substr(name.size(), 1) != "=") {
        return std::nullopt;
    }
    line.remove_prefix(name.size() + 1);
    const std::string_view value = line.substr(0, line.find(' '));
    line.remove_prefix(value.size());
    return value;
}

// Sizes and rates are FFmpeg's ints; the encoder counts no length beyond this.
inline constexpr int kMaxInt = std::numeric_limits<int>::max();
inline constexpr long long kMaxSeconds = 1000000000;

} // namespace media_summary_detail

// The request the arguments make; nothing when they are not a well-formed request (an unknown
// option, a bad time limit, no "-i PATH" at the end).
inline std::optional<MediaSummaryRequest>
ParseMediaSummaryRequest(const std::vector<std::string>& args) {
    if (!AsksForMediaSummary(args) || args.size() < 3 ||
        args[args.size() - 2] != kMediaSummaryInputOption) {
        return std::nullopt;
    }
    MediaSummaryRequest request;
    request.path = args.back();
    for (std::size_t index = 1; index + 2 < args.size(); ++index) {
        if (args[index] == kMediaSummaryPictureOnlyOption) {
            request.pictureOnly = true;
        } else if (args[index] == kMediaSummaryDescribeOption) {
            request.describeWithoutPicture = true;
        } else if (args[index] == kMediaSummaryTimeLimitOption && index + 3 < args.size()) {
            const std::optional<int> ms = media_summary_detail::WholeNumber<int>(
                args[++index], 1, kMaxMediaSummaryTimeLimitMs);
            if (!ms) {
                return std::nullopt;
            }
            request.timeLimitMs = *ms;
        } else {
            return std::nullopt;
        }
    }
    return request;
}

// The encoder's answer, line feed included.
inline std::string FormatMediaSummary(const MediaSummary& summary) {
    return "media-summary width=" + std::to_string(summary.width) +
           " height=" + std::to_string(summary.height) +
           " rate=" + std::to_string(summary.rateNum) + "/" + std::to_string(summary.rateDen) +
           " seconds=" + std::to_string(summary.seconds) + "\n";
}

// Reads the summary line (the encoder's whole output up to its first line feed). Anything but
// exactly one well-formed line, ended by its line feed, gives nothing: an answer cut short (the
// encoder died while writing) or any other text is not believed.
inline std::optional<MediaSummary> ParseMediaSummary(std::string_view output) {
    using media_summary_detail::kMaxInt;
    using media_summary_detail::kMaxSeconds;
    using media_summary_detail::TakeField;
    using media_summary_detail::WholeNumber;
    constexpr std::string_view kStart = "media-summary ";
    if (output.size() < kStart.size() + 1 || output.substr(0, kStart.size()) != kStart ||
        output.back() != '\n' || output.find('\n') != output.size() - 1) {
        return std::nullopt;
    }
    std::string_view line = output.substr(kStart.size(), output.size() - kStart.size() - 1);
    const auto width = TakeField(line, "width", true);
    const auto height = width ? TakeField(line, "height", false) : std::nullopt;
    const auto rate = height ? TakeField(line, "rate", false) : std::nullopt;
    const auto seconds = rate ? TakeField(line, "seconds", false) : std::nullopt;
    if (!seconds || !line.empty()) {
        return std::nullopt;
    }
    const std::size_t slash = rate->find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const auto w = WholeNumber<int>(*width, 0, kMaxInt);
    const auto h = WholeNumber<int>(*height, 0, kMaxInt);
    const auto num = WholeNumber<int>(rate->substr(0, slash), 0, kMaxInt);
    const auto den = WholeNumber<int>(rate->substr(slash + 1), 1, kMaxInt);
    const auto s = WholeNumber<long long>(*seconds, 0, kMaxSeconds);
    if (!w || !h || !num || !den || !s) {
        return std::nullopt;
    }
    return MediaSummary{*w, *h, *num, *den, *s};
}
