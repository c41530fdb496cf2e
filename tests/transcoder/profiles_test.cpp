// SPDX-License-Identifier: GPL-3.0-or-later
// Every output profile's standard command line, as its template writes it with the option
// panel's defaults, converts a real clip into a file that ffprobe reads with the expected
// container, codecs, frame size, rate, sampling rate, channels and length.

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

// One output profile's case: the option text handed to the converter, plus what ffprobe must then
// report about the file it makes. Width and height are checked only when videoCodec is not empty.
struct ProfileCase {
    const char* name;
    const char* pieces; // between the input's closing quote and the output's opening quote
    const char* extension;
    const char* brand; // expected major brand for the MP4 family, "" for others
    const char* formatName;
    const char* videoCodec; // "" for no picture
    int width;
    int height;
    const char* audioCodec;
    int sampleRate;
    int channels;
};

// The source is 640 x 360, so "LetterBox" on the 3GP and 3G2 panels gives 176x100 and two
// 22-line bars; M4A keeps the previous profile's lists, whose seventh rate is "54000 Hz".
const ProfileCase kProfiles[] = {
    {"iPod",
     R"~( -vcodec "mpeg4"  -b "512"  -acodec "mpeg4aac" -ab "64" -ar "44100" -ac "2 (stereo)" -s 320x240)~",
     "mp4", "isom", "mov", "mpeg4", 320, 240, "aac", 44100, 2},
    {"iPodExtra",
     R"~( -vcodec "mpeg4"  -b "1200"  -acodec "mpeg4aac" -ab "80" -ar "44100" -ac "2 (stereo)" -s 640x480)~",
     "mp4", "isom", "mov", "mpeg4", 640, 480, "aac", 44100, 2},
    {"iPodVideoForTV",
     R"~( -vcodec "mpeg4"  -b "1200"  -acodec "mpeg4aac" -ab "80" -ar "44100" -ac "2 (stereo)" -s 640x480)~",
     "mp4", "isom", "mov", "mpeg4", 640, 480, "aac", 44100, 2},
    {"AppleTV",
     R"~( -vcodec "mpeg4"  -b "1500"  -acodec "mpeg4aac" -ab "128" -ar "44100" -ac "2 (stereo)" -s 640x480)~",
     "mp4", "isom", "mov", "mpeg4", 640, 480, "aac", 44100, 2},
    {"iPhone",
     R"~( -vcodec "mpeg4"  -b "1200"  -acodec "mpeg4aac" -ab "80" -ar "44100" -ac "2 (stereo)" -s 480x320)~",
     "mp4", "isom", "mov", "mpeg4", 480, 320, "aac", 44100, 2},
    {"iPhoneExtra",
     R"~( -vcodec "mpeg4"  -b "1500"  -acodec "mpeg4aac" -ab "128" -ar "44100" -ac "2 (stereo)" -s 640x480)~",
     "mp4", "isom", "mov", "mpeg4", 640, 480, "aac", 44100, 2},
    {"iPodTouch",
     R"~( -vcodec "mpeg4"  -b "1200"  -acodec "mpeg4aac" -ab "80" -ar "44100" -ac "2 (stereo)" -s 480x320)~",
     "mp4", "isom", "mov", "mpeg4", 480, 320, "aac", 44100, 2},
    {"iPodTouchExtra",
     R"~( -vcodec "mpeg4"  -b "1500"  -acodec "mpeg4aac" -ab "80" -ar "44100" -ac "2 (stereo)" -s 640x480)~",
     "mp4", "isom", "mov", "mpeg4", 640, 480, "aac", 44100, 2},
    {"iPodTouchWideScreen",
     R"~( -vcodec "mpeg4"  -b "1500"  -acodec "mpeg4aac" -ab "128" -ar "44100" -ac "2 (stereo)" -s 720x406)~",
     "mp4", "isom", "mov", "mpeg4", 720, 406, "aac", 44100, 2},
    {"iPhoneWideScreen",
     R"~( -vcodec "mpeg4"  -b "1500"  -acodec "mpeg4aac" -ab "128" -ar "44100" -ac "2 (stereo)" -s 720x406)~",
     "mp4", "isom", "mov", "mpeg4", 720, 406, "aac", 44100, 2},
    {"ThreeGP",
     R"~( -vcodec "mpeg4"  -b "128"  -bt "60"  -acodec "amr_nb" -ab "48" -ar "8000 " -ac "1 (mono)" -s 176x100 -padtop 22 -padbottom 22)~",
     "3gp", "3gp", "mov", "mpeg4", 176, 144, "amr_nb", 8000, 1},
    {"ThreeG2",
     R"~( -vcodec "mpeg4"  -b "128"  -bt "60"  -acodec "amr_nb" -ab "48" -ar "8000 " -ac "1 (mono)" -s 176x100 -padtop 22 -padbottom 22 -f 3gp)~",
     "3g2", "3gp", "mov", "mpeg4", 176, 144, "amr_nb", 8000, 1},
    {"QuickTime",
     R"~( -vcodec "mpeg4_qt" -b "1200"  -acodec "mpeg4aac_qt" -ab "128" -ar "48000" -ac "2 (stereo)" -s 640x360 -f qt)~",
     "mov", "qt", "mov", "mpeg4", 640, 360, "aac", 48000, 2},
    {"M4A", R"~( -acodec "mpeg4aac" -ab "128" -ar "54000" -ac "2 (stereo)" -vn )~", "m4a", "M4A",
     "mov", "", 0, 0, "aac", 48000, 2},
    {"MP3", R"~( -id3v1 -id3v2 -acodec "mp3" -ab "192" -ar "48000" -ac "2 (stereo)")~", "mp3", "",
     "mp3", "", 0, 0, "mp3", 48000, 2},
    {"WAV", R"~( -acodec "pcm_s16le"  -ab "128" -ar "44100" -ac "2 (stereo)" -vn -s 400x300)~",
     "wav", "", "wav", "", 0, 0, "pcm_s16le", 44100, 2},
};

// gtest calls this to print a parameter in failure messages, so a failing case shows only its
// profile name instead of a byte dump of the struct.
void PrintTo(const ProfileCase& c, std::ostream* os) {
    *os << c.name;
}

// Empty fixture that only binds the parameter type, so TEST_P can reach the current ProfileCase
// through GetParam().
class ProfileTest : public ::testing::TestWithParam<ProfileCase> {};

// Reads a numeric probe field. It returns -1 when the key is absent, so a missing field never
// matches an expected count. A present but non-numeric value reads as 0 through atoi.
int Number(const ProbeSection& section, const char* key) {
    const auto it = section.find(key);
    return it == section.end() ? -1 : std::atoi(it->second.c_str());
}

// Reads a probe field as text, giving an empty string when the key is absent so comparisons fail
// instead of throwing.
std::string Value(const ProbeSection& section, const char* key) {
    const auto it = section.find(key);
    return it == section.end() ? std::string() : it->second;
}

TEST_P(ProfileTest, StandardCommandLineGivesAPlayableFile) {
    const ProfileCase& c = GetParam();
    const Fixtures& f = SharedFixtures();
    // The file is named after the profile, e.g. "ThreeG2.3g2", so every case writes its own file
    // in the shared output folder.
    const auto output = f.outFolder / (std::string(c.name) + "." + c.extension);
    const RunResult run = RunProgram(JobArguments(f.avi.string(), c.pieces, output.string()));
    ASSERT_TRUE(run.started);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // rfind at position 0 returning 0 means the report begins with the input header line.
    EXPECT_EQ(run.output.rfind("Input #0, ", 0), 0u) << run.output;
    EXPECT_FALSE(HasFailureWord(run.output)) << run.output;

    const ProbeInfo info = Probe(output);
    ASSERT_TRUE(info.ok);
    EXPECT_NE(Value(info.format, "format_name").find(c.formatName), std::string::npos);
    // An empty brand, as for MP3 and WAV, skips the brand check.
    if (*c.brand != '\0') {
        // Only a prefix of the brand's length is compared. "3gp" therefore accepts any major brand
        // that starts with it, and "M4A" accepts a padded four-character brand.
        EXPECT_EQ(Value(info.format, "TAG:major_brand").substr(0, std::string(c.brand).size()),
                  c.brand);
    }
    const ProbeSection* video = info.Stream("video");
    // Sound-only profiles must leave no picture stream. This holds even for WAV, whose pieces
    // still carry "-s 400x300".
    if (*c.videoCodec == '\0') {
        EXPECT_EQ(video, nullptr);
    } else {
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(Value(*video, "codec_name"), c.videoCodec);
        EXPECT_EQ(Number(*video, "width"), c.width);
        EXPECT_EQ(Number(*video, "height"), c.height);
        // No piece names a frame rate, so each video profile is expected to keep 25 frames a
        // second.
        EXPECT_EQ(Value(*video, "r_frame_rate"), "25/1");
        EXPECT_EQ(Value(*video, "has_b_frames"), "0");
        EXPECT_EQ(Value(*video, "profile"), "Simple Profile");
    }
    const ProbeSection* audio = info.Stream("audio");
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(Value(*audio, "codec_name"), c.audioCodec);
    // For M4A the pieces ask for 54000 Hz but the case expects 48000. The converter must fall back
    // to a rate it supports.
    EXPECT_EQ(Number(*audio, "sample_rate"), c.sampleRate);
    EXPECT_EQ(Number(*audio, "channels"), c.channels);

    // Within a frame of the source (plus one audio frame of slack for the sound's end).
    const double sourceSeconds = Probe(f.avi).Duration();
    EXPECT_NEAR(info.Duration(), sourceSeconds, 0.04 + 0.03) << c.name;
}

// The lambda uses each profile name as the test name, so names must be unique and contain only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Profiles, ProfileTest, ::testing::ValuesIn(kProfiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Same pieces as the M4A profile. The report must name the rate that was asked for and the one
// used, yet contain no failure word, since the substitution is not an error.
TEST(ProfileDetails, M4aSaysWhichRateItUsedWithoutFailureWords) {
    const Fixtures& f = SharedFixtures();
    const auto output = f.outFolder / "rate-note.m4a";
    const RunResult run = RunProgram(JobArguments(
        f.avi.string(), R"~( -acodec "mpeg4aac" -ab "128" -ar "54000" -ac "2 (stereo)" -vn )~",
        output.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("54000 Hz"), std::string::npos);
    EXPECT_NE(run.output.find("48000 Hz used"), std::string::npos);
    EXPECT_FALSE(HasFailureWord(run.output));
}

// The source here is the song fixture, so the expected title and artist are the tags that fixture
// carries.
TEST(ProfileDetails, Mp3CarriesBothTagVersions) {
    const Fixtures& f = SharedFixtures();
    const auto output = f.outFolder / "tags.mp3";
    const RunResult run = RunProgram(JobArguments(
        f.song.string(), R"~( -id3v1 -id3v2 -acodec "mp3" -ab "192" -ar "48000" -ac "2 (stereo)")~",
        output.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::FILE* file = std::fopen(output.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // Three bytes are enough for the ID3v2 header marker at the start of the file.
    char head[3] = {};
    // 33 bytes cover the "TAG" marker and the 30-byte title field of an ID3v1 block.
    char tail[33] = {};
    ASSERT_EQ(std::fread(head, 1, 3, file), 3u);
    // An ID3v1 block occupies the last 128 bytes of the file.
    std::fseek(file, -128, SEEK_END);
    ASSERT_EQ(std::fread(tail, 1, 33, file), 33u);
    std::fclose(file);
    EXPECT_EQ(std::string(head, 3), "ID3");
    EXPECT_EQ(std::string(tail, 3), "TAG");
    // The title field is space- or zero-padded, so only its first 8 bytes are compared.
    EXPECT_EQ(std::string(tail + 3, 8), "Song One");
    const ProbeInfo info = Probe(output);
    EXPECT_EQ(Value(info.format, "TAG:title"), "Song One");
    EXPECT_EQ(Value(info.format, "TAG:artist"), "The Band");
}

TEST(ProfileDetails, AmrNarrowBandDecodesCleanlyIn3gpAnd3g2) {
    const Fixtures& f = SharedFixtures();
    for (const char* name : {"ThreeGP.3gp", "ThreeG2.3g2"}) {
        const auto output = f.outFolder / (std::string("amr-") + name);
        // As in the ThreeG2 profile, a .3g2 file is written with the 3gp muxer forced by " -f
        // 3gp".
        const std::string forced = std::string(name).ends_with("3g2") ? " -f 3gp" : "";
        // Unlike the profile table, this run uses H.263 at 176x144 from the Matroska source and
        // asks for stereo AMR, which only has one channel.
        const RunResult run = RunProgram(JobArguments(
            f.mkv.string(),
            R"~( -vcodec "h263"  -b "128"  -bt "60"  -acodec "amr_nb" -ab "48" -ar "8000 " -ac "2 (stereo)" -s 176x144)~" +
                forced,
            output.string()));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Stereo asked, mono given, and said so without a failure word.
        EXPECT_NE(run.output.find("1 used"), std::string::npos) << run.output;
        EXPECT_FALSE(HasFailureWord(run.output));
        const ProbeInfo info = Probe(output);
        ASSERT_NE(info.Stream("audio"), nullptr);
        // "samr" and "s263" are the sample entry tags for AMR narrowband and H.263 in 3GP files.
        EXPECT_EQ(Value(*info.Stream("audio"), "codec_tag_string"), "samr");
        EXPECT_EQ(Value(*info.Stream("video"), "codec_tag_string"), "s263");
        const RunResult decode =
            RunProgram({"ffmpeg", "-v", "error", "-i", output.string(), "-f", "null", "-"});
        EXPECT_EQ(decode.exitCode, 0);
        EXPECT_EQ(decode.output, "") << name;
    }
}

// One player codec choice: name labels the file, codec goes into -vcodec, and codecName and
// profile are what ffprobe must report.
struct CodecCase {
    const char* name;
    const char* codec;
    const char* codecName;
    const char* profile;
};

// Both cases reuse the iPod pieces with only the video codec swapped. Each must give a profile
// without B-frames.
TEST(ProfileDetails, PlayerCodecChoicesSuitOldPlayers) {
    const Fixtures& f = SharedFixtures();
    const CodecCase cases[] = {{"xvid", "xvid", "mpeg4", "Simple Profile"},
                               {"h264", "h264", "h264", "Constrained Baseline"}};
    for (const CodecCase& c : cases) {
        const auto output = f.outFolder / (std::string("player-") + c.name + ".mp4");
        // The codec is spliced into the quoted -vcodec value, e.g. ` -vcodec "h264"  -b "512"
        // ...`, leaving the rest of the piece string unchanged.
        const RunResult run = RunProgram(JobArguments(
            f.mkv.string(),
            std::string(" -vcodec \"") + c.codec +
                R"~("  -b "512"  -acodec "mpeg4aac" -ab "64" -ar "44100" -ac "2 (stereo)" -s 320x240)~",
            output.string()));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const ProbeInfo info = Probe(output);
        const ProbeSection* video = info.Stream("video");
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(Value(*video, "codec_name"), c.codecName);
        EXPECT_EQ(Value(*video, "profile"), c.profile);
        EXPECT_EQ(Value(*video, "has_b_frames"), "0");
        // The source's own 29.97 frames a second are kept when no rate is asked.
        EXPECT_EQ(Value(*video, "r_frame_rate"), "30000/1001");
        // 0.034 is about one frame at 29.97 frames a second, plus the same audio slack as the
        // profile test.
        EXPECT_NEAR(info.Duration(), Probe(f.mkv).Duration(), 0.034 + 0.03);
    }
}

} // namespace
