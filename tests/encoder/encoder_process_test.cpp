// SPDX-License-Identifier: GPL-3.0-or-later
// The process layer against real child processes: the scripted fake encoder, copies of
// /bin/sleep, real pipes and real files.

#include "encoder/delay.h"
#include "encoder/encoder_runner.h"
#include "encoder/file_size.h"
#include "encoder/output_lines.h"
#include "encoder/process_killer.h"

#include "encoder/command_line.h"
#include "tools/test_folder.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Declared here for Start, which hands this test process's own environment, with any variables set
// by earlier tests, to each child it spawns.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The file name is appended directly, so RC_TEST_TOOLS_DIR must already end in a separator.
const std::string kFakeEncoder = std::string(RC_TEST_TOOLS_DIR) + "fake_encoder";

// The directory iterator holds a descriptor of its own while it lists, but it does so on every
// count, so comparing a count before with one after still exposes a leaked pipe end.
int OpenDescriptorCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

// duration_cast truncates, so a wait of 649.9 ms reads as 649.
long long MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// True once the process is gone from /proc: exited and collected, not left as a zombie.
bool GoneWithin(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    const fs::path entry = "/proc/" + std::to_string(pid);
    // Polls every 20 ms, so a 5-second limit allows about 250 checks. A zombie keeps its /proc
    // entry, so only a reaped child counts as gone.
    while (Clock::now() < deadline) {
        if (!fs::exists(entry)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Makes the text a single quoted word that the runner's command-line splitting must hand back
// unchanged, as the hostile-arguments test checks.
std::string Quoted(const std::string& text) {
    return "\"" + EscapeForQuotes(text) + "\"";
}

// Each test gets a fresh TestFolder for scripts and records. m_chunks gathers what the default
// consumer receives.
class EncoderRunnerTest : public testing::Test {
protected:
    // Runs the fake encoder with `script` and collects every chunk it delivers.
    EncoderRunResult RunScript(const std::string& script, EncoderRunSettings settings = {},
                               const std::string& arguments = "") {
        // The script is rewritten on each run. The environment variable is process-wide, so every
        // child started after this line inherits it.
        const std::string scriptPath = m_folder.Write("script.txt", script);
        ::setenv("RC_FAKE_ENCODER_SCRIPT", scriptPath.c_str(), 1);
        // A caller's own consumer is kept. Only an empty one is replaced by the collector, which
        // always continues.
        if (!settings.consumeChunk) {
            settings.consumeChunk = [this](std::string_view chunk) {
                m_chunks.emplace_back(chunk);
                return RunnerStep::Continue;
            };
        }
        // arguments is appended without a separator, so it must begin with a blank to stay a
        // separate word.
        return EncoderRunner(Quoted(kFakeEncoder) + arguments, settings);
    }

    TestFolder m_folder;
    std::vector<std::string> m_chunks;
};

TEST_F(EncoderRunnerTest, MissingProgramDoesNotStartAndLeavesNoDescriptorOpen) {
    const std::string notExecutable = m_folder.Write("plain.txt", "echo never\n");
    const int before = OpenDescriptorCount();
    // The cases are a quoted absolute path that does not exist, a bare name found neither in
    // appDir nor along PATH, a file without execute rights, an empty line and a line of blanks
    // only.
    for (const std::string& commandLine :
         {std::string("\"/nonexistent/zorir3e.exe\" -i x"),
          std::string("rc-no-such-program-anywhere -i x"), Quoted(notExecutable), std::string(),
          std::string("   ")}) {
        bool consumerCalled = false;
        EncoderRunSettings settings;
        settings.appDir = m_folder.Path().string() + "/";
        settings.consumeChunk = [&](std::string_view) {
            consumerCalled = true;
            return RunnerStep::Continue;
        };
        const EncoderRunResult result = EncoderRunner(commandLine, settings);
        EXPECT_FALSE(result.started) << commandLine;
        EXPECT_EQ(result.end, EncoderRunEnd::NotStarted) << commandLine;
        EXPECT_FALSE(consumerCalled) << commandLine;
    }
    // The count is compared once, after all five attempts, so a descriptor leaked by any failed
    // start shows up here.
    EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST_F(EncoderRunnerTest, BareNameIsLookedUpInAppDirBeforePath) {
    // "echo" exists along PATH; the copy in the program folder must win.
    fs::create_symlink(kFakeEncoder, m_folder.Path() / "echo");
    // The scripted text replaces the argument "hello", so the output tells which program ran.
    m_folder.Write("script.txt", "write from the program folder");
    ::setenv("RC_FAKE_ENCODER_SCRIPT", m_folder.File("script.txt").c_str(), 1);
    EncoderRunSettings settings;
    settings.appDir = m_folder.Path().string() + "/";
    std::string output;
    settings.consumeChunk = [&](std::string_view chunk) {
        output += chunk;
        return RunnerStep::Continue;
    };
    EXPECT_TRUE(EncoderRunner("echo hello", settings).started);
    EXPECT_EQ(output, "from the program folder");

    output.clear();
    // With appDir pointing nowhere, the same bare name falls through to PATH, and the system echo
    // prints its argument followed by a newline.
    settings.appDir = "/nonexistent/";
    EXPECT_TRUE(EncoderRunner("echo hello", settings).started);
    EXPECT_EQ(output, "hello\n");
}

TEST_F(EncoderRunnerTest, SilentChildEndsTheRunWhenItExits) {
    const int before = OpenDescriptorCount();
    // The child writes nothing and exits after 200 ms. Its closed output is what ends the run, and
    // no chunk is delivered.
    const EncoderRunResult result = RunScript("sleep 200\n");
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.end, EncoderRunEnd::OutputClosed);
    EXPECT_TRUE(m_chunks.empty());
    EXPECT_EQ(OpenDescriptorCount(), before);
    // Even after a run ended by closed output, the runner must reap the child so that no zombie
    // keeps its /proc entry.
    EXPECT_TRUE(GoneWithin(result.processId, std::chrono::seconds(5)));
}

TEST_F(EncoderRunnerTest, WaitAfterEndReturnsOnlyOnceTheChildHasExited) {
    // The child closes its output first and lives on for a while.
    const std::string script = "write bye\nclose-output\nsleep 700\n";
    EncoderRunSettings settings;
    settings.waitAfterEnd = true;
    auto start = Clock::now();
    EncoderRunResult result = RunScript(script, settings);
    EXPECT_EQ(result.end, EncoderRunEnd::OutputClosed);
    // 650 leaves 50 ms of slack below the script's 700 ms sleep, which runs after the output is
    // closed.
    EXPECT_GE(MillisecondsSince(start), 650);
    // Already collected by the runner: nothing left to wait for.
    errno = 0;
    // waitpid failing with ECHILD shows that the runner already collected the status.
    EXPECT_EQ(::waitpid(result.processId, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    settings.waitAfterEnd = false;
    start = Clock::now();
    result = RunScript(script, settings);
    EXPECT_EQ(result.end, EncoderRunEnd::OutputClosed);
    // Without waiting, the run ends as soon as the output closes, well before the 700 ms sleep is
    // over.
    EXPECT_LT(MillisecondsSince(start), 650);
    // Signal 0 only checks that the process still exists.
    EXPECT_EQ(::kill(result.processId, 0), 0) << "the child should still be running";
    EXPECT_TRUE(GoneWithin(result.processId, std::chrono::seconds(5)))
        << "a child nobody waited for must still be reaped";
}

TEST_F(EncoderRunnerTest, WaitedForChildTellsHowItEnded) {
    struct Case {
        const char* name;
        std::string script;
        bool waitAfterEnd;
        // exit is the kind of ending. exitValue holds the exit code for NonZero and the signal
        // number for Signalled, and it is 0 for Clean and NotWaitedFor.
        ChildExit exit;
        int exitValue;
    } cases[] = {
        {"exit 0", "write x\nexit 0\n", true, ChildExit::Clean, 0},
        {"exit 3 after its output", "write x\nexit 3\n", true, ChildExit::NonZero, 3},
        {"killed", "write x\nraise 9\n", true, ChildExit::Signalled, SIGKILL},
        {"terminated", "raise 15\n", true, ChildExit::Signalled, SIGTERM},
        // Output closed first, exit status later: still the status of the end.
        {"closes its output, then fails", "close-output\nsleep 300\nexit 4\n", true,
         ChildExit::NonZero, 4},
        {"not waited for", "exit 3\n", false, ChildExit::NotWaitedFor, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EncoderRunSettings settings;
        settings.waitAfterEnd = c.waitAfterEnd;
        const EncoderRunResult result = RunScript(c.script, settings);
        // Every case ends with closed output, including the killed ones, because the child's death
        // closes its end of the pipe.
        EXPECT_EQ(result.end, EncoderRunEnd::OutputClosed);
        EXPECT_EQ(result.exit, c.exit);
        EXPECT_EQ(result.exitValue, c.exitValue);
        EXPECT_TRUE(GoneWithin(result.processId, std::chrono::seconds(5)));
    }

    // A run ended by its consumer does not wait, so it cannot know.
    EncoderRunSettings settings;
    settings.waitAfterEnd = true;
    settings.consumeChunk = [](std::string_view) { return RunnerStep::EndRun; };
    const EncoderRunResult ended = RunScript("write x\nexit 3\n", settings);
    EXPECT_EQ(ended.end, EncoderRunEnd::EndedByConsumer);
    EXPECT_EQ(ended.exit, ChildExit::NotWaitedFor);
    EXPECT_TRUE(GoneWithin(ended.processId, std::chrono::seconds(5)));
}

TEST_F(EncoderRunnerTest, ChunksAreAtMost255BytesAndEndAtAZeroByte) {
    // The first write holds a zero byte, so only "abc" arrives and the rest of that read is
    // dropped. The 300 ms sleep keeps the 600 a's out of that read, and they arrive split 255 +
    // 255 + 90.
    RunScript("write abc\\0def\\r\\nghi\nsleep 300\nwrite " + std::string(600, 'a') + "\n");
    ASSERT_EQ(m_chunks.size(), 4u);
    EXPECT_EQ(m_chunks[0], "abc");
    EXPECT_EQ(m_chunks[1], std::string(255, 'a'));
    EXPECT_EQ(m_chunks[2], std::string(255, 'a'));
    EXPECT_EQ(m_chunks[3], std::string(90, 'a'));
}

TEST_F(EncoderRunnerTest, EachChunkSplitsIntoLinesAtCrLfOnly) {
    EncoderRunSettings settings;
    // Polling every 10 ms keeps the first write and the one 500 ms later in separate reads.
    settings.pollDelayMs = 10;
    RunScript("write frame= 1\\rframe= 2\\r\\nlone\\nfeed\\r\\n\nsleep 500\nwrite tail\n",
              settings);
    ASSERT_EQ(m_chunks.size(), 2u);
    // A lone \r or \n stays inside its line, and the trailing \r\n leaves an empty final line.
    EXPECT_EQ(SplitChunkIntoLines(m_chunks[0]),
              (std::vector<std::string>{"frame= 1\rframe= 2", "lone\nfeed", ""}));
    EXPECT_EQ(SplitChunkIntoLines(m_chunks[1]), (std::vector<std::string>{"tail"}));
}

TEST_F(EncoderRunnerTest, HostileArgumentsArriveUnchangedWithoutAShell) {
    const std::string marker = m_folder.File("shell-ran");
    const std::vector<std::string> arguments = {
        "plain",
        "with  blanks",
        "quote\"in\"side",
        "\"",
        "$(touch " + marker + ")",
        "`touch " + marker + "`",
        "; touch " + marker,
        "a | b && c > d",
        "trailing\\",
        "two trailing\\\\",
        "back\\slash and \\\" quote",
        "",
        "tab\there",
        "*",
        "DS:\\\\C:\\Clips\\Party.avi",
        "gr\xC3\xBC\xC3\x9F",
    };
    std::string commandLine;
    for (const std::string& argument : arguments) {
        // Each argument is quoted on its own and preceded by a blank, so the runner must split the
        // line back into exactly these words.
        commandLine += " " + Quoted(argument);
    }
    // Unquoted words split at blanks and keep everything else.
    commandLine += " ;semi $HOME";
    // The fake encoder writes its argv to this file, each entry ending in a zero byte.
    const std::string record = m_folder.File("argv.bin");
    const EncoderRunResult result = RunScript("record-argv " + record + "\n", {}, commandLine);
    ASSERT_TRUE(result.started);

    std::ifstream file(record, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    std::vector<std::string> received;
    // The loop takes the text up to each zero byte and resumes just past it.
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = bytes.find('\0', start);
        received.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> expected = arguments;
    expected.push_back(";semi");
    expected.push_back("$HOME");
    ASSERT_FALSE(received.empty());
    // The first entry is the program path itself, without its quotes.
    EXPECT_EQ(received.front(), kFakeEncoder);
    EXPECT_EQ(std::vector<std::string>(received.begin() + 1, received.end()), expected);
    // The marker would exist only if a shell had run one of the touch commands.
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(EncoderRunnerTest, CallbacksAndTheTimeLimitEndTheRunWithoutEndingTheChild) {
    struct Case {
        const char* name;
        EncoderRunSettings settings;
        EncoderRunEnd end;
        size_t chunks;
    };
    EncoderRunSettings byCheck;
    // beforeRead ends the run before any read, so no chunk is seen.
    byCheck.beforeRead = [] { return RunnerStep::EndRun; };
    EncoderRunSettings byConsumer;
    byConsumer.consumeChunk = [this](std::string_view chunk) {
        m_chunks.emplace_back(chunk);
        return RunnerStep::EndRun;
    };
    EncoderRunSettings byTime;
    // The script writes once and then hangs, so only the 300 ms limit can end this case, after its
    // one chunk.
    byTime.timeLimitMs = 300;
    const Case cases[] = {
        {"check", byCheck, EncoderRunEnd::EndedByCheck, 0},
        {"consumer", byConsumer, EncoderRunEnd::EndedByConsumer, 1},
        {"time limit", byTime, EncoderRunEnd::TimeLimitReached, 1},
    };
    for (const Case& c : cases) {
        m_chunks.clear();
        const int before = OpenDescriptorCount();
        const EncoderRunResult result = RunScript("write hello\nhang\n", c.settings);
        EXPECT_EQ(result.end, c.end) << c.name;
        EXPECT_EQ(m_chunks.size(), c.chunks) << c.name;
        EXPECT_EQ(OpenDescriptorCount(), before) << c.name;
        // The runner leaves the child alone; once it is ended it must still be collected.
        EXPECT_EQ(::kill(result.processId, SIGKILL), 0) << c.name;
        EXPECT_TRUE(GoneWithin(result.processId, std::chrono::seconds(5))) << c.name;
    }
}

TEST_F(EncoderRunnerTest, RunsOnAWorkerThread) {
    EncoderRunResult result;
    std::thread worker([&] {
        EncoderRunSettings settings;
        // With polls every 50 ms and the writes 100 ms apart, the two arrive as separate chunks,
        // the first keeping its \r\n.
        settings.pollDelayMs = 50;
        settings.waitAfterEnd = true;
        result = RunScript("write one\\r\\n\nsleep 100\nwrite two\n", settings);
    });
    // The worker writes result and m_chunks, so both are read only after join.
    worker.join();
    EXPECT_EQ(result.end, EncoderRunEnd::OutputClosed);
    EXPECT_EQ(m_chunks, (std::vector<std::string>{"one\r\n", "two"}));
}

TEST_F(EncoderRunnerTest, WaitingForOutputOnTheUiThreadServesEvents) {
    // The child keeps quiet for a while; a timer due meanwhile must fire before the output.
    std::vector<std::string> order;
    // The timer fires 100 ms in, while the runner waits on a child that stays silent for 600 ms.
    // It can only run if that wait serves Qt events.
    QTimer::singleShot(100, [&] { order.push_back("timer"); });
    EncoderRunSettings settings;
    settings.consumeChunk = [&](std::string_view chunk) {
        order.emplace_back(chunk);
        return RunnerStep::Continue;
    };
    RunScript("sleep 600\nwrite late\n", settings);
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "late"}));
}

TEST(Delay, ServesEventsOnTheUiThreadAndSleepsElsewhere) {
    bool fired = false;
    QTimer::singleShot(30, [&] { fired = true; });
    auto start = Clock::now();
    // This is the thread that owns QCoreApplication, so Delay runs events and the 30 ms timer
    // fires inside the 150 ms.
    Delay(150);
    EXPECT_GE(MillisecondsSince(start), 150);
    EXPECT_TRUE(fired);

    long long workerMs = 0;
    // A worker thread has no events to serve, so only the elapsed time is checked.
    std::thread worker([&] {
        const auto workerStart = Clock::now();
        Delay(120);
        workerMs = MillisecondsSince(workerStart);
    });
    worker.join();
    EXPECT_GE(workerMs, 120);
}

// Starts `program` with arguments; the caller collects it.
pid_t Start(const std::string& program, const std::vector<std::string>& args) {
    // posix_spawn takes argv as char* const[], hence the casts. The list must end in nullptr.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    // A failed spawn is reported here and leaves pid at -1.
    EXPECT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    return pid;
}

bool EndedByKill(pid_t pid) {
    int status = 0;
    // The test collects each child itself and reports whether SIGKILL ended it.
    return ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Never the real encoder's name: other programs on this machine may be running it. Names stay
// within the kernel's 15-byte command name.
std::string DummyName(const char* prefix) {
    // With "rck" and a seven-digit pid the name is 3 + 7 + 4 = 14 bytes.
    return prefix + std::to_string(::getpid()) + ".exe";
}

TEST(ProcessKiller, EndsEveryProcessOfTheNameInAnyCase) {
    TestFolder folder;
    const std::string name = DummyName("rck");
    const std::string copy = folder.File(name);
    fs::copy_file("/bin/sleep", copy);
    // The copy must be runnable, so the owner gets execute rights.
    fs::permissions(copy, fs::perms::owner_all);

    const pid_t first = Start(copy, {"60"});
    const pid_t second = Start(copy, {"60"});
    // Upper-casing the name checks that matching ignores case.
    std::string upper = name;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_TRUE(ProcessKiller(upper));
    EXPECT_TRUE(EndedByKill(first));
    EXPECT_TRUE(EndedByKill(second));
    EXPECT_FALSE(ProcessKiller(name)) << "nothing of that name is left";

    // The whole path names it as well.
    const pid_t third = Start(copy, {"60"});
    // A full path names the program as well as a bare name does.
    EXPECT_TRUE(ProcessKiller(copy));
    EXPECT_TRUE(EndedByKill(third));
}

TEST(ProcessKiller, MatchesTheNameAProgramWasStartedByThroughALink) {
    // How a test program folder offers the fake encoder as the encoder.
    TestFolder folder;
    const std::string name = DummyName("rcl");
    // The process runs under the link's name while the binary is sleep, so matching must use the
    // name it was started by.
    fs::create_symlink("/bin/sleep", folder.Path() / name);
    const pid_t linked = Start(folder.File(name), {"60"});
    EXPECT_TRUE(ProcessKiller(name));
    EXPECT_TRUE(EndedByKill(linked));
}

TEST(ProcessKiller, NeverEndsTheCallingProcess) {
    // This is the test program's own path. Neither it nor an empty name may end anything.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    EXPECT_FALSE(ProcessKiller(self));
    EXPECT_FALSE(ProcessKiller(""));
}

TEST(FileSizeText, ReportsSizesAndLeavesMissingFilesAlone) {
    TestFolder folder;
    const std::string empty = folder.Write("empty.mp4", "");
    const std::string sized = folder.Write("clip.mp4", std::string(12345, 'x'));
    folder.Write("a1.mp4", "1");
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {folder.File("missing.mp4"), "kept"},
        {folder.File("missing/below.mp4"), "kept"},
        {empty + "/below.mp4", "kept"},  // a file where a folder should be
        {folder.File("a*.mp4"), "kept"}, // no wildcards on Linux
        {empty, "0"},
        {sized, "12345"},
        {folder.Path().string(), "0"},              // a folder is no output
        {folder.File(std::string(300, 'n')), "nil"} // the lookup itself fails
    };
    for (const auto& c : cases) {
        // Each case starts from "kept", so a case that leaves the text alone can be told apart
        // from one that writes "0".
        std::string text = "kept";
        FileSizeText(c.path, text);
        EXPECT_EQ(text, c.expected) << c.path;
    }
}

} // namespace

int main(int argc, char** argv) {
    // Delay and the runner serve events only on the thread that owns the application.
    QCoreApplication app(argc, argv);
    // Runs after QCoreApplication exists, so every test runs on the thread that owns it.
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
