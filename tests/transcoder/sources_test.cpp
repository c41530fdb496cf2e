// SPDX-License-Identifier: GPL-3.0-or-later
// Sources made the way phones, music libraries and camcorders make them, converted through the
// profiles' own command lines and checked against what the ffmpeg CLI makes of them: pictures
// stored on their side come out upright.

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "fixtures.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kIPod =
    R"~( -vcodec "mpeg4"  -b "512"  -acodec "mpeg4aac" -ab "64" -ar "44100" -ac "2 (stereo)" -s 320x240)~";

class SourcesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_folder = new TempFolder("rc-sources"); }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }
    static fs::path File(const std::string& name) { return *s_folder / name; }

    // Converts `source` with a profile's pieces; the encoder's report comes back.
    static RunResult Convert(const fs::path& source, const char* pieces, const fs::path& output) {
        return RunProgram(JobArguments(source.string(), pieces, output.string()));
    }

    static TempFolder* s_folder;
};

TempFolder* SourcesTest::s_folder = nullptr;

// A phone's display matrix put into the track header of a plain MP4 in place of the identity
// matrix the muxer wrote there: nine big-endian values, 16.16 fixed point but the last column.
void SetDisplayMatrix(const fs::path& file, const std::array<int32_t, 9>& matrix) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    auto bigEndian = [](const std::array<int32_t, 9>& values) {
        std::string out;
        for (const int32_t value : values) {
            const auto v = static_cast<uint32_t>(value);
            for (int shift = 24; shift >= 0; shift -= 8) {
                out.push_back(static_cast<char>((v >> shift) & 0xff));
            }
        }
        return out;
    };
    const std::string identity = bigEndian({0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000});
    const size_t at = bytes.find(identity, bytes.find("tkhd"));
    ASSERT_NE(at, std::string::npos) << file;
    bytes.replace(at, identity.size(), bigEndian(matrix));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

bool HasDisplayMatrix(const fs::path& file) {
    const RunResult run = RunProgram(
        {"ffprobe", "-v", "error", "-show_entries", "stream_side_data_list", file.string()}, 60);
    return run.output.find("Display Matrix") != std::string::npos;
}

// Every turn a phone or an editor writes, and the mirrors: the probe lists the size the picture
// is seen at, and the converted picture matches the CLI's own turned one at the profile's size.
TEST_F(SourcesTest, TurnedPicturesComeOutUpright) {
    const fs::path plain = File("plain.mp4");
    MakeMedia({"-f", "lavfi", "-i", "testsrc=size=320x180:rate=25", "-t", "1", "-c:v", "libx264",
               "-preset", "ultrafast", "-pix_fmt", "yuv420p", plain.string()});
    // The picture as stored, scaled to the profile's size: what a converter that ignores the
    // matrix makes.
    const fs::path unturned = File("unturned.mp4");
    MakeMedia({"-i", plain.string(), "-s", "320x240", "-c:v", "libx264", "-preset", "ultrafast",
               "-crf", "8", unturned.string()});

    struct Case {
        const char* name;
        std::array<int32_t, 9> matrix;
        const char* probedSize;
    };
    constexpr int32_t k1 = 0x10000;
    constexpr int32_t kW = 0x40000000;
    const Case cases[] = {
        {"upright", {0, k1, 0, -k1, 0, 0, 0, 0, kW}, "180x320"},
        {"upside-down", {-k1, 0, 0, 0, -k1, 0, 0, 0, kW}, "320x180"},
        {"upright-other-way", {0, -k1, 0, k1, 0, 0, 0, 0, kW}, "180x320"},
        {"mirrored", {-k1, 0, 0, 0, k1, 0, 0, 0, kW}, "320x180"},
        {"mirrored-on-side", {0, k1, 0, k1, 0, 0, 0, 0, kW}, "180x320"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = File(std::string(c.name) + ".mp4");
        fs::copy_file(plain, source, fs::copy_options::overwrite_existing);
        SetDisplayMatrix(source, c.matrix);
        ASSERT_TRUE(HasDisplayMatrix(source));

        const RunResult probe = RunProgram({EncoderPath(), "-@", "-i", source.string()});
        EXPECT_NE(probe.output.find(std::string("Video: h264, ") + c.probedSize + ","),
                  std::string::npos)
            << probe.output;

        const fs::path ours = File(std::string(c.name) + "-ours.mp4");
        const RunResult run = Convert(source, kIPod, ours);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const ProbeInfo info = Probe(ours);
        ASSERT_NE(info.Stream("video"), nullptr);
        EXPECT_EQ(info.Stream("video")->at("width"), "320");
        EXPECT_EQ(info.Stream("video")->at("height"), "240");
        EXPECT_FALSE(HasDisplayMatrix(ours)) << "the picture would be turned twice";

        const fs::path cli = File(std::string(c.name) + "-cli.mp4");
        MakeMedia({"-i", source.string(), "-s", "320x240", "-c:v", "libx264", "-preset",
                   "ultrafast", "-crf", "8", cli.string()});
        const double turned = Ssim(ours, cli);
        EXPECT_GE(turned, 0.90);
        EXPECT_LT(Ssim(ours, unturned), turned - 0.1);
        std::printf("%s: SSIM %.3f against the CLI's turned picture\n", c.name, turned);
    }
}

} // namespace
