// SPDX-License-Identifier: GPL-3.0-or-later
// The converter's pure rules: the argument dialect, the nearest values a codec takes, and the
// exact texts of the report's lines.

#include <gtest/gtest.h>

#include "cli/arguments.h"
#include "cli/console_report.h"
#include "encoder/command_line.h"
#include "output/codec_rules.h"

namespace {

// Drops the first token, the program's own path, because ParseArguments reads only what follows
// it; every line below therefore starts with a dummy program name such as x.
ParsedArguments Parse(const std::string& commandLine) {
    std::vector<std::string> args = SplitCommandLine(commandLine);
    args.erase(args.begin());
    return ParseArguments(args);
}

// Quoted values, doubled spaces and the "2 (stereo)" label must all be read; the single -s value
// fills both width and height.
TEST(Arguments, TheJobLineOfTheIpodExampleIsReadCompletely) {
    const ParsedArguments parsed = Parse(
        R"~("/app/zorir3e.exe" -@ -y  -i "/in/clip.avi" -vcodec "mpeg4"  -b "512"  -acodec "mpeg4aac" -ab "64" -ar "44100" -ac "2 (stereo)" -s 320x180 -padtop 30 -padbottom 30 "/out/clip.mp4")~");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    const TranscodeOptions& o = parsed.options;
    EXPECT_TRUE(o.quietBanner);
    EXPECT_TRUE(o.overwrite);
    EXPECT_EQ(o.inputPath, "/in/clip.avi");
    // False because the input path has no "DS:\\" prefix like the one in the first case of the
    // next test.
    EXPECT_FALSE(o.tolerantInput);
    EXPECT_EQ(o.outputPath, "/out/clip.mp4");
    EXPECT_EQ(o.videoCodec, "mpeg4");
    EXPECT_EQ(o.audioCodec, "mpeg4aac");
    EXPECT_EQ(o.videoBitrateKbps, 512);
    EXPECT_EQ(o.audioBitrateKbps, 64);
    EXPECT_EQ(o.sampleRateHz, 44100);
    EXPECT_EQ(o.channels, 2);
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 180);
    EXPECT_EQ(o.padTop, 30);
    EXPECT_EQ(o.padBottom, 30);
    // No -r was given, so the rate stays unset rather than taking a default.
    EXPECT_FALSE(o.frameRate.has_value());
}

// Each case pairs a line with its own check; a plain function pointer is enough because none of
// the lambdas capture anything.
TEST(Arguments, QuirksOfTheFragments) {
    struct Case {
        const char* line;
        void (*check)(const TranscodeOptions&);
    };
    const Case cases[] = {
        {R"~(x -i "DS:\\/in/a b.rm" "/out/a.mp4")~",
         [](const TranscodeOptions& o) {
             // The "DS:\\" prefix turns on tolerant reading and is stripped from the path, and the
             // space inside the quotes stays.
             EXPECT_TRUE(o.tolerantInput);
             EXPECT_EQ(o.inputPath, "/in/a b.rm");
         }},
        {R"~(x -@ -y  -f qt -i "/in/a.mov" -f 3gp "/out/a.3g2")~",
         [](const TranscodeOptions& o) {
             EXPECT_EQ(o.inputFormat, "qt");
             EXPECT_EQ(o.outputFormat, "3gp");
         }},
        {R"~(x -i "/a" -b "" -ar "" -ab "48" "/o.3gp")~",
         [](const TranscodeOptions& o) {
             // An empty quoted value leaves its field unset instead of failing or reading as zero.
             EXPECT_FALSE(o.videoBitrateKbps.has_value());
             EXPECT_FALSE(o.sampleRateHz.has_value());
             EXPECT_EQ(o.audioBitrateKbps, 48);
         }},
        {R"~(x -i "/a" -ar "8000 " -ac "1 (mono)" -b "384 " "/o.3gp")~",
         [](const TranscodeOptions& o) {
             // A trailing space and a parenthesised label after the number are both ignored.
             EXPECT_EQ(o.sampleRateHz, 8000);
             EXPECT_EQ(o.channels, 1);
             EXPECT_EQ(o.videoBitrateKbps, 384);
         }},
        {R"~(x -i "/a" -r "29.97"  "/o.mp4")~",
         [](const TranscodeOptions& o) {
             // Decimal rates near n·1000/1001 become exact rationals: 29.97 gives 30000/1001,
             // 14.985 gives 15000/1001 and 23.975 gives 24000/1001, while 15.0 stays 15/1.
             EXPECT_EQ(o.frameRate, (Rational{30000, 1001}));
         }},
        {R"~(x -i "/a" -r "14.985"  "/o.mp4")~",
         [](const TranscodeOptions& o) {
             EXPECT_EQ(o.frameRate, (Rational{15000, 1001}));
         }},
        {R"~(x -i "/a" -r "23.975"  "/o.mp4")~",
         [](const TranscodeOptions& o) {
             EXPECT_EQ(o.frameRate, (Rational{24000, 1001}));
         }},
        {R"~(x -i "/a" -r "15.0"  "/o.mp4")~",
         [](const TranscodeOptions& o) {
             EXPECT_EQ(o.frameRate, (Rational{15, 1}));
         }},
        {R"~(x -i "/a" -aspect "16:9"  -acodec "pcm_s16le" -vn -s 400x300 "/o.wav")~",
         [](const TranscodeOptions& o) {
             ASSERT_TRUE(o.aspect.has_value());
             // The aspect is compared as a quotient, so 16:9 passes whether it is stored reduced
             // or scaled.
             EXPECT_DOUBLE_EQ(double(o.aspect->num) / o.aspect->den, 16.0 / 9.0);
             EXPECT_TRUE(o.noVideo);
         }},
        {R"~(x -i "/a" -ac "2 (stereo)" -an  -vol_factor "100" -id3v1 -id3v2 "/o")~",
         [](const TranscodeOptions& o) {
             EXPECT_TRUE(o.noAudio);
             EXPECT_EQ(o.volumeLevel, 100);
             EXPECT_TRUE(o.id3v1 && o.id3v2);
         }},
        {R"~(x -@ -y  -i "/in/a.avi")~",
         [](const TranscodeOptions& o) { EXPECT_TRUE(o.outputPath.empty()); }},
    };
    for (const Case& c : cases) {
        const ParsedArguments parsed = Parse(c.line);
        ASSERT_TRUE(parsed.Ok()) << c.line << ": " << parsed.error;
        c.check(parsed.options);
    }
}

// Every line in this list must fail, and its error text must carry one of the two words checked
// below. The cases include an unknown option, a bad size, non-numeric values, a missing input, a
// second output, a missing value and out-of-range bitrates.
TEST(Arguments, WhatCannotBeUnderstoodFailsWithAFailureWord) {
    for (const char* line :
         {R"(x -i "/a" -frobnicate "/o")", R"(x -i "/a" -s 320by240 "/o")",
          R"(x -i "/a" -ar "fast" "/o")", R"(x -i "/a" -r "abc" "/o")", R"(x "/o")",
          R"(x -i "/a" "/o" "/p")", R"(x -i "/a" -b)", R"~(x -i "/a" -padtop 3 "/o")~",
          R"(x -i "/a" -ab "3000000" "/o")", R"(x -i "/a" -bt "3000000" "/o")",
          // Values that round to nothing: no time base, no picture shape.
          R"(x -i "/a" -r "0.0004" "/o")", R"(x -i "/a" -r "0.0000001" "/o")",
          R"(x -i "/a" -aspect "1:0.0004" "/o")", R"(x -i "/a" -aspect "0.0001:1" "/o")"}) {
        const ParsedArguments parsed = Parse(line);
        EXPECT_FALSE(parsed.Ok()) << line;
        const bool worded = parsed.error.find("failed") != std::string::npos ||
                            parsed.error.find("Unexpected") != std::string::npos;
        EXPECT_TRUE(worded) << parsed.error;
    }
}

// The mapping is not a straight line: level 50 gives unit gain and 100 doubles it, but 2, 5 and 30
// give 0.2, 0.4 and 0.6.
TEST(Arguments, VolumeGainsKeepTheLabelTrue) {
    const std::pair<int, double> cases[] = {{0, 0.0},  {2, 0.2},  {5, 0.4},  {30, 0.6},
                                            {50, 1.0}, {80, 1.6}, {100, 2.0}};
    for (const auto& [level, gain] : cases) {
        EXPECT_DOUBLE_EQ(VolumeGainForLevel(level), gain) << level;
    }
}

// The extension is matched without regard to case, an explicit format wins over the extension, and
// a dot in a folder name yields no muxer. AMR-NB always gets 8000 Hz mono, MP3 gets at most 48000
// Hz and two channels, PCM keeps any rate, and encoder names are case-sensitive.
TEST(CodecRules, ContainersAndNearestValues) {
    EXPECT_EQ(MuxerFor("", "/o/a.MP4"), "mp4");
    EXPECT_EQ(MuxerFor("", "/o/a.m4a"), "ipod");
    EXPECT_EQ(MuxerFor("3gp", "/o/a.3g2"), "3gp");
    EXPECT_EQ(MuxerFor("qt", "/o/a.mov"), "mov");
    EXPECT_EQ(MuxerFor("", "/o.d/a"), "");
    EXPECT_EQ(NearestSampleRate(AudioKind::Aac, 54000), 48000);
    EXPECT_EQ(NearestSampleRate(AudioKind::Aac, 44100), 44100);
    EXPECT_EQ(NearestSampleRate(AudioKind::Mp3, 96000), 48000);
    EXPECT_EQ(NearestSampleRate(AudioKind::AmrNb, 44100), 8000);
    EXPECT_EQ(NearestSampleRate(AudioKind::Pcm16, 54000), 54000);
    EXPECT_EQ(NearestChannelCount(AudioKind::AmrNb, 2), 1);
    EXPECT_EQ(NearestChannelCount(AudioKind::Mp3, 6), 2);
    EXPECT_TRUE(IsH263FrameSize(176, 144));
    EXPECT_FALSE(IsH263FrameSize(320, 240));
    EXPECT_EQ(VideoEncoderFor("xvid"), "libxvid");
    EXPECT_EQ(VideoEncoderFor("mpeg4_qt"), "mpeg4");
    EXPECT_EQ(VideoEncoderFor("MPEG4"), "");
}

TEST(ReportTexts, LinesInTheLayoutTheParsersRead) {
    // Times are in microseconds and bitrates in bits per second. For example, 3,659,996,000 µs is
    // 3659.996 s, which rounds to 01:01:00.00 and carries into the minutes. A negative duration or
    // a zero bitrate prints N/A.
    EXPECT_EQ(FormatDurationLine(83'404'000, 0, 1'205'000),
              "  Duration: 00:01:23.40, start: 0.000000, bitrate: 1205 kb/s");
    EXPECT_EQ(FormatDurationLine(-1, 0, 0), "  Duration: N/A, start: 0.000000, bitrate: N/A");
    EXPECT_EQ(FormatDurationLine(3'600'000'000LL + 59'996'000, 1'400'000, 0),
              "  Duration: 01:01:00.00, start: 1.400000, bitrate: N/A");
    // The rate is printed to two decimals, so 30000/1001 appears as 29.97, and the final character
    // is printed in parentheses.
    EXPECT_EQ(FormatVideoStreamLine(0, "mpeg4", 640, 480, 25.0, 'r'),
              "    Stream #0.0: Video: mpeg4, 640x480, 25.00 fps(r)");
    EXPECT_EQ(FormatVideoStreamLine(1, "h264", 320, 240, 30000.0 / 1001, 'c'),
              "    Stream #0.1: Video: h264, 320x240, 29.97 fps(c)");
    // Two channels print as "stereo" and six as "6 channels"; a zero bitrate drops the kb/s part.
    EXPECT_EQ(FormatAudioStreamLine(1, "aac", 44100, 2, 128'000),
              "    Stream #0.1: Audio: aac, 44100 Hz, stereo, 128 kb/s");
    EXPECT_EQ(FormatAudioStreamLine(0, "pcm_s16le", 8000, 6, 0),
              "    Stream #0.0: Audio: pcm_s16le, 8000 Hz, 6 channels");
}

TEST(ReportTexts, ProgressFitsTheMonitorsWindows) {
    // 1,048,576 bytes prints as 1024kB. The bitrate is 8,388,608 bits over 49.876 s, about 168.19
    // kbit/s, which prints as 168.2.
    ProgressFigures video{true, 1234, 3.5, 1'048'576, 49.876};
    EXPECT_EQ(FormatProgress(video),
              "frame=1234 q=3.5 size=1024kB time=49.88 bitrate=168.2kbits/s");
    // Without video there is no frame or q field, and a zero time prints a 0.0 bitrate instead of
    // dividing by zero.
    ProgressFigures audio{false, 0, 0, 2048, 0};
    EXPECT_EQ(FormatProgress(audio), "size=2kB time=0.00 bitrate=0.0kbits/s");
}

} // namespace
