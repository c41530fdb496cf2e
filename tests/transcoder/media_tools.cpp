// SPDX-License-Identifier: GPL-3.0-or-later
#include "media_tools.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

// The current environment, passed unchanged to each spawned child.
extern char** environ;

namespace {

// Retries the wait when a signal interrupts it. exitCode is set only on a normal exit and signal
// only on a kill, so a RunResult that was never reaped keeps exitCode -1.
void Reap(pid_t pid, RunResult& result) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
}

} // namespace

// The pipe is close-on-exec, so the child keeps only the copies dup2 makes on 1 and 2. The parent
// closes its write end, so the read end reaches end-of-file once the child and anything it started
// have closed their output.
pid_t SpawnWithOutput(const std::vector<std::string>& argv, int* readEnd) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output and error share one pipe, so `output` holds them interleaved in the order they were
    // written.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    // With standard input on /dev/null, a child that reads input gets end-of-file instead of
    // waiting.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH for args[0] and returns an error number rather than setting
    // errno. `args` points into `argv`, which outlives the call.
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return -1;
    }
    *readEnd = fds[0];
    return pid;
}

// Pauses before every read: firstPauseMs before the first, pauseMs before each one after. With the
// defaults, output is taken at most 255 bytes every 360 ms. Reaching the deadline kills the child
// with SIGKILL and marks the result timed out.
RunResult RunProgramReadInChunks(const std::vector<std::string>& argv, const PacedReading& pace,
                                 std::vector<std::string>& chunks, int timeoutSeconds) {
    RunResult result;
    int readEnd = -1;
    const pid_t pid = SpawnWithOutput(argv, &readEnd);
    if (pid < 0) {
        return result;
    }
    result.started = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    // Each read takes at most chunkBytes. With chunkBytes 0, read returns 0 and the loop ends as
    // if the output had closed.
    std::vector<char> buffer(pace.chunkBytes);
    int pauseMs = pace.firstPauseMs;
    for (;;) {
        ::usleep(static_cast<useconds_t>(pauseMs) * 1000);
        pauseMs = pace.pauseMs;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd p{readEnd, POLLIN, 0};
        // poll waits only for the time left. A return of 0 means nothing arrived before the
        // deadline.
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) == 0) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = ::read(readEnd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // 0 means every writer has closed the pipe; a negative value other than EINTR is an error.
        // Either one ends the loop.
        if (n <= 0) {
            break;
        }
        // Each read is kept whole as one chunk and also appended to the combined output.
        chunks.emplace_back(buffer.data(), static_cast<size_t>(n));
        result.output += chunks.back();
    }
    ::close(readEnd);
    Reap(pid, result);
    return result;
}

// Reads as fast as output comes. Each poll lasts at most 1000 ms, so the deadline is checked at
// least once a second even while the child stays silent.
RunResult RunProgram(const std::vector<std::string>& argv, int timeoutSeconds) {
    RunResult result;
    int readEnd = -1;
    const pid_t pid = SpawnWithOutput(argv, &readEnd);
    if (pid < 0) {
        return result;
    }
    result.started = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p{readEnd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (ready <= 0) {
            continue;
        }
        const ssize_t n = ::read(readEnd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        result.output.append(buffer, static_cast<size_t>(n));
    }
    ::close(readEnd);
    Reap(pid, result);
    return result;
}

// RC_APPDIR is put directly in front of the file name, so it has to end with a separator.
std::string EncoderPath() {
    return std::string(RC_APPDIR) + "zorir3e.exe";
}

// ASSERT_EQ in a void function returns only from MakeMedia and marks the calling test as failed. A
// child that could not start or was killed keeps exitCode -1, so it fails too.
void MakeMedia(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y"};
    argv.insert(argv.end(), args.begin(), args.end());
    const RunResult run = RunProgram(argv, 120);
    ASSERT_EQ(run.exitCode, 0) << "ffmpeg failed to make a fixture: " << run.output;
}

// Returns the first stream whose codec_type matches, or null. The pointer stays valid while this
// ProbeInfo exists and `streams` does not change.
const ProbeSection* ProbeInfo::Stream(const std::string& type) const {
    for (const ProbeSection& stream : streams) {
        const auto it = stream.find("codec_type");
        if (it != stream.end() && it->second == type) {
            return &stream;
        }
    }
    return nullptr;
}

// Gives -1 when ffprobe reported no duration. strtod turns a non-numeric value such as "N/A" into
// 0.
double ProbeInfo::Duration() const {
    const auto it = format.find("duration");
    return it == format.end() ? -1.0 : std::strtod(it->second.c_str(), nullptr);
}

// ffprobe's default writer prints each section between lines like [STREAM] and [/STREAM], one
// key=value per line, with tags as TAG:name keys. A closing line starts with '[', so it ends the
// section. The split is at the first '=', so values may hold '='.
ProbeInfo Probe(const std::filesystem::path& file) {
    ProbeInfo info;
    const RunResult run = RunProgram(
        {"ffprobe", "-v", "error", "-show_entries",
         "format=format_name,duration:format_tags=title,artist,major_brand:stream=codec_type,codec_"
         "name,"
         "codec_tag_string,profile,width,height,r_frame_rate,sample_rate,channels,duration,"
         "sample_aspect_ratio,display_aspect_ratio,has_b_frames",
         file.string()},
        60);
    if (run.exitCode != 0) {
        return info;
    }
    std::istringstream lines(run.output);
    std::string line;
    ProbeSection* current = nullptr;
    while (std::getline(lines, line)) {
        if (line == "[STREAM]") {
            info.streams.emplace_back();
            current = &info.streams.back();
        } else if (line == "[FORMAT]") {
            current = &info.format;
        } else if (!line.empty() && line.front() == '[') {
            current = nullptr;
        } else if (current != nullptr) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos) {
                (*current)[line.substr(0, eq)] = line.substr(eq + 1);
            }
        }
    }
    // ok is set only when the format section yielded at least one key. A failed probe leaves it
    // false.
    info.ok = !info.format.empty();
    return info;
}

// ffmpeg prints the SSIM summary to standard error, which is captured in `output`. rfind takes the
// last " All:", and the 5 skips exactly those characters.
double Ssim(const std::filesystem::path& file, const std::filesystem::path& reference) {
    const RunResult run =
        RunProgram({"ffmpeg", "-hide_banner", "-nostats", "-i", file.string(), "-i",
                    reference.string(), "-lavfi", "[0:v][1:v]ssim=shortest=1", "-f", "null", "-"},
                   60);
    const size_t at = run.output.rfind(" All:");
    if (run.exitCode != 0 || at == std::string::npos) {
        return -1;
    }
    return std::strtod(run.output.c_str() + at + 5, nullptr);
}

// Returns -1000 when no measurement appears, and the exit code is not checked. The 13 skips
// "mean_volume: ".
double MeanVolumeDb(const std::filesystem::path& file) {
    const RunResult run = RunProgram({"ffmpeg", "-hide_banner", "-nostats", "-i", file.string(),
                                      "-af", "volumedetect", "-f", "null", "-"},
                                     60);
    const size_t at = run.output.find("mean_volume: ");
    if (at == std::string::npos) {
        return -1000;
    }
    return std::strtod(run.output.c_str() + at + 13, nullptr);
}

// mkdtemp overwrites the XXXXXX in place with a unique name. When it fails, m_path stays
// default-constructed.
TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) != nullptr) {
        m_path = pattern;
    }
}

// The error_code overload keeps the destructor from throwing when removal fails.
TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

// Plain, case-sensitive substring search, so a word counts even inside a longer word; "failed"
// matches "unfailed" too.
bool HasFailureWord(const std::string& text) {
    for (const char* word :
         {"xpxframe", "clntcore.dll", "failed", "Unexpected", "error:", "Error while opening file",
          "exception encounter", "Unknown format", "Unsupported codec"}) {
        if (text.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}
