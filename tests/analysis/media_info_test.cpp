// SPDX-License-Identifier: GPL-3.0-or-later
// The media-information read on real files, made at test time with the ffmpeg program, through
// the real encoder; then what the read makes of an encoder that misbehaves.

#include "analysis/analysis_texts.h"
#include "analysis/media_info.h"
#include "encoder/media_summary_text.h"

#include "tools/test_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class MediaInfoTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_folder = new TestFolder; }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }

    // Makes `name` with the ffmpeg program once for the whole suite.
    static std::string Make(const std::string& name, const std::string& ffmpegArguments) {
        const std::string path = s_folder->File(name);
        if (!std::filesystem::exists(path)) {
            const std::string command =
                "ffmpeg -nostdin -loglevel error -y " + ffmpegArguments + " '" + path + "'";
            EXPECT_EQ(std::system(command.c_str()), 0) << command;
        }
        return path;
    }

    // Reads on a helper thread so a read that blocks fails the test instead of hanging it.
    static MediaInfo ReadWithin(const std::string& path, std::chrono::seconds limit,
                                bool pictureOnly = false) {
        auto reading = std::async(std::launch::async, [path, pictureOnly] {
            MediaInfo info;
            info.SetAppDir(RC_APPDIR);
            info.SetFileName(path);
            info.SetPictureOnly(pictureOnly);
            info.Read();
            return info;
        });
        if (reading.wait_for(limit) != std::future_status::ready) {
            ADD_FAILURE() << "reading " << path << " did not finish";
            std::quick_exit(1); // the blocked thread cannot be joined
        }
        return reading.get();
    }

    static TestFolder* s_folder;
};

TestFolder* MediaInfoTest::s_folder = nullptr;

TEST_F(MediaInfoTest, VideoGivesSizeRateAndDuration) {
    const std::string clip = Make("clip.avi", "-f lavfi -i testsrc=size=640x480:rate=25 -t 83 "
                                              "-c:v mpeg4 -q:v 31");
    const MediaInfo info = ReadWithin(clip, std::chrono::seconds(30));
    EXPECT_EQ(FrameSizeText(info.Width(), info.Height()), "640 x 480");
    EXPECT_EQ(FrameRateText(info.FrameRate()), "25");
    EXPECT_EQ(info.DurationText(), "01:23");
    EXPECT_EQ(FullDurationText(info.DurationText()), "00:01:23");
}

TEST_F(MediaInfoTest, AnHourOrMoreGivesHoursAndNtscRatesRound) {
    const std::string clip = Make("long.mp4", "-f lavfi -i testsrc=size=64x48:rate=1 -t 3723 "
                                              "-c:v mpeg4 -q:v 31");
    MediaInfo info = ReadWithin(clip, std::chrono::seconds(30));
    EXPECT_EQ(info.DurationText(), "01:02:03");
    EXPECT_EQ(FullDurationText(info.DurationText()), "01:02:03");

    const std::string ntsc = Make("ntsc.mp4", "-f lavfi -i testsrc=size=320x240:rate=30000/1001 "
                                              "-t 2 -c:v mpeg4 -q:v 31");
    info = ReadWithin(ntsc, std::chrono::seconds(30));
    EXPECT_NEAR(info.FrameRate(), 29.97, 0.01);
    EXPECT_EQ(FrameRateText(info.FrameRate()), "30");
}

// Wide pixels read at the width the picture is shown at; square ones exactly as stored.
TEST_F(MediaInfoTest, FrameSizeIsTheDisplayedSize) {
    struct Case {
        const char* name;
        const char* arguments;
        const char* size;
    };
    const Case cases[] = {
        {"wide.vob", "-f lavfi -i testsrc=size=720x576:rate=25 -t 1 -c:v mpeg2video -aspect 16:9",
         "1024 x 576"},
        {"standard.vob",
         "-f lavfi -i testsrc=size=720x576:rate=25 -t 1 -c:v mpeg2video -aspect 4:3", "768 x 576"},
        {"ntsc-wide.mpg",
         "-f lavfi -i testsrc=size=720x480:rate=30000/1001 -t 1 -c:v mpeg2video -aspect 16:9",
         "854 x 480"},
        {"odd.avi", "-f lavfi -i testsrc=size=321x241:rate=25 -t 1 -c:v mpeg4", "321 x 241"},
    };
    for (const Case& c : cases) {
        const MediaInfo info = ReadWithin(Make(c.name, c.arguments), std::chrono::seconds(30));
        EXPECT_EQ(FrameSizeText(info.Width(), info.Height()), c.size) << c.name;
    }
}

// A picture stored on its side with a display matrix (a phone held upright) reads at the size
// it is seen, after its pixel shape; a half turn keeps the size.
TEST_F(MediaInfoTest, TurnedPicturesReadAtTheTurnedSize) {
    const std::string phone = Make("phone.mp4", "-f lavfi -i testsrc=size=640x360:rate=25 -t 1 "
                                                "-c:v mpeg4 -q:v 31");
    const std::string dvd = Make("dvd.mp4", "-f lavfi -i testsrc=size=720x576:rate=25 -t 1 "
                                            "-c:v mpeg4 -q:v 31 -aspect 16:9");
    struct Case {
        const char* name;
        const std::string* stored;
        const char* rotate;
        const char* size;
    };
    const Case cases[] = {
        {"upright.mp4", &phone, "90", "360 x 640"},
        {"upside-down.mp4", &phone, "180", "640 x 360"},
        {"upright-other-way.mp4", &phone, "270", "360 x 640"},
        {"dvd-on-side.mp4", &dvd, "90", "576 x 1024"},
    };
    for (const Case& c : cases) {
        // A copy of the stored picture with the turn in its display matrix, as phones write it.
        const std::string turned =
            Make(c.name, "-i '" + *c.stored + "' -c copy -metadata:s:v:0 rotate=" + c.rotate);
        const MediaInfo info = ReadWithin(turned, std::chrono::seconds(30));
        EXPECT_EQ(FrameSizeText(info.Width(), info.Height()), c.size) << c.name;
    }
}

TEST_F(MediaInfoTest, AudioOnlyFilesHaveNoPicture) {
    const std::string mp3 =
        Make("tone.mp3", "-f lavfi -i sine=frequency=440:duration=5 -c:a libmp3lame");
    // Cover art is a still picture, not video.
    const std::string cover = s_folder->File("cover.png");
    Make("cover.png", "-f lavfi -i testsrc=size=64x64 -frames:v 1");
    const std::string withCover =
        Make("cover.mp3", "-i '" + mp3 + "' -i '" + cover +
                              "' -map 0 -map 1 -c copy -disposition:v attached_pic");
    for (const std::string& path : {mp3, withCover}) {
        const MediaInfo info = ReadWithin(path, std::chrono::seconds(30));
        EXPECT_EQ(info.Width(), 0) << path;
        EXPECT_EQ(info.Height(), 0) << path;
        EXPECT_EQ(FrameRateText(info.FrameRate()), "0") << path;
        EXPECT_EQ(info.DurationText(), "00:05") << path;
    }
}

// A read that only asks about the picture skips the analysis of sound-only files, yet finds
// every picture the full read finds, also in containers that announce their streams late.
TEST_F(MediaInfoTest, APictureOnlyReadFindsTheSamePictures) {
    const std::string soundAndPicture = "-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i "
                                        "sine=frequency=440 -t 3 -c:v mpeg2video -c:a mp2";
    const std::string tone = "-f lavfi -i sine=frequency=440:duration=5";
    const struct {
        std::string name;
        std::string arguments;
        bool picture;
    } cases[] = {
        {"picture.ts", soundAndPicture, true},          {"picture.mpg", soundAndPicture, true},
        {"picture.mkv", soundAndPicture, true},         {"tone.wav", tone, false},
        {"tone.mp3", tone + " -c:a libmp3lame", false}, {"tone.m4a", tone + " -c:a aac", false},
    };
    for (const auto& c : cases) {
        const std::string path = Make(c.name, c.arguments);
        const MediaInfo full = ReadWithin(path, std::chrono::seconds(30));
        const MediaInfo pictureOnly = ReadWithin(path, std::chrono::seconds(30), true);
        EXPECT_EQ(full.Width() > 0, c.picture) << c.name;
        EXPECT_EQ(pictureOnly.Width(), full.Width()) << c.name;
        EXPECT_EQ(pictureOnly.Height(), full.Height()) << c.name;
        EXPECT_EQ(pictureOnly.FrameRate(), full.FrameRate()) << c.name;
        EXPECT_EQ(pictureOnly.DurationText(), c.picture ? full.DurationText() : "00:00") << c.name;
    }
}

TEST_F(MediaInfoTest, UnreadableSourcesGiveNoPictureWithoutBlocking) {
    const std::string text = s_folder->Write("notes.avi", "this is no video at all\n");
    const std::string empty = s_folder->Write("empty.mp4", "");
    const std::string fifo = s_folder->File("pipe.avi");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = s_folder->File("socket.avi");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listening, 1), 0);
    for (const std::string& path :
         {text, empty, fifo, socketPath, s_folder->File("missing.avi"), s_folder->Path().string(),
          std::string("/dev/zero"), std::string()}) {
        const MediaInfo info = ReadWithin(path, std::chrono::seconds(20));
        EXPECT_EQ(FrameSizeText(info.Width(), info.Height()), "0 x 0") << path;
        EXPECT_EQ(FrameRateText(info.FrameRate()), "0") << path;
    }
    ::close(listening);
}

TEST_F(MediaInfoTest, AReadForgetsTheFileBefore) {
    const std::string clip = Make("clip.avi", "-f lavfi -i testsrc=size=640x480:rate=25 -t 83 "
                                              "-c:v mpeg4 -q:v 31");
    MediaInfo info;
    info.SetAppDir(RC_APPDIR);
    info.SetFileName(clip);
    info.Read();
    ASSERT_EQ(info.Width(), 640);
    info.SetFileName(s_folder->Write("junk.avi", "junk"));
    info.Read();
    EXPECT_EQ(info.Width(), 0);
    EXPECT_EQ(info.Height(), 0);
    EXPECT_EQ(info.FrameRate(), 0);
    EXPECT_EQ(info.DurationText(), "00:00");
}

// A program folder holding the scripted stand-in as the encoder, for what the real one will not
// do: hang, die halfway through its answer, answer something else.
class MediaInfoEncoderTest : public testing::Test {
protected:
    MediaInfoEncoderTest() {
        std::filesystem::copy_file(std::string(RC_TEST_TOOLS_DIR) + "fake_encoder",
                                   m_appDir.File("zorir3e.exe"));
    }
    ~MediaInfoEncoderTest() override { ::unsetenv("RC_FAKE_ENCODER_SCRIPT"); }

    void Script(const std::string& lines) {
        ::setenv("RC_FAKE_ENCODER_SCRIPT", m_appDir.Write("script.txt", lines).c_str(), 1);
    }
    std::string AppDir() const { return m_appDir.Path().string() + "/"; }
    std::string PidFile() const { return m_appDir.File("pid.txt"); }

    // Reads `source` with the encoder in `appDir`, after `prepare` has had its say. With
    // `abortOnceStarted` the abort flag is set as soon as the stand-in has written its process
    // id to PidFile().
    MediaInfo Read(const std::string& appDir, const std::string& source, int timeLimitMs,
                   bool abortOnceStarted = false,
                   const std::function<void(MediaInfo&)>& prepare = {}) {
        m_abort = false;
        MediaInfo info;
        info.SetAppDir(appDir);
        info.SetFileName(source);
        info.SetPictureOnly(true);
        info.SetTimeLimitMs(timeLimitMs);
        info.SetAbortFlag(&m_abort);
        if (prepare) {
            prepare(info);
        }
        auto reading = std::async(std::launch::async, [&info] { info.Read(); });
        if (abortOnceStarted) {
            while (!std::filesystem::exists(PidFile()) &&
                   reading.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            }
            m_abort = true;
        }
        if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "the read did not finish";
            std::quick_exit(1); // the blocked thread cannot be joined
        }
        return info;
    }

    // Whether the stand-in that wrote PidFile() has ended (a zombie waiting for its reaper
    // counts as ended). A killed process needs a moment to become a zombie.
    bool StandInEnded() const {
        std::ifstream file(PidFile());
        std::string pid;
        if (!std::getline(file, pid) || pid.empty()) {
            ADD_FAILURE() << "the stand-in wrote no process id";
            return false;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::ifstream stat("/proc/" + pid + "/stat");
            std::string line;
            if (!std::getline(stat, line) || line.find(") Z ") != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    TestFolder m_appDir;
    const std::string m_source = m_appDir.Write("source.avi", "read by the stand-in only");
    std::atomic<bool> m_abort{false};
};

TEST_F(MediaInfoEncoderTest, TheEncoderIsAskedAboutTheFileAsNamed) {
    const std::string argv = m_appDir.File("argv.bin");
    Script("record-argv " + argv +
           "\nwrite media-summary width=640 height=480 rate=30000/1001 seconds=3723\\n\n");
    // Blanks, quotes and backslashes reach the encoder as one argument, unchanged.
    const std::string odd = m_appDir.Write("it's \"odd\" \\ name\\", "");
    const MediaInfo info = Read(AppDir(), odd, 7000);
    EXPECT_EQ(FrameSizeText(info.Width(), info.Height()), "640 x 480");
    EXPECT_NEAR(info.FrameRate(), 29.97, 0.01);
    EXPECT_EQ(info.DurationText(), "01:02:03");

    std::ifstream file(argv, std::ios::binary);
    std::vector<std::string> received;
    for (std::string argument; std::getline(file, argument, '\0');) {
        received.push_back(argument);
    }
    std::vector<std::string> expected{"zorir3e.exe"};
    for (const std::string& argument : MediaSummaryArguments({odd, true, false, 7000})) {
        expected.push_back(argument);
    }
    EXPECT_EQ(received, expected);
}

// Whatever ends the encoder's answer early or spoils it, the read gives 0 x 0, and an encoder
// still running afterwards is ended, by the abort flag or the time limit when it hangs.
TEST_F(MediaInfoEncoderTest, AnAnswerNotGivenInFullReadsAsUnreadable) {
    const std::string summary = "write media-summary width=640 height=480 rate=25/1 seconds=83";
    const std::string chatter = "write " + std::string(300, 'x') + "\n";
    const struct {
        const char* what;
        std::string script;
        int timeLimitMs;
        bool abortOnceStarted;
    } cases[] = {
        {"cut short", summary + "\nraise 9\n", 60000, false},
        {"followed by more", summary + "\\nzorir3e.exe\\n\n", 60000, false},
        {"chatter that never ends", chatter + chatter + chatter + chatter + "hang\n", 60000, false},
        {"hanging until the abort flag", "hang\n", 60000, true},
        {"hanging past the time limit", "hang\n", 100, false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(PidFile());
        Script("log " + PidFile() + " {pid}\n" + c.script);
        const MediaInfo info = Read(AppDir(), m_source, c.timeLimitMs, c.abortOnceStarted);
        EXPECT_EQ(FrameSizeText(info.Width(), info.Height()), "0 x 0") << c.what;
        EXPECT_EQ(FrameRateText(info.FrameRate()), "0") << c.what;
        EXPECT_EQ(info.DurationText(), "00:00") << c.what;
        EXPECT_TRUE(StandInEnded()) << c.what;
    }
}

TEST_F(MediaInfoEncoderTest, AnEncoderThatCannotStartReadsAsUnreadable) {
    Script("write media-summary width=640 height=480 rate=25/1 seconds=83\\n\n");
    const TestFolder empty;
    const MediaInfo missing = Read(empty.Path().string() + "/", m_source, 7000);
    EXPECT_EQ(FrameSizeText(missing.Width(), missing.Height()), "0 x 0");
    EXPECT_EQ(missing.DurationText(), "00:00");

    std::filesystem::permissions(m_appDir.File("zorir3e.exe"),
                                 std::filesystem::perms::owner_exec |
                                     std::filesystem::perms::group_exec |
                                     std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::remove);
    const MediaInfo cannotRun = Read(AppDir(), m_source, 7000);
    EXPECT_EQ(FrameSizeText(cannotRun.Width(), cannotRun.Height()), "0 x 0");
    EXPECT_EQ(cannotRun.DurationText(), "00:00");
}

// A summary without a picture, when a description was asked for, is followed by the probe's
// description: all of it reaches the consumer, also when its start came in one write with the
// summary. After a picture, or unasked, nothing may follow the summary.
TEST_F(MediaInfoEncoderTest, ADescriptionFollowsOnlyASummaryWithoutPicture) {
    const std::string none = "media-summary width=0 height=0 rate=0/1 seconds=0\\n";
    const std::string picture = "media-summary width=640 height=480 rate=25/1 seconds=83\\n";
    const std::string header = "Input #0, mp3, from 'source':";
    const std::string stream = "    Stream #0.0: Audio: mp3, 44100 Hz, mono, 32 kb/s";
    using End = MediaInfo::DescriptionEnd;
    const struct {
        const char* what;
        std::string script;
        bool asked;
        End end;
        std::string description;
        const char* size;
    } cases[] = {
        {"apart", "write " + none + "\nwrite " + header + "\\r\\n\nwrite " + stream + "\\r\\n\n",
         true, End::Complete, header + "\r\n" + stream + "\r\n", "0 x 0"},
        {"begun with the summary",
         "write " + none + header + "\\r\\n\nwrite " + stream + "\\r\\n\n", true, End::Complete,
         header + "\r\n" + stream + "\r\n", "0 x 0"},
        {"after a picture",
         "write " + picture + header + "\\r\\n\n",
         true,
         End::NotGiven,
         {},
         "0 x 0"},
        {"unasked", "write " + none + header + "\\r\\n\n", false, End::NotGiven, "", "0 x 0"},
        {"not needed", "write " + picture + "\n", true, End::NotGiven, "", "640 x 480"},
    };
    for (const auto& c : cases) {
        Script(c.script);
        std::string description;
        const MediaInfo info = Read(AppDir(), m_source, 7000, false, [&](MediaInfo& read) {
            if (c.asked) {
                read.SetDescriptionConsumer(
                    [&description](std::string_view chunk) {
                        description += chunk;
                        return RunnerStep::Continue;
                    },
                    7000);
            }
        });
        EXPECT_EQ(info.Description(), c.end) << c.what;
        EXPECT_EQ(description, c.description) << c.what;
        EXPECT_EQ(FrameSizeText(info.Width(), info.Height()), c.size) << c.what;
    }
}

// A description that hangs is ended at its own limit, counted from the summary (the read's is
// far off), by the abort flag, or by a consumer that has seen enough; each time its encoder goes.
TEST_F(MediaInfoEncoderTest, ADescriptionEndsAtItsLimitTheAbortFlagOrTheConsumer) {
    using End = MediaInfo::DescriptionEnd;
    const struct {
        const char* what;
        int limitMs;
        bool abortOnFirstChunk;
        bool refuse;
        End end;
    } cases[] = {
        {"outlasting its limit", 300, false, false, End::TimedOut},
        {"aborted", 60000, true, false, End::Aborted},
        {"refused", 60000, false, true, End::Refused},
    };
    Script("log " + PidFile() +
           " {pid}\nwrite media-summary width=0 height=0 rate=0/1 seconds=0\\n\nwrite Input #0, "
           "mp3, from 'source':\\r\\n\nhang\n");
    for (const auto& c : cases) {
        std::filesystem::remove(PidFile());
        const MediaInfo info = Read(AppDir(), m_source, 60000, false, [&](MediaInfo& read) {
            read.SetDescriptionConsumer(
                [&](std::string_view) {
                    if (c.abortOnFirstChunk) {
                        m_abort = true;
                    }
                    return c.refuse ? RunnerStep::EndRun : RunnerStep::Continue;
                },
                c.limitMs);
        });
        EXPECT_EQ(info.Description(), c.end) << c.what;
        EXPECT_EQ(FrameSizeText(info.Width(), info.Height()), "0 x 0") << c.what;
        EXPECT_TRUE(StandInEnded()) << c.what;
    }
}

TEST(MediaDurationText, MinutesUnderAnHourThenHours) {
    EXPECT_EQ(MediaDurationText(0), "00:00");
    EXPECT_EQ(MediaDurationText(83), "01:23");
    EXPECT_EQ(MediaDurationText(3599), "59:59");
    EXPECT_EQ(MediaDurationText(3600), "01:00:00");
    EXPECT_EQ(MediaDurationText(3723), "01:02:03");
    EXPECT_EQ(MediaDurationText(360000), "100:00:00");
}

} // namespace
