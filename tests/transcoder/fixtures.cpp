// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "encoder/command_line.h"

namespace {

// A googletest global environment that owns the temporary folder holding every fixture, so the
// folder and all the media made in it are removed when googletest tears its environments down
// after the tests, not at static destruction.
class FixtureEnvironment : public ::testing::Environment {
public:
    // Resetting the pointer runs the TempFolder destructor, which deletes the whole folder tree,
    // including the timing sources made inside it.
    void TearDown() override { folder.reset(); }
    std::unique_ptr<TempFolder> folder;
};

// Registered during static initialisation, before main runs. googletest takes ownership of the
// environment. The cast only recovers the derived type from the Environment pointer that the call
// returns.
FixtureEnvironment* g_environment =
    static_cast<FixtureEnvironment*>(::testing::AddGlobalTestEnvironment(new FixtureEnvironment));

// Runs once, through the function-local static in SharedFixtures. It stores the folder in the
// environment so teardown can remove it. A failing MakeMedia only returns from MakeMedia itself,
// so Make still returns every path even when a file was never made.
Fixtures Make() {
    g_environment->folder = std::make_unique<TempFolder>("zorir3e-fixtures");
    Fixtures f;
    f.folder = g_environment->folder->path();
    f.outFolder = f.folder / "out";
    // Made up front so tests can write their outputs straight into it.
    std::filesystem::create_directories(f.outFolder);
    f.avi = f.folder / "clip.avi";
    f.mkv = f.folder / "clip.mkv";
    f.mov = f.folder / "clip.mov";
    f.silent = f.folder / "silent.mp4";
    f.song = f.folder / "song.wav";
    // Each clip takes two lavfi inputs (picture and tone), and "-t 2" cuts the output to 2 s.
    MakeMedia({"-f", "lavfi", "-i", "testsrc=size=640x360:rate=25", "-f", "lavfi", "-i",
               "sine=frequency=440:sample_rate=48000", "-t", "2", "-c:v", "mpeg4", "-q:v", "5",
               "-c:a", "libmp3lame", "-ac", "2", f.avi.string()});
    MakeMedia({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=30000/1001", "-f", "lavfi", "-i",
               "sine=frequency=330:sample_rate=22050", "-t", "2", "-c:v", "libx264", "-preset",
               "ultrafast", "-c:a", "aac", "-ac", "1", f.mkv.string()});
    MakeMedia({"-f", "lavfi", "-i", "testsrc=size=176x144:rate=15", "-f", "lavfi", "-i",
               "sine=frequency=550:sample_rate=32000", "-t", "2", "-c:v", "mjpeg", "-c:a",
               "pcm_s16le", f.mov.string()});
    // Only one input, so the file has a video stream and no audio stream.
    MakeMedia({"-f", "lavfi", "-i", "testsrc=size=320x180:rate=25", "-t", "2", "-c:v", "mpeg4",
               f.silent.string()});
    // A tone alone, so the WAV has audio only, with the two tags that tests read back.
    MakeMedia({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t", "2", "-ac", "2",
               "-metadata", "title=Song One", "-metadata", "artist=The Band", f.song.string()});
    return f;
}

// Sets the first duration of the first sample table ("stts") whose first entry is
// `count` samples of `delta` to 2^32-1, as a broken muxer writes it.
void BreakFirstSampleDelta(const std::filesystem::path& file, uint32_t count, uint32_t delta) {
    // The whole file is read into memory, so the in-place patch below can rewrite it in one write.
    std::vector<char> bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Reads a big-endian 32-bit value at `at`. Callers must make sure that at+4 does not pass the
    // end of `bytes`.
    auto be32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
    };
    const std::string tag = "stts";
    // The four tag bytes can also turn up by chance inside media data, so every occurrence is
    // tried in turn, resuming one byte past the last. Only a match whose first entry holds exactly
    // `count` and `delta` is accepted.
    for (auto it = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
         it != bytes.end(); it = std::search(it + 1, bytes.end(), tag.begin(), tag.end())) {
        // type, version and flags, entry count, then the entries: count and delta.
        const auto at = static_cast<size_t>(it - bytes.begin());
        if (at + 20 <= bytes.size() && be32(at + 12) == count && be32(at + 16) == delta) {
            // The four delta bytes become 0xFF, giving 0xFFFFFFFF. Only the first matching table
            // is changed.
            std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(at + 16),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + 20), '\xff');
            // The stream truncates the file and writes back every byte, so the file's size and all
            // other offsets stay the same.
            std::ofstream(file, std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            return;
        }
    }
    // A non-fatal failure: the file is left as it was and the calling test goes on.
    ADD_FAILURE() << "no sample table entry to break in " << file;
}

TimingSources MakeTiming() {
    // Going through SharedFixtures builds the base fixtures first, and it puts the timing folder
    // inside their temporary folder so both are removed together.
    const std::filesystem::path folder = SharedFixtures().folder / "timing";
    std::filesystem::create_directories(folder);
    TimingSources t;
    t.freeze = folder / "freeze.mp4";
    t.slideshow = folder / "slideshow.gif";
    t.half = folder / "half.mpg";
    t.joined = folder / "joined.mpg";
    t.leapt = folder / "leapt.mpg";
    t.reshaped = folder / "reshaped.mpg";
    t.wrap = folder / "wrap.ts";
    t.hole = folder / "hole.mkv";
    t.everyDeltaBroken = folder / "every-delta.3gp";
    t.firstDeltaBroken = folder / "first-delta.3gp";
    t.wide = folder / "wide.vob";
    t.standard = folder / "standard.vob";
    t.variable = folder / "variable.mkv";
    // The shared inputs: a 160x120 picture at 25 fps and a 44.1 kHz tone, cut to 5 s.
    const std::vector<std::string> small = {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25",
                                            "-f", "lavfi", "-i", "sine=sample_rate=44100",
                                            "-t", "5"};
    // Returns a copy of `small` with the output options appended, so each call starts from the
    // same inputs.
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = small;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    // Frames with t from 1 to 4 s are dropped, and passthrough keeps the timestamps of the frames
    // that remain. The result is a 3 s gap rather than renumbered frames.
    MakeMedia(with({"-vf", "select='not(between(t,1,4))'", "-fps_mode", "passthrough", "-c:v",
                    "mpeg4", "-c:a", "aac", t.freeze.string()}));
    MakeMedia(
        {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=1/3", "-t", "9", t.slideshow.string()});
    MakeMedia({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i",
               "sine=sample_rate=44100", "-t", "3", "-c:v", "mpeg2video", "-c:a", "mp2", "-f",
               "vob", t.half.string()});
    // The same 3 s stream as `half`, with its clock moved 60 s on. It is only a part for `leapt`
    // and is not one of the sources.
    const auto later = folder / "later.mpg";
    MakeMedia({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i",
               "sine=sample_rate=44100", "-t", "3", "-c:v", "mpeg2video", "-c:a", "mp2", "-f",
               "vob", "-output_ts_offset", "60", later.string()});
    // Its clock goes on where `half` ends, half a second in as the muxer starts it, plus 3 s.
    const auto larger = folder / "larger.mpg";
    MakeMedia({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-f", "lavfi", "-i",
               "sine=sample_rate=48000", "-t", "3", "-c:v", "mpeg2video", "-c:a", "mp2", "-f",
               "vob", "-output_ts_offset", "3.5", larger.string()});
    {
        // Reads a whole file into a string, so program streams can be joined byte for byte.
        auto bytesOf = [](const std::filesystem::path& file) {
            std::ifstream in(file, std::ios::binary);
            return std::string{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        };
        const std::string half = bytesOf(t.half);
        // The second copy's timestamps start again at the same values as the first, so the clock
        // jumps back at the join.
        std::ofstream(t.joined, std::ios::binary) << half << half;
        std::ofstream(t.leapt, std::ios::binary) << half << bytesOf(later);
        std::ofstream(t.reshaped, std::ios::binary) << half << bytesOf(larger);
    }
    // 2^33 ticks of 90 kHz are 95443.7 s.
    MakeMedia(with(
        {"-c:v", "mpeg2video", "-c:a", "mp2", "-output_ts_offset", "95442.2", t.wrap.string()}));
    // Audio from 2 to 3 s is dropped while the video stays whole, leaving a hole in the sound
    // only.
    MakeMedia(with({"-af", "aselect='not(between(t,2,3))'", "-c:v", "libx264", "-preset",
                    "ultrafast", "-c:a", "aac", t.hole.string()}));
    // 15 frames a second in a 1/15360 time base: 1024 ticks a frame.
    MakeMedia({"-f", "lavfi", "-i", "testsrc=size=176x144:rate=15", "-f", "lavfi", "-i",
               "sine=sample_rate=44100", "-t", "5", "-c:v", "mpeg4", "-c:a", "aac",
               t.everyDeltaBroken.string()});
    // 75 = 5 s × 15 fps. Every frame shares the one table entry, so breaking its delta breaks
    // every frame.
    BreakFirstSampleDelta(t.everyDeltaBroken, 75, 1024);
    // The first frame held twice as long, so that it has a table entry of its own.
    MakeMedia({"-f", "lavfi", "-i", "testsrc=size=176x144:rate=15", "-f", "lavfi", "-i",
               "sine=sample_rate=44100", "-t", "5", "-vf", "setpts='if(eq(N,0),0,(N+1)/15/TB)'",
               "-fps_mode", "passthrough", "-c:v", "mpeg4", "-c:a", "aac",
               t.firstDeltaBroken.string()});
    // The doubled first frame lasts 2 × 1024 = 2048 ticks in an entry of count 1, so only that
    // frame's delta is broken.
    BreakFirstSampleDelta(t.firstDeltaBroken, 1, 2048);
    // The two files differ only in the display aspect written into the stream.
    for (const auto& [file, aspect] : {std::pair{t.wide, "16:9"}, std::pair{t.standard, "4:3"}}) {
        MakeMedia({"-f", "lavfi", "-i", "testsrc=size=720x576:rate=25", "-f", "lavfi", "-i",
                   "sine=sample_rate=48000", "-t", "2", "-c:v", "mpeg2video", "-aspect", aspect,
                   "-c:a", "mp2", "-f", "vob", file.string()});
    }
    // A frame n is kept when n is a multiple of 3 or of 7 (the sum is non-zero). That keeps 0, 3,
    // 6, 7, 9, 12 and so on, giving uneven gaps. The backslashes escape the commas for the filter
    // parser.
    MakeMedia(with({"-vf", "select='not(mod(n\\,3))+not(mod(n\\,7))'", "-fps_mode", "passthrough",
                    "-c:v", "mpeg4", "-c:a", "aac", t.variable.string()}));
    return t;
}

} // namespace

// All thirteen sources, in the order they are declared.
std::vector<std::filesystem::path> TimingSources::All() const {
    return {freeze,           slideshow,        half, joined,   leapt,   reshaped, wrap, hole,
            everyDeltaBroken, firstDeltaBroken, wide, standard, variable};
}

// Built on the first call, once per test program. C++ makes the static's initialisation run once
// even when several threads call.
const TimingSources& SharedTimingSources() {
    static const TimingSources sources = MakeTiming();
    return sources;
}

// Same pattern: the fixtures are made on first use and reused afterwards.
const Fixtures& SharedFixtures() {
    static const Fixtures fixtures = Make();
    return fixtures;
}

// `pieces` is appended directly after the closing quote of the input, so it must start with its
// own space. The double space after -y is part of the line being reproduced.
std::vector<std::string> JobArguments(const std::string& input, const std::string& pieces,
                                      const std::string& output) {
    const std::string line =
        "\"" + EncoderPath() + "\" -@ -y  -i \"" + input + "\"" + pieces + " \"" + output + "\"";
    return SplitCommandLine(line);
}
