// SPDX-License-Identifier: GPL-3.0-or-later
// Sources made the way phones, music libraries and camcorders make them, converted through the
// profiles' own command lines and checked against what the ffmpeg CLI makes of them: pictures
// stored on their side come out upright, songs keep their cover and tags, and video filmed as
// fields comes out deinterlaced while progressive video is left as it is.

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "fixtures.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kIPod =
    R"~( -vcodec "mpeg4"  -b "512"  -acodec "mpeg4aac" -ab "64" -ar "44100" -ac "2 (stereo)" -s 320x240)~";

constexpr const char* kIPodExtra =
    R"~( -vcodec "mpeg4"  -b "1200"  -acodec "mpeg4aac" -ab "80" -ar "44100" -ac "2 (stereo)" -s 640x480)~";
constexpr const char* kMp3 =
    R"~( -id3v1 -id3v2 -acodec "mp3" -ab "192" -ar "48000" -ac "2 (stereo)")~";
constexpr const char* kM4a = R"~( -acodec "mpeg4aac" -ab "128" -ar "54000" -ac "2 (stereo)" -vn )~";
constexpr const char* kWav =
    R"~( -acodec "pcm_s16le"  -ab "128" -ar "44100" -ac "2 (stereo)" -vn -s 400x300)~";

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
    // The stored pictures, and each one merely scaled to the profile's size: what a converter
    // that ignores the matrix makes. The screen recording's RGB pixels cannot be turned plane by
    // plane, and upside down it already has the profile's size, so no scaler follows the turn.
    struct Stored {
        fs::path file;
        fs::path unturned;
    };
    auto store = [&](const std::string& name, const char* size, std::vector<std::string> coding) {
        Stored stored{File(name), File("unturned-" + name + ".mp4")};
        std::vector<std::string> make = {
            "-f", "lavfi", "-i", std::string("testsrc=rate=25:size=") + size, "-t", "1"};
        make.insert(make.end(), coding.begin(), coding.end());
        make.push_back(stored.file.string());
        MakeMedia(make);
        MakeMedia({"-i", stored.file.string(), "-s", "320x240", "-c:v", "libx264", "-preset",
                   "ultrafast", "-crf", "8", stored.unturned.string()});
        return stored;
    };
    const Stored phone = store("phone.mp4", "320x180",
                               {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
    const Stored screen = store("screen.mov", "320x240", {"-c:v", "qtrle", "-pix_fmt", "rgb24"});

    struct Case {
        const char* name;
        const Stored* stored;
        std::array<int32_t, 9> matrix;
        const char* probed; // codec and size in the probe's stream line
    };
    constexpr int32_t k1 = 0x10000;
    constexpr int32_t kW = 0x40000000;
    const Case cases[] = {
        {"upright", &phone, {0, k1, 0, -k1, 0, 0, 0, 0, kW}, "h264, 180x320,"},
        {"upside-down", &phone, {-k1, 0, 0, 0, -k1, 0, 0, 0, kW}, "h264, 320x180,"},
        {"upright-other-way", &phone, {0, -k1, 0, k1, 0, 0, 0, 0, kW}, "h264, 180x320,"},
        {"mirrored", &phone, {-k1, 0, 0, 0, k1, 0, 0, 0, kW}, "h264, 320x180,"},
        {"mirrored-on-side", &phone, {0, k1, 0, k1, 0, 0, 0, 0, kW}, "h264, 180x320,"},
        {"screen-upside-down", &screen, {-k1, 0, 0, 0, -k1, 0, 0, 0, kW}, "qtrle, 320x240,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = File(c.name + c.stored->file.extension().string());
        fs::copy_file(c.stored->file, source, fs::copy_options::overwrite_existing);
        SetDisplayMatrix(source, c.matrix);
        ASSERT_TRUE(HasDisplayMatrix(source));

        const RunResult probe = RunProgram({EncoderPath(), "-@", "-i", source.string()});
        EXPECT_NE(probe.output.find(std::string("Video: ") + c.probed), std::string::npos)
            << probe.output;

        const fs::path ours = File(std::string(c.name) + "-ours.mp4");
        const RunResult run = Convert(source, kIPod, ours);
        ASSERT_EQ(run.exitCode, 0) << "signal " << run.signal << "\n" << run.output;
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
        EXPECT_LT(Ssim(ours, c.stored->unturned), turned - 0.1);
        std::printf("%s: SSIM %.3f against the CLI's turned picture\n", c.name, turned);
    }
}

// What a player finds in a song: its pictures (codec names of the attached pictures), whether
// any other picture is there, and the container's tags.
struct SongView {
    std::vector<std::string> covers;
    bool video = false;
    std::map<std::string, std::string> tags;
};

SongView ViewSong(const fs::path& file) {
    SongView view;
    const RunResult run = RunProgram({"ffprobe", "-v", "error", "-show_entries",
                                      "stream=codec_type,codec_name:stream_disposition=attached_"
                                      "pic:format_tags",
                                      "-of", "compact=nokey=0", file.string()},
                                     60);
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::map<std::string, std::string> fields;
        std::istringstream parts(line);
        std::string part;
        while (std::getline(parts, part, '|')) {
            const size_t eq = part.find('=');
            if (eq != std::string::npos) {
                fields[part.substr(0, eq)] = part.substr(eq + 1);
            }
        }
        if (line.rfind("stream|", 0) == 0 && fields["codec_type"] == "video") {
            if (fields["disposition:attached_pic"] == "1") {
                view.covers.push_back(fields["codec_name"]);
            } else {
                view.video = true;
            }
        } else if (line.rfind("format|", 0) == 0) {
            for (const auto& [key, value] : fields) {
                if (key.rfind("tag:", 0) == 0) {
                    view.tags[key.substr(4)] = value;
                }
            }
        }
    }
    return view;
}

// A music library's songs, with a front cover and the usual tags, converted to MP3 and M4A keep
// one picture and every tag; WAV and the video profiles take no picture. The comment holds
// words the main program reads in the report, which a tag must never reach.
TEST_F(SourcesTest, SongsKeepTheirCoverAndTags) {
    const std::map<std::string, std::string> tags = {{"title", "A Song"},
                                                     {"artist", "The Band"},
                                                     {"album", "The Album"},
                                                     {"album_artist", "Various"},
                                                     {"track", "3/12"},
                                                     {"disc", "1/2"},
                                                     {"date", "2019"},
                                                     {"genre", "Jazz"},
                                                     {"comment", "Conversion failed time=12.00"}};
    std::vector<std::string> tagArguments;
    for (const auto& [key, value] : tags) {
        tagArguments.insert(tagArguments.end(), {"-metadata", key + "=" + value});
    }
    const fs::path jpeg = File("cover.jpg");
    const fs::path png = File("cover.png");
    MakeMedia({"-f", "lavfi", "-i", "testsrc=size=96x96", "-frames:v", "1", jpeg.string()});
    MakeMedia({"-f", "lavfi", "-i", "testsrc=size=96x96", "-frames:v", "1", png.string()});
    auto makeSong = [&](const std::string& name, const fs::path* cover,
                        std::vector<std::string> coding) {
        std::vector<std::string> args = {"-f", "lavfi", "-i", "sine=sample_rate=44100:duration=1"};
        if (cover != nullptr) {
            args.insert(args.end(), {"-i", cover->string(), "-map", "0", "-map", "1", "-c:v",
                                     "copy", "-disposition:v", "attached_pic"});
        }
        args.insert(args.end(), coding.begin(), coding.end());
        args.insert(args.end(), tagArguments.begin(), tagArguments.end());
        args.push_back(File(name).string());
        MakeMedia(args);
        return File(name);
    };
    const fs::path mp3 = makeSong("song.mp3", &jpeg, {"-c:a", "libmp3lame", "-id3v2_version", "3"});
    const fs::path flac = makeSong("song.flac", &png, {"-c:a", "flac"});
    const fs::path m4a = makeSong("song.m4a", &jpeg, {"-c:a", "aac", "-f", "ipod"});
    // Ogg keeps its tags with the sound's stream, not the container.
    const fs::path ogg = makeSong("song.ogg", nullptr, {"-c:a", "libvorbis"});

    struct Case {
        const char* name;
        const fs::path* source;
        const char* pieces;
        const char* extension;
        const char* cover; // the picture's codec, "" for none
        bool tagged;
    };
    const Case cases[] = {
        {"mp3-to-mp3", &mp3, kMp3, "mp3", "mjpeg", true},
        {"mp3-to-m4a", &mp3, kM4a, "m4a", "mjpeg", true},
        {"flac-to-m4a", &flac, kM4a, "m4a", "png", true},
        {"m4a-to-mp3", &m4a, kMp3, "mp3", "mjpeg", true},
        {"ogg-to-m4a", &ogg, kM4a, "m4a", "", true},
        {"mp3-to-wav", &mp3, kWav, "wav", "", false},
        {"mp3-to-video-profile", &mp3, kIPod, "mp4", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path output = File(std::string(c.name) + "." + c.extension);
        const RunResult run = Convert(*c.source, c.pieces, output);
        ASSERT_EQ(run.exitCode, 0) << "signal " << run.signal << "\n" << run.output;
        EXPECT_FALSE(HasFailureWord(run.output)) << run.output;
        EXPECT_EQ(run.output.find("time=12.00"), std::string::npos) << run.output;

        const SongView view = ViewSong(output);
        EXPECT_FALSE(view.video);
        const std::vector<std::string> covers =
            *c.cover == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.cover};
        EXPECT_EQ(view.covers, covers);
        if (c.tagged) {
            for (const auto& [key, value] : tags) {
                const auto found = view.tags.find(key);
                EXPECT_TRUE(found != view.tags.end() && found->second == value)
                    << key << " should be \"" << value << "\"";
            }
        }
    }
}

// A converted library is clean: an M4A song's container fields (brands, version, the tool that
// wrote it, a handler name) stay behind, while every tag people read comes along, whatever its
// case in the source.
TEST_F(SourcesTest, ConvertedSongsCarryOnlyTheTagsPeopleRead) {
    const std::map<std::string, std::string> read = {
        {"title", "A Song"},    {"artist", "The Band"},
        {"album", "The Album"}, {"album_artist", "Various"},
        {"track", "3/12"},      {"disc", "1/2"},
        {"date", "2019"},       {"genre", "Jazz"},
        {"comment", "Nice"},    {"composer", "Someone"}};
    std::vector<std::string> args = {"-f",   "lavfi", "-i", "sine=sample_rate=44100:duration=1",
                                     "-c:a", "aac",   "-f", "ipod"};
    for (const auto& [key, value] : read) {
        args.insert(args.end(), {"-metadata", key + "=" + value});
    }
    args.insert(args.end(),
                {"-metadata:s:a", "handler_name=SoundHandler", File("song.m4a").string()});
    MakeMedia(args);
    ASSERT_TRUE(ViewSong(File("song.m4a")).tags.count("compatible_brands"));

    // Vorbis comments as a tagger writes them, in capitals.
    MakeMedia({"-f", "lavfi", "-i", "sine=sample_rate=44100:duration=1", "-c:a", "libvorbis",
               "-metadata", "TITLE=Loud", "-metadata", "ENCODER=some tool",
               File("song.ogg").string()});

    struct Case {
        const char* name;
        const char* source;
        const char* pieces;
        const char* extension;
        std::map<std::string, std::string> tags;
    };
    const Case cases[] = {
        {"m4a-to-mp3", "song.m4a", kMp3, "mp3", read},
        {"m4a-to-m4a", "song.m4a", kM4a, "m4a", read},
        {"ogg-to-mp3", "song.ogg", kMp3, "mp3", {{"title", "Loud"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path output = File(std::string(c.name) + "." + c.extension);
        const RunResult run = Convert(File(c.source), c.pieces, output);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::map<std::string, std::string> tags = ViewSong(output).tags;
        // The MP4 family's muxer writes brands of its own: the new file's, not the source's.
        for (const char* own : {"major_brand", "minor_version", "compatible_brands"}) {
            if (std::string(c.extension) == "m4a") {
                EXPECT_TRUE(tags.count(own)) << own;
                tags.erase(own);
            }
        }
        // The muxer's own name for its work, not the source's tool.
        if (const auto encoder = tags.find("encoder"); encoder != tags.end()) {
            EXPECT_EQ(encoder->second.rfind("Lavf", 0), 0u) << encoder->second;
            tags.erase(encoder);
        }
        EXPECT_EQ(tags, c.tags);
    }
}

// Camcorder, DVD and broadcast video (fields of a picture moving sideways, top or bottom field
// first) converted to a 640x480 profile comes out closer to what FFmpeg's bwdif makes of it than
// to the combed picture merely scaled; a progressive source stays closer to the plain scaling
// than to a deinterlaced one, which would soften it.
TEST_F(SourcesTest, InterlacedVideoIsDeinterlacedAndProgressiveLeftSharp) {
    struct Case {
        const char* name;
        const char* filters; // what makes the source from a 50 fps moving picture
        std::vector<std::string> coding;
        bool interlaced;
    };
    const Case cases[] = {
        {"top-first",
         "scroll=horizontal=0.01,tinterlace=mode=interleave_top",
         {"-flags", "+ilme+ildct", "-top", "1"},
         true},
        {"bottom-first",
         "scroll=horizontal=0.01,tinterlace=mode=interleave_bottom",
         {"-flags", "+ilme+ildct", "-top", "0"},
         true},
        {"progressive", "scroll=horizontal=0.01,fps=25", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = File(std::string(c.name) + ".mpg");
        std::vector<std::string> make = {
            "-f",   "lavfi",      "-i",   "testsrc=size=720x576:rate=50",
            "-t",   "1",          "-vf",  c.filters,
            "-c:v", "mpeg2video", "-q:v", "2"};
        make.insert(make.end(), c.coding.begin(), c.coding.end());
        make.push_back(source.string());
        MakeMedia(make);

        const fs::path ours = File(std::string(c.name) + "-ours.mp4");
        const RunResult run = Convert(source, kIPodExtra, ours);
        ASSERT_EQ(run.exitCode, 0) << "signal " << run.signal << "\n" << run.output;

        // The CLI's references: every frame through bwdif, and the source merely scaled.
        const fs::path deinterlaced = File(std::string(c.name) + "-bwdif.mp4");
        const fs::path scaled = File(std::string(c.name) + "-scaled.mp4");
        MakeMedia({"-i", source.string(), "-vf",
                   "bwdif=mode=send_frame:parity=auto:deint=all,scale=640:480", "-c:v", "libx264",
                   "-preset", "ultrafast", "-crf", "8", deinterlaced.string()});
        MakeMedia({"-i", source.string(), "-vf", "scale=640:480", "-c:v", "libx264", "-preset",
                   "ultrafast", "-crf", "8", scaled.string()});
        const double toDeinterlaced = Ssim(ours, deinterlaced);
        const double toScaled = Ssim(ours, scaled);
        std::printf("%s: SSIM %.3f against bwdif, %.3f against plain scaling\n", c.name,
                    toDeinterlaced, toScaled);
        ASSERT_GT(toScaled, 0);
        if (c.interlaced) {
            EXPECT_GT(toDeinterlaced, toScaled);
        } else {
            EXPECT_GT(toScaled, toDeinterlaced);
        }
    }
}

} // namespace
