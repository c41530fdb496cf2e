// SPDX-License-Identifier: GPL-3.0-or-later
// The options a job line carries beyond the profile's codecs: bars, frame rate, aspect,
// volume and muting, and sources of every kind the fixtures offer.

#include <cstdlib>

#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

// Returns an empty string when the stream is missing or the key is absent. atoi then reads it as
// 0, so a check fails instead of dereferencing null.
std::string Value(const ProbeSection* section, const char* key) {
    if (section == nullptr) {
        return {};
    }
    const auto it = section->find(key);
    return it == section->end() ? std::string() : it->second;
}

// Where the picture sits inside the frame, found by ffmpeg's crop detection: "w:h:x:y".
std::string PictureArea(const std::filesystem::path& file) {
    // With reset=0, cropdetect keeps the widest area seen over all frames. rfind therefore takes
    // the last report, which covers the whole file.
    const RunResult run =
        RunProgram({"ffmpeg", "-hide_banner", "-nostats", "-i", file.string(), "-vf",
                    "cropdetect=limit=24:round=2:reset=0", "-f", "null", "-"});
    // The offset 5 skips "crop=" itself. If nothing follows the numbers, end is npos and substr
    // simply takes the rest of the output.
    const size_t at = run.output.rfind("crop=");
    if (at == std::string::npos) {
        return {};
    }
    const size_t end = run.output.find_first_not_of("0123456789:", at + 5);
    return run.output.substr(at + 5, end - at - 5);
}

// Each piece starts with a space because the fragments are concatenated straight after the video
// options.
constexpr const char* kPlayerAudio =
    R"~( -acodec "mpeg4aac" -ab "64" -ar "44100" -ac "2 (stereo)")~";

TEST(Bars, LetterboxAndPillarboxKeepThePictureInsideBlackBars) {
    const Fixtures& f = SharedFixtures();
    struct Case {
        std::filesystem::path source;
        const char* size;
        const char* picture;
        int width;
        int height;
    };
    // 640x360 into 320x240 gets bars above and below; 320x240 into 480x320 gets them beside.
    const Case cases[] = {
        {f.avi, " -s 320x180 -padtop 30 -padbottom 30", "320:180:0:30", 320, 240},
        {f.mkv, " -s 428x320 -padleft 26 -padright 26", "428:320:26:0", 480, 320},
    };
    // Worked numbers: 30 + 180 + 30 gives a frame height of 240, and 26 + 428 + 26 gives a frame
    // width of 480. The crop offsets 0:30 and 26:0 are these pads.
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives each case its own output file, so the second case never probes the
        // first case's file.
        const auto output = f.outFolder / ("bars-" + std::to_string(n++) + ".mp4");
        const RunResult run = RunProgram(
            JobArguments(c.source.string(),
                         std::string(R"~( -vcodec "mpeg4"  -b "1200" )~") + kPlayerAudio + c.size,
                         output.string()));
        // ASSERT ends the test at the first failed run, since probing a file that was never
        // written would only add noise.
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const ProbeInfo info = Probe(output);
        EXPECT_EQ(std::atoi(Value(info.Stream("video"), "width").c_str()), c.width);
        EXPECT_EQ(std::atoi(Value(info.Stream("video"), "height").c_str()), c.height);
        // A 1:1 sample aspect shows the bars are real black pixels, not a picture stretched by an
        // aspect flag.
        EXPECT_EQ(Value(info.Stream("video"), "sample_aspect_ratio"), "1:1");
        EXPECT_EQ(PictureArea(output), c.picture);
    }
}

TEST(Video, FrameRateAndAspectAreHonoured) {
    const Fixtures& f = SharedFixtures();
    const auto output = f.outFolder / "rate.mp4";
    const RunResult run = RunProgram(
        JobArguments(f.avi.string(),
                     std::string(R"~( -vcodec "mpeg4"  -b "512"  -r "14.985"  -aspect "16:9" )~") +
                         kPlayerAudio + " -s 320x240",
                     output.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const ProbeInfo info = Probe(output);
    // The requested 14.985 is written as the exact NTSC-style ratio 15000/1001.
    EXPECT_EQ(Value(info.Stream("video"), "r_frame_rate"), "15000/1001");
    EXPECT_EQ(Value(info.Stream("video"), "display_aspect_ratio"), "16:9");
    // The tolerance is one frame at 14.985 fps (about 0.067 s) plus 0.03 s, because a rate change
    // can add or drop a frame at the end.
    EXPECT_NEAR(info.Duration(), Probe(f.avi).Duration(), 1 / 14.985 + 0.03);
}

TEST(Audio, VolumeLevelsMatchTheSliderLabels) {
    const Fixtures& f = SharedFixtures();
    // The lambda returns a path, so it uses EXPECT rather than ASSERT. ASSERT's hidden return only
    // compiles in void functions.
    auto convert = [&](const std::string& name, const std::string& volume) {
        const auto output = f.outFolder / (name + ".mp4");
        const RunResult run = RunProgram(JobArguments(
            f.avi.string(),
            std::string(
                R"~( -vcodec "mpeg4"  -b "512"  -acodec "mpeg4aac" -ab "128" -ar "44100" -ac "2 (stereo)")~") +
                volume + " -s 320x240",
            output.string()));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return output;
    };
    // The empty volume fragment is the baseline. Each check below is 20·log10 of the level ratio,
    // for example 20·log10(2) = 6.02 and 20·log10(0.2) = -13.98.
    const double unchanged = MeanVolumeDb(convert("vol-50", ""));
    const double doubled = MeanVolumeDb(convert("vol-100", R"~( -vol_factor "100")~"));
    const double fifth = MeanVolumeDb(convert("vol-2", R"~( -vol_factor "2")~"));
    const double twoFifths = MeanVolumeDb(convert("vol-5", R"~( -vol_factor "5")~"));
    // 200 % is +6 dB, 20 % is -14 dB, 40 % is -8 dB.
    EXPECT_NEAR(doubled - unchanged, 6.02, 0.5);
    EXPECT_NEAR(fifth - unchanged, -13.98, 0.5);
    EXPECT_NEAR(twoFifths - unchanged, -7.96, 0.5);

    // "-an" drops the audio stream entirely, so the probe must find video and no audio.
    const auto muted = convert("vol-0", R"~( -ac "2 (stereo)" -an )~");
    const ProbeInfo info = Probe(muted);
    EXPECT_NE(info.Stream("video"), nullptr);
    EXPECT_EQ(info.Stream("audio"), nullptr);
}

TEST(Sources, EveryKindOfSourceConverts) {
    const Fixtures& f = SharedFixtures();
    struct Case {
        std::filesystem::path source;
        bool video;
        bool audio;
    };
    // "silent" must yield video only and "song" audio only. The checks compare stream presence
    // both ways.
    const Case cases[] = {
        {f.mkv, true, true}, {f.mov, true, true}, {f.silent, true, false}, {f.song, false, true}};
    int n = 0;
    for (const Case& c : cases) {
        const auto output = f.outFolder / ("source-" + std::to_string(n++) + ".mp4");
        const RunResult run = RunProgram(JobArguments(
            c.source.string(),
            std::string(R"~( -vcodec "mpeg4"  -b "512" )~") + kPlayerAudio + " -s 320x240",
            output.string()));
        ASSERT_EQ(run.exitCode, 0) << c.source << run.output;
        EXPECT_FALSE(HasFailureWord(run.output));
        const ProbeInfo info = Probe(output);
        EXPECT_EQ(info.Stream("video") != nullptr, c.video) << c.source;
        EXPECT_EQ(info.Stream("audio") != nullptr, c.audio) << c.source;
        // The 0.07 s allows for frame and audio-frame rounding at the output's end.
        EXPECT_NEAR(info.Duration(), Probe(c.source).Duration(), 0.07) << c.source;
    }
}

TEST(Sources, QuickTimeReaderForcedBeforeTheInput) {
    const Fixtures& f = SharedFixtures();
    const auto output = f.outFolder / "forced.mp4";
    std::vector<std::string> args =
        JobArguments(f.mov.string(),
                     std::string(R"~( -vcodec "mpeg4"  -b "512" )~") + kPlayerAudio + " -s 176x144",
                     output.string());
    // The retry of a .mov source: " -@ -y  -f qt -i ".
    args.insert(args.begin() + 3, {"-f", "qt"});
    const RunResult run = RunProgram(args);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // rfind with position 0 only matches at the start, so the log must begin with the input being
    // read by the mov demuxer.
    EXPECT_EQ(run.output.rfind("Input #0, mov", 0), 0u) << run.output;
}

} // namespace
