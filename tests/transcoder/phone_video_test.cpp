// SPDX-License-Identifier: GPL-3.0-or-later
// Video as phones film it: HDR (HLG as iPhones film it, PQ with mastering display and light
// level as Android phones do, Dolby Vision configurations on either) brought to SDR pictures
// that look like the SDR picture they were made from, and high frame rates brought to what
// the profiles' players play. Sources are made at test time by the ffmpeg CLI from an SDR
// test picture with zscale, which puts SDR white at 100 nits as the encoder reads it.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "fixtures.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// An SDR BT.709 picture (limited range) into BT.2020 with the given transfer, SDR white at
// 100 nits. Exact transfer functions: zimg's approximate HLG (zscale's default) is off by a
// few percent.
std::string ToHdr(const std::string& transfer) {
    return "zscale=tin=bt709:min=bt709:pin=bt709:rin=tv:t=linear:p=bt709:npl=100,"
           "format=gbrpf32le,zscale=p=bt2020,zscale=t=" +
           transfer + ":m=bt2020nc:r=tv:npl=100:agamma=0,format=yuv420p10le";
}

// x265 Main 10, tagged as phones tag their clips.
std::vector<std::string> HevcMain10(const std::string& transfer, bool hdr10) {
    std::string params =
        "log-level=error:crf=8:colorprim=bt2020:colormatrix=bt2020nc:transfer=" + transfer;
    if (hdr10) {
        params += ":hdr10=1:master-display=G(13250,34500)B(7500,3000)R(34000,16000)"
                  "WP(15635,16450)L(10000000,1):max-cll=1000,400";
    }
    return {"-c:v",       "libx265", "-preset",     "ultrafast",        "-x265-params",
            params,       "-tag:v",  "hvc1",        "-color_primaries", "bt2020",
            "-color_trc", transfer,  "-colorspace", "bt2020nc"};
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

struct PhoneSources {
    TempFolder folder{"rc-phone-video"};
    fs::path original; // SDR colour bars, losslessly coded
    fs::path hlg;
    fs::path pq;
    fs::path sdr10; // the same picture as 10-bit SDR HEVC
    fs::path ramp;  // PQ grey steps up to 1,000 nits
};

const PhoneSources& Sources() {
    static const PhoneSources* sources = [] {
        auto* s = new PhoneSources;
        s->original = s->folder / "bars.mkv";
        s->hlg = s->folder / "hlg.mp4";
        s->pq = s->folder / "pq.mp4";
        s->sdr10 = s->folder / "sdr10.mp4";
        s->ramp = s->folder / "ramp.mp4";
        MakeMedia({"-f", "lavfi", "-i",
                   "smptehdbars=size=" + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                       ":rate=30",
                   "-frames:v", "6", "-pix_fmt", "yuv420p", "-c:v", "libx264", "-qp", "0",
                   s->original.string()});
        std::vector<std::string> hlg = {"-i", s->original.string(), "-vf", ToHdr("arib-std-b67")};
        Append(hlg, HevcMain10("arib-std-b67", false));
        hlg.push_back(s->hlg.string());
        MakeMedia(hlg);
        std::vector<std::string> pq = {"-i", s->original.string(), "-vf", ToHdr("smpte2084")};
        Append(pq, HevcMain10("smpte2084", true));
        pq.push_back(s->pq.string());
        MakeMedia(pq);
        MakeMedia({"-i", s->original.string(), "-pix_fmt", "yuv420p10le", "-c:v", "libx265",
                   "-preset", "ultrafast", "-x265-params",
                   "log-level=error:crf=8:colorprim=bt709:colormatrix=bt709:transfer=bt709",
                   "-tag:v", "hvc1", s->sdr10.string()});
        // Eight steps, even in PQ code, from black to 1,000 nits (PQ 0.7518).
        std::vector<std::string> ramp = {
            "-f",
            "lavfi",
            "-i",
            "color=black:size=" + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                ":rate=30",
            "-frames:v",
            "3",
            "-vf",
            "format=yuv420p10le,geq=lum='64+876*0.7518*floor(X*8/W)/7':cb=512:cr=512"};
        Append(ramp, HevcMain10("smpte2084", true));
        ramp.push_back(s->ramp.string());
        MakeMedia(ramp);
        return s;
    }();
    return *sources;
}

struct Profile {
    const char* name;
    const char* pieces;
    const char* extension;
};

const Profile kProfiles[] = {
    {"MPEG-4", R"~( -vcodec "mpeg4"  -b "1200"  -acodec "mpeg4aac" -s 320x240)~", "mp4"},
    {"H.264", R"~( -vcodec "h264"  -b "1200"  -acodec "mpeg4aac" -s 320x240)~", "mp4"},
    {"3GP", R"~( -vcodec "mpeg4"  -b "384"  -bt "60"  -acodec "amr_nb" -s 176x144)~", "3gp"},
    {"QuickTime", R"~( -vcodec "mpeg4_qt" -b "1200"  -acodec "mpeg4aac_qt" -s 320x240 -f qt)~",
     "mov"},
};

RunResult Convert(const fs::path& source, const std::string& pieces, const fs::path& output) {
    return RunProgram(JobArguments(source.string(), pieces, output.string()));
}

// PSNR (average over the frames) of `file` against `reference`, the reference scaled to its
// size first. -1 when ffmpeg cannot measure it.
double Psnr(const fs::path& file, const fs::path& reference) {
    const RunResult run = RunProgram(
        {"ffmpeg", "-hide_banner", "-nostats", "-i", file.string(), "-i", reference.string(),
         "-lavfi", "[1:v][0:v]scale2ref=flags=bicubic[ref][out];[out][ref]psnr=shortest=1", "-f",
         "null", "-"},
        60);
    const size_t at = run.output.rfind("average:");
    return run.exitCode == 0 && at != std::string::npos
               ? std::strtod(run.output.c_str() + at + 8, nullptr)
               : -1.0;
}

// The mean saturation of a file's first picture, in 8-bit chroma units.
double Saturation(const fs::path& file) {
    const RunResult run =
        RunProgram({"ffmpeg", "-hide_banner", "-nostats", "-i", file.string(), "-frames:v", "1",
                    "-vf", "format=yuv420p,signalstats,metadata=print:key=lavfi.signalstats.SATAVG",
                    "-f", "null", "-"},
                   60);
    const size_t at = run.output.find("SATAVG=");
    return at == std::string::npos ? -1.0 : std::strtod(run.output.c_str() + at + 7, nullptr);
}

// What ffprobe says of a file's picture: its colour tags, and any HDR metadata of the stream
// or its first frames.
std::string PictureDescription(const fs::path& file) {
    return RunProgram({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_streams",
                       "-show_frames", "-read_intervals", "%+#2", file.string()},
                      60)
        .output;
}

// 3GP files have no place for colour tags (FFmpeg writes them only into MP4 and QuickTime
// files, and its MPEG-4 Part 2 encoder into none of its own), so there only the HDR tags must
// be gone.
void ExpectSdrTagsOnly(const fs::path& file, bool tagged = true) {
    const std::string description = PictureDescription(file);
    for (const char* tag : {"color_primaries=bt709", "color_transfer=bt709", "color_space=bt709"}) {
        EXPECT_TRUE(!tagged || description.find(tag) != std::string::npos) << tag << " missing:\n"
                                                                           << description;
    }
    for (const char* hdr : {"Mastering display", "Content light level", "DOVI", "smpte2084",
                            "arib-std-b67", "bt2020"}) {
        EXPECT_EQ(description.find(hdr), std::string::npos) << hdr << " left in:\n" << description;
    }
}

// The source's 10-bit values shown as they are, as if they were SDR: what the encoder made of
// HDR before it knew it.
double PassThroughPsnr(const fs::path& hdr, const TempFolder& folder) {
    const fs::path passed = folder / ("passed-" + hdr.stem().string() + ".mkv");
    MakeMedia({"-i", hdr.string(), "-vf", "format=yuv420p", "-c:v", "libx264", "-qp", "0",
               passed.string()});
    return Psnr(passed, Sources().original);
}

TEST(PhoneVideo, HdrLooksLikeTheSdrPictureItWasMadeFromOnEveryKindOfProfile) {
    const PhoneSources& sources = Sources();
    const double originalSaturation = Saturation(sources.original);
    ASSERT_GT(originalSaturation, 20.0);
    TempFolder out("rc-phone-out");
    for (const fs::path& hdr : {sources.hlg, sources.pq}) {
        const double passThrough = PassThroughPsnr(hdr, out);
        ASSERT_GT(passThrough, 0.0);
        for (const Profile& profile : kProfiles) {
            SCOPED_TRACE(hdr.stem().string() + " to " + profile.name);
            const fs::path output =
                out / (hdr.stem().string() + "-" + profile.name + "." + profile.extension);
            const RunResult run = Convert(hdr, profile.pieces, output);
            ASSERT_EQ(run.exitCode, 0) << run.output;
            EXPECT_FALSE(HasFailureWord(run.output)) << run.output;
            const double psnr = Psnr(output, sources.original);
            EXPECT_GE(psnr, 20.0);
            EXPECT_GE(psnr, passThrough + 5.0)
                << "passing the values through gives " << passThrough;
            EXPECT_NEAR(Saturation(output), originalSaturation, originalSaturation * 0.15);
            ExpectSdrTagsOnly(output, std::string(profile.extension) != "3gp");
        }
    }
}

// Read as it comes out: an upright phone clip is HDR and turned by its display matrix.
TEST(PhoneVideo, AnUprightHlgClipComesOutUprightAndInItsColours) {
    const PhoneSources& sources = Sources();
    TempFolder out("rc-phone-out");
    // Filmed upright: stored as the sensor saw it, with a display matrix that turns it a
    // quarter anticlockwise (ffmpeg 5.1 writes the matrix only when it copies the stream).
    const fs::path stored = out / "stored.mp4";
    std::vector<std::string> make = {"-i", sources.original.string(), "-vf", ToHdr("arib-std-b67")};
    Append(make, HevcMain10("arib-std-b67", false));
    make.push_back(stored.string());
    MakeMedia(make);
    const fs::path rotated = out / "upright.mp4";
    MakeMedia(
        {"-i", stored.string(), "-c", "copy", "-metadata:s:v:0", "rotate=90", rotated.string()});
    const fs::path output = out / "upright-out.mp4";
    // The picture's shown shape, 240 x 320, as the main program asks for it.
    const RunResult run =
        Convert(rotated, R"~( -vcodec "mpeg4"  -b "1200"  -acodec "mpeg4aac" -s 240x320)~", output);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const fs::path upright = out / "upright-reference.mkv";
    MakeMedia({"-i", sources.original.string(), "-vf", "transpose=cclock", "-c:v", "libx264", "-qp",
               "0", upright.string()});
    EXPECT_GE(Psnr(output, upright), 20.0);
    ExpectSdrTagsOnly(output);
}

// Each step's mean brightness in the converted picture, left to right.
std::vector<double> StepLevels(const fs::path& file, int steps, const TempFolder& folder) {
    const fs::path raw = folder / "steps.gray";
    // The coded luma as it is (a conversion to grey would stretch it to full range).
    const RunResult run =
        RunProgram({"ffmpeg", "-v", "error", "-y", "-i", file.string(), "-frames:v", "1", "-f",
                    "rawvideo", "-pix_fmt", "yuv420p", raw.string()},
                   60);
    std::ifstream in(raw, std::ios::binary);
    const std::vector<unsigned char> pixels((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
    std::vector<double> levels;
    if (run.exitCode != 0 || pixels.size() < static_cast<size_t>(kWidth * kHeight)) {
        return levels;
    }
    const int stepWidth = kWidth / steps;
    for (int step = 0; step < steps; ++step) {
        double sum = 0;
        int count = 0;
        for (int y = kHeight / 4; y < kHeight * 3 / 4; ++y) {
            for (int x = step * stepWidth + stepWidth / 4;
                 x < (step + 1) * stepWidth - stepWidth / 4; ++x) {
                sum += pixels[static_cast<size_t>(y * kWidth + x)];
                ++count;
            }
        }
        levels.push_back(sum / count);
    }
    return levels;
}

TEST(PhoneVideo, HighlightsUpTo1000NitsAreRolledOffNotClipped) {
    TempFolder out("rc-phone-out");
    const fs::path output = out / "ramp.mp4";
    const RunResult run = Convert(Sources().ramp, kProfiles[0].pieces, output);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<double> levels = StepLevels(output, 8, out);
    ASSERT_EQ(levels.size(), 8u);
    for (size_t i = 1; i < levels.size(); ++i) {
        EXPECT_GT(levels[i], levels[i - 1] + 0.5) << "step " << i;
    }
    // Black stays black, and the source's peak is SDR white.
    EXPECT_NEAR(levels.front(), 16.0, 2.0);
    EXPECT_NEAR(levels.back(), 235.0, 3.0);
}

// SDR stays as it always was: a 10-bit SDR clip converts right, untagged, without the step.
TEST(PhoneVideo, TenBitSdrIsNotTakenForHdr) {
    TempFolder out("rc-phone-out");
    const fs::path output = out / "sdr10.mp4";
    const RunResult run = Convert(Sources().sdr10, kProfiles[0].pieces, output);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_GE(Psnr(output, Sources().original), 28.0);
    const std::string description = PictureDescription(output);
    EXPECT_EQ(description.find("color_transfer=bt709"), std::string::npos) << description;
}

// Writes a Dolby Vision configuration record into the first sample entry of an MP4 whose
// index comes after its media (as ffmpeg writes it without faststart, so no chunk offset
// moves): a "dvvC" box, the one players read for profiles 8 and up, "dvcC" below.
void AddDolbyVisionRecord(const fs::path& file, int profile, int compatibility) {
    std::vector<unsigned char> bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    auto be32 = [&](size_t at) {
        return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
               (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
    };
    auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
        }
    };
    // Finds the box `type` among the boxes in [begin, end).
    auto find = [&](size_t begin, size_t end, const char* type) -> size_t {
        for (size_t at = begin; at + 8 <= end;) {
            const uint32_t size = be32(at);
            if (std::memcmp(&bytes[at + 4], type, 4) == 0) {
                return at;
            }
            if (size < 8) {
                break;
            }
            at += size;
        }
        return std::string::npos;
    };
    std::vector<size_t> path;
    size_t box = find(0, bytes.size(), "moov");
    for (const char* type : {"trak", "mdia", "minf", "stbl", "stsd"}) {
        ASSERT_NE(box, std::string::npos) << type;
        path.push_back(box);
        box = find(box + 8, box + be32(box), type);
    }
    ASSERT_NE(box, std::string::npos);
    path.push_back(box);
    const size_t entry = box + 16; // after the full box header and the entry count
    path.push_back(entry);
    std::vector<unsigned char> record(32, 0);
    record[3] = 32;
    std::memcpy(&record[4], profile >= 8 ? "dvvC" : "dvcC", 4);
    record[8] = 1; // version 1.0
    // profile (7 bits), level (6 bits) 6, rpu, enhancement layer, base layer present
    const bool baseLayer = compatibility != 0;
    const unsigned bits =
        (static_cast<unsigned>(profile) << 9) | (6U << 3) | (1U << 2) | (baseLayer ? 1U : 0U);
    record[10] = static_cast<unsigned char>(bits >> 8);
    record[11] = static_cast<unsigned char>(bits);
    record[12] = static_cast<unsigned char>(compatibility << 4);
    const size_t insertAt = entry + be32(entry);
    bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(insertAt), record.begin(), record.end());
    for (const size_t at : path) {
        put32(at, be32(at) + 32);
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

TEST(PhoneVideo, DolbyVisionIsConvertedFromItsBaseLayerOrRefusedWhereItHasNone) {
    struct Case {
        const char* name;
        fs::path source;
        int profile;
        int compatibility;
        bool converts;
    };
    const Case cases[] = {
        {"profile 8.1 (HDR10 base layer)", Sources().pq, 8, 1, true},
        {"profile 8.4 (HLG base layer)", Sources().hlg, 8, 4, true},
        {"profile 5 (no base layer to show)", Sources().pq, 5, 0, false},
    };
    TempFolder out("rc-phone-out");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = out / ("dv" + std::to_string(c.compatibility) + ".mp4");
        fs::copy_file(c.source, source, fs::copy_options::overwrite_existing);
        AddDolbyVisionRecord(source, c.profile, c.compatibility);
        const std::string description = PictureDescription(source);
        ASSERT_NE(description.find("dv_profile=" + std::to_string(c.profile)), std::string::npos)
            << description;
        const fs::path output = out / ("dv" + std::to_string(c.compatibility) + "-out.mp4");
        const RunResult run = Convert(source, kProfiles[0].pieces, output);
        if (c.converts) {
            ASSERT_EQ(run.exitCode, 0) << run.output;
            EXPECT_GE(Psnr(output, Sources().original), 20.0);
            ExpectSdrTagsOnly(output);
        } else {
            EXPECT_NE(run.exitCode, 0) << run.output;
            EXPECT_TRUE(HasFailureWord(run.output)) << run.output;
            EXPECT_NE(run.output.find("Dolby Vision"), std::string::npos) << run.output;
            EXPECT_FALSE(fs::exists(output));
        }
    }
}

TEST(PhoneVideo, HighFrameRatesBecomeWhatThePlayersPlayAndAChosenRateWins) {
    struct Case {
        const char* sourceRate;
        const char* chosen; // the frame-rate fragment, " " for " Auto"
        const char* expected;
    };
    const Case cases[] = {
        {"30", " ", "30/1"},
        {"50", " ", "25/1"},
        {"60000/1001", " ", "30000/1001"},
        {"60", " ", "30/1"},
        {"120", " ", "30/1"},
        {"240", " ", "30/1"},
        {"60", R"~( -r "25.0" )~", "25/1"},
    };
    TempFolder out("rc-phone-rates");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sourceRate) + " fps," + c.chosen);
        const fs::path source = out / (std::string("rate") + std::to_string(&c - cases) + ".mp4");
        MakeMedia({"-f", "lavfi", "-i", std::string("testsrc2=size=160x120:rate=") + c.sourceRate,
                   "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t", "2", "-c:v",
                   "libx264", "-preset", "ultrafast", "-c:a", "aac", source.string()});
        const fs::path output = out / (source.stem().string() + "-out.mp4");
        const std::string pieces = std::string(R"~( -vcodec "mpeg4"  -b "512")~") + c.chosen +
                                   R"~( -acodec "mpeg4aac" -ab "64" -ar "44100" -s 160x120)~";
        const RunResult run = Convert(source, pieces, output);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const ProbeInfo written = Probe(output);
        const ProbeSection* video = written.Stream("video");
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->at("r_frame_rate"), c.expected);
        const ProbeSection* audio = written.Stream("audio");
        ASSERT_NE(audio, nullptr);
        int num = 0;
        int den = 1;
        std::sscanf(c.expected, "%d/%d", &num, &den);
        const double frame = static_cast<double>(den) / num;
        EXPECT_NEAR(std::strtod(video->at("duration").c_str(), nullptr), 2.0, frame + 1e-3);
        EXPECT_NEAR(std::strtod(audio->at("duration").c_str(), nullptr), 2.0, 0.05);
    }
}

} // namespace
