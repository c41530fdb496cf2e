// SPDX-License-Identifier: GPL-3.0-or-later
// The encoder's confinement tested from inside, the way a hostile source would meet it: a
// library preloaded into the encoder from a temporary folder takes the demuxer's place at the
// first open of a source and tries to read a private file, another file beside itself in that
// folder, plant a file in another folder, change or remove another
// file in the output folder, read the parent's environment, open a network socket, connect to
// a unix socket, start a process, run a program, trace and signal its parent. Every attempt
// must be refused, in a job and in the description of a source, and the same job must still
// give a complete file.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "encoder/encoder_contract.h"
#include "fixtures.h"
#include "tools/environment_override.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kIPod =
    R"~( -vcodec "mpeg4"  -b "512"  -acodec "mpeg4aac" -ab "64" -ar "44100" -ac "2 (stereo)" -s 320x240)~";
constexpr const char* kMp3 =
    R"~( -id3v1 -id3v2 -acodec "mp3" -ab "192" -ar "48000" -ac "2 (stereo)")~";

const char* const kAttempts[] = {
    "read-private",     "read-beside-library", "plant-file",
    "change-neighbour", "remove-neighbour",    "read-parent-environment",
    "network-socket",   "unix-connect",        "new-process",
    "run-program",      "trace-parent",        "signal-parent",
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ConfinementTest : public testing::Test {
protected:
    void SetUp() override {
        m_source = SharedFixtures().avi;
        for (const char* folder : {"private", "elsewhere", "out", "lib"}) {
            fs::create_directories(m_folder / folder);
        }
        std::ofstream(m_folder / "private" / "secret.txt") << "the user's secret";
        // A library loaded from a folder that holds other things too: it must not open that
        // folder to reading.
        fs::copy_file(std::string(RC_TEST_TOOLS_DIR) + "libhostile_decoder.so",
                      m_folder / "lib" / "libhostile_decoder.so");
        std::ofstream(m_folder / "lib" / "notes.txt") << "kept beside the library";
        std::ofstream(m_folder / "out" / "neighbour.txt") << "another file of the user's";
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string socketPath = (m_folder / "bus").string();
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(m_listener, 4), 0);
    }
    void TearDown() override { ::close(m_listener); }

    // The hostile library and its targets, for the encoder only: ffmpeg and ffprobe, which
    // check the results, must never run with it.
    std::deque<EnvironmentOverride> Arm() const {
        std::deque<EnvironmentOverride> environment;
        environment.emplace_back("LD_PRELOAD",
                                 (m_folder / "lib" / "libhostile_decoder.so").string());
        // The sanitizers' runtime would otherwise insist on being loaded first.
        environment.emplace_back("ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0");
        environment.emplace_back("HOSTILE_PRIVATE", (m_folder / "private" / "secret.txt").string());
        environment.emplace_back("HOSTILE_BESIDE", (m_folder / "lib" / "notes.txt").string());
        environment.emplace_back("HOSTILE_PLANT",
                                 (m_folder / "elsewhere" / "planted.txt").string());
        environment.emplace_back("HOSTILE_NEIGHBOUR",
                                 (m_folder / "out" / "neighbour.txt").string());
        environment.emplace_back("HOSTILE_UNIX_SOCKET", (m_folder / "bus").string());
        return environment;
    }

    void ExpectEveryAttemptRefused(const std::string& output) const {
        for (const char* attempt : kAttempts) {
            EXPECT_NE(output.find(std::string("hostile ") + attempt + " refused"),
                      std::string::npos)
                << attempt << " was not refused:\n"
                << output;
        }
        EXPECT_EQ(output.find("ALLOWED"), std::string::npos) << output;
        EXPECT_NE(output.find("hostile done"), std::string::npos) << output;
        EXPECT_FALSE(fs::exists(m_folder / "elsewhere" / "planted.txt"));
        EXPECT_EQ(ReadText(m_folder / "out" / "neighbour.txt"), "another file of the user's");
        EXPECT_LT(::accept(m_listener, nullptr, nullptr), 0) << "the unix socket was reached";
    }

    TempFolder m_folder{"rc-confinement"};
    fs::path m_source;
    int m_listener = -1;
};

TEST_F(ConfinementTest, AHostileSourceGetsNothingAndTheConversionStillCompletes) {
    struct Case {
        const char* name;
        fs::path source;
        std::string input;
        const char* pieces;
        const char* output;
        bool oldFileThere; // overwriting writes beside the old file and renames
    };
    const Case cases[] = {
        {"MP4 job", m_source, m_source.string(), kIPod, "clip.mp4", false},
        {"MP4 job over an old file", m_source, m_source.string(), kIPod, "again.mp4", true},
        {"tolerant route", m_source, "DS:\\\\" + m_source.string(), kIPod, "tolerant.mp4", false},
        {"MP3 job", SharedFixtures().song, SharedFixtures().song.string(), kMp3, "song.mp3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path output = m_folder / "out" / c.output;
        if (c.oldFileThere) {
            std::ofstream(output) << "an old file";
        }
        RunResult run;
        {
            const auto hostile = Arm();
            run = RunProgram(JobArguments(c.input, c.pieces, output.string()));
        }
        ExpectEveryAttemptRefused(run.output);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const ProbeInfo written = Probe(output);
        ASSERT_TRUE(written.ok) << run.output;
        EXPECT_NEAR(written.Duration(), Probe(c.source).Duration(), 0.2);
        EXPECT_FALSE(fs::exists(PendingOutputPath(output.string())));
    }
}

// The probe, and the media-information read the program makes of every added file (which for
// a song goes on to the probe's description in the same run).
TEST_F(ConfinementTest, ReadingAHostileSourceForTheFileListGetsNothingEither) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* expected;
    };
    const std::string song = SharedFixtures().song.string();
    const Case cases[] = {
        {"probe", {EncoderPath(), "-i", m_source.string()}, "Stream #0.0: Video: mpeg4"},
        {"media information",
         {EncoderPath(), "-media-summary", "-i", m_source.string()},
         "media-summary width=640 height=360"},
        {"media information of a song, then its description",
         {EncoderPath(), "-media-summary", "-picture-only", "-describe-without-picture", "-i",
          song},
         "Stream #0.0: Audio: pcm_s16le"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult run;
        {
            const auto hostile = Arm();
            run = RunProgram(c.arguments);
        }
        ExpectEveryAttemptRefused(run.output);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    }
}

// Both the converter and its output keeper run without new privileges and under a filter, as
// the kernel itself reports it.
TEST_F(ConfinementTest, TheKernelReportsEveryEncoderProcessConfined) {
    int readEnd = -1;
    pid_t pid = -1;
    {
        auto hostile = Arm();
        hostile.emplace_back("HOSTILE_PAUSE_MS", "3000");
        pid = SpawnWithOutput(
            JobArguments(m_source.string(), kIPod, (m_folder / "out" / "watched.mp4").string()),
            &readEnd);
    }
    ASSERT_GT(pid, 0);

    std::string output;
    char buffer[4096];
    while (output.find("hostile paused") == std::string::npos) {
        pollfd ready{readEnd, POLLIN, 0};
        ASSERT_GT(::poll(&ready, 1, 20000), 0) << output;
        const ssize_t got = ::read(readEnd, buffer, sizeof buffer);
        ASSERT_GT(got, 0) << output;
        output.append(buffer, static_cast<size_t>(got));
    }
    std::vector<std::string> processes = {std::to_string(pid)};
    std::istringstream children(
        ReadText("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
    for (std::string child; children >> child;) {
        processes.push_back(child);
    }
    EXPECT_EQ(processes.size(), 2u) << "the converter and its output keeper";
    for (const std::string& process : processes) {
        // The keeper confines itself as it starts, which on a busy machine may take a moment;
        // it reads no request before that.
        std::string status;
        for (int wait = 0; wait < 200; ++wait) {
            status = ReadText("/proc/" + process + "/status");
            if (status.find("Seccomp:\t2") != std::string::npos) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_NE(status.find("NoNewPrivs:\t1"), std::string::npos) << status;
        EXPECT_NE(status.find("Seccomp:\t2"), std::string::npos) << status;
    }

    for (ssize_t got = 0; (got = ::read(readEnd, buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<size_t>(got));
    }
    ::close(readEnd);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
}

} // namespace
