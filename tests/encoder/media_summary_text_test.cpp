// SPDX-License-Identifier: GPL-3.0-or-later
// The media summary's request and answer, as the program writes and the encoder reads them and
// the other way round.

#include "encoder/media_summary_text.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

// Each request must survive MediaSummaryArguments and then ParseMediaSummaryRequest with all four
// fields unchanged.
TEST(MediaSummaryRequest, WhatIsAskedIsWhatIsRead) {
    // The cases vary the path, both flags and the time limit, including a limit of 0, an
    // option-like path, a path holding "DS:" and an empty path.
    const MediaSummaryRequest requests[] = {
        {"/music/song.mp3", true, true, 10000},
        {"/films/clip.avi", false, false, 0},
        {"/films/clip.avi", false, true, 0},
        // Paths that look like options or a second route stay paths.
        {"-picture-only", false, false, 5},
        {"DS:\\\\/x.avi", true, false, 0},
        {"", false, true, 1},
    };
    for (const MediaSummaryRequest& asked : requests) {
        const Args args = MediaSummaryArguments(asked);
        ASSERT_TRUE(AsksForMediaSummary(args));
        const std::optional<MediaSummaryRequest> read = ParseMediaSummaryRequest(args);
        ASSERT_TRUE(read.has_value()) << testing::PrintToString(args);
        EXPECT_EQ(read->path, asked.path);
        EXPECT_EQ(read->pictureOnly, asked.pictureOnly);
        EXPECT_EQ(read->describeWithoutPicture, asked.describeWithoutPicture);
        EXPECT_EQ(read->timeLimitMs, asked.timeLimitMs);
    }
}

// A conversion's arguments never reach the summary, and a malformed request is refused.
TEST(MediaSummaryRequest, OnlyWellFormedRequestsAreRead) {
    EXPECT_FALSE(AsksForMediaSummary(Args{}));
    // -media-summary appearing later in a conversion's arguments does not make a request.
    EXPECT_FALSE(AsksForMediaSummary(Args{"-@", "-y", "-i", "-media-summary"}));
    // These are refused: no -i, or no path after it; anything after the path; an unknown option;
    // and a -time-limit that is missing, zero, negative, not a plain number or too large.
    const Args malformed[] = {
        {"-media-summary"},
        {"-media-summary", "/x.avi"},
        {"-media-summary", "-i"},
        {"-media-summary", "-i", "/x.avi", "-picture-only"},
        {"-media-summary", "-loud", "-i", "/x.avi"},
        {"-media-summary", "-time-limit", "-i", "/x.avi"},
        {"-media-summary", "-time-limit", "0", "-i", "/x.avi"},
        {"-media-summary", "-time-limit", "-5", "-i", "/x.avi"},
        {"-media-summary", "-time-limit", "10s", "-i", "/x.avi"},
        {"-media-summary", "-time-limit", "99999999999", "-i", "/x.avi"},
    };
    for (const Args& args : malformed) {
        EXPECT_FALSE(ParseMediaSummaryRequest(args).has_value()) << testing::PrintToString(args);
    }
}

TEST(MediaSummary, TheAnswerReadsBackExactly) {
    // The cases cover an all-default summary, a fractional rate such as 30000/1001, zero sizes and
    // every field at its largest accepted value.
    const MediaSummary summaries[] = {
        {},
        {640, 480, 25, 1, 83},
        {854, 480, 30000, 1001, 3723},
        {0, 0, 0, 1, 5},
        {2147483647, 2147483647, 2147483647, 2147483647, 1000000000},
    };
    for (const MediaSummary& summary : summaries) {
        const std::string line = FormatMediaSummary(summary);
        EXPECT_EQ(ParseMediaSummary(line), summary) << line;
    }
    // Fields come in a fixed order, separated by single blanks, and the line ends in one \n.
    EXPECT_EQ(FormatMediaSummary({854, 480, 30000, 1001, 3723}),
              "media-summary width=854 height=480 rate=30000/1001 seconds=3723\n");
}

// Anything but the one complete line is not believed: an answer cut short by the encoder's
// death, text from something else that took the encoder's name, numbers out of range.
TEST(MediaSummary, AnythingElseIsNotBelieved) {
    // These are refused: a missing, doubled or \r\n line end; a stray or doubled blank; a missing,
    // extra or reordered field; a zero or absent denominator; a negative, hexadecimal or too-large
    // number; and other programs' text.
    const char* garbled[] = {
        "",
        "\n",
        "media-summary width=640 height=480 rate=25/1 seconds=83",
        "media-summary width=640 height=480 rate=25/1 seconds=",
        "media-summary width=640 height=480 rate=25/1 seconds=83\n\n",
        "media-summary width=640 height=480 rate=25/1 seconds=83\nmedia-summary\n",
        "media-summary width=640 height=480 rate=25/1 seconds=83 \n",
        "media-summary width=640 height=480 rate=25/1\n",
        "media-summary width=640 height=480 rate=25/1 seconds=83 extra=1\n",
        "media-summary height=480 width=640 rate=25/1 seconds=83\n",
        "media-summary  width=640 height=480 rate=25/1 seconds=83\n",
        "media-summary width=640 height=480 rate=25/0 seconds=83\n",
        "media-summary width=640 height=480 rate=25 seconds=83\n",
        "media-summary width=-640 height=480 rate=25/1 seconds=83\n",
        "media-summary width=640 height=480 rate=25/1 seconds=-1\n",
        "media-summary width=2147483648 height=480 rate=25/1 seconds=83\n",
        "media-summary width=640 height=480 rate=25/1 seconds=1000000001\n",
        "media-summary width=0x280 height=480 rate=25/1 seconds=83\n",
        "media-summary width=640 height=480 rate=25/1 seconds=83\r\n",
        "Input #0, avi, from '/x.avi':\r\n",
        "zorir3e.exe, a video and audio converter on FFmpeg's libraries\r\n",
    };
    for (const char* text : garbled) {
        EXPECT_FALSE(ParseMediaSummary(text).has_value()) << testing::PrintToString(text);
    }
}

} // namespace
