// SPDX-License-Identifier: GPL-3.0-or-later
// A batch outlives the program: the program, a process of its own here, is killed in the middle
// of a batch with the real encoder; its encoder ends with it, leaves no unfinished file under
// an output name, and the next start offers the batch back.

#include "engine_harness.h"

#include "encoder/encoder_contract.h"
#include "engine/batch_state.h"
#include "engine/batch_state_files.h"
#include "jobs/job_list.h"
#include "settings/settings_location.h"
#include "tools/test_folder.h"
#include "transcoder/media_tools.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kEncoder = std::string(RC_APPDIR) + "zorir3e.exe";

std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::vector<std::string> BatchFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const std::string& name : FolderListing(folder)) {
        if (name.rfind("batch-", 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

// Encoders started by the program with process id `program`: they carry its id in their
// environment, and keep it after the program is gone and they have a new parent.
std::vector<int> EncodersOf(pid_t program) {
    const std::string mark =
        std::string(kParentProcessVariable) + "=" + std::to_string(program) + '\0';
    std::vector<int> found;
    for (const int pid : ProcessesRunning(kEncoder)) {
        const std::string environment = FileText("/proc/" + std::to_string(pid) + "/environ");
        if (environment.find(mark) != std::string::npos) {
            found.push_back(pid);
        }
    }
    return found;
}

// Four short sources, the second long enough to be caught converting.
class Sources {
public:
    Sources() {
        for (const char* name : {"one", "two", "three", "four"}) {
            const bool isLong = std::string(name) == "two";
            const fs::path file = m_folder.Path() / (std::string(name) + ".avi");
            MakeMedia({"-f", "lavfi", "-i",
                       isLong ? "testsrc=size=640x480:rate=25" : "testsrc=size=160x120:rate=25",
                       "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t",
                       isLong ? "30" : "1", "-c:v", "mpeg4", "-q:v", "8", "-c:a", "libmp3lame",
                       file.string()});
            m_paths.push_back(file.string());
        }
    }
    const std::vector<std::string>& Paths() const { return m_paths; }

private:
    TestFolder m_folder;
    std::vector<std::string> m_paths;
};

const Sources& SharedSources() {
    static const Sources sources;
    return sources;
}

class BatchSurvivalTest : public ::testing::Test {
protected:
    BatchSurvivalTest() {
        m_out = m_folder.Path() / "out";
        m_configHome = m_folder.Path() / "config";
        m_stateFolder = m_configHome / "Kestrel" / "Ravelcast";
        fs::create_directories(m_out);
    }
    ~BatchSurvivalTest() override { EXPECT_TRUE(NothingLeftRunning(kEncoder)); }

    // Starts the program with its own configuration folder; what it prints goes to `log`.
    pid_t Start(const std::vector<std::string>& args, const fs::path& log) {
        std::vector<std::string> all = {RC_BATCH_DRIVER};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : all) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        // Everything the child needs is made before the fork: between fork and exec only
        // async-signal-safe calls may be made in a program with threads.
        std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + m_configHome.string(),
                                                "QT_QPA_PLATFORM=offscreen"};
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view text = *entry;
            if (text.rfind("XDG_CONFIG_HOME=", 0) != 0 && text.rfind("QT_QPA_PLATFORM=", 0) != 0) {
                environment.emplace_back(text);
            }
        }
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        const std::string logPath = log.string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, STDOUT_FILENO);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        return pid;
    }

    // Waits for the program's normal end and returns what it printed.
    std::string Finish(pid_t pid, const fs::path& log) {
        int status = -1;
        const bool ended = PollUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; },
                                     std::chrono::seconds(180));
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        return FileText(log);
    }

    // Starts the four-row batch and kills the program with SIGKILL while the second row
    // converts. Returns the first output's bytes.
    std::string KillWhileSecondRowConverts() {
        std::vector<std::string> args = {"yes", m_out.string(), "--convert"};
        const auto& paths = SharedSources().Paths();
        args.insert(args.end(), paths.begin(), paths.end());
        const pid_t pid = Start(args, m_folder.Path() / "first.log");
        std::error_code error;
        // Caught once the state on disk has the first row's verdict and the second row
        // running, and the second row's encoder is writing.
        const bool caught = PollUntil(
            [&] {
                const std::optional<BatchState> state = OwnState();
                return state && state->rows.size() == 4 &&
                       state->rows[0].cells[kJobProgress] == "Done" &&
                       state->rows[1].phase == SavedRowPhase::Running &&
                       fs::file_size(m_out / "two.mp4", error) > 0 && !error;
            },
            std::chrono::seconds(120));
        if (caught) {
            // Another program starting now must not take up this running program's batch.
            EXPECT_FALSE(TakeLeftoverBatch(m_stateFolder.string() + "/").has_value());
            const std::vector<std::string> files = BatchFiles(m_stateFolder);
            EXPECT_EQ(std::count_if(files.begin(), files.end(),
                                    [](const std::string& name) {
                                        return name.size() > 6 &&
                                               name.substr(name.size() - 6) == ".state";
                                    }),
                      1);
        }
        EXPECT_EQ(EncodersOf(pid).size(), 1u);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        EXPECT_TRUE(caught) << "the second row was not caught converting";

        // Its encoder ends with it, and takes its unfinished file with it.
        EXPECT_TRUE(
            PollUntil([pid] { return EncodersOf(pid).empty(); }, std::chrono::milliseconds(1000)));
        EXPECT_EQ(FolderListing(m_out), std::vector<std::string>{"one.mp4"});
        EXPECT_NEAR(Probe(m_out / "one.mp4").Duration(), 1.0, 0.3);
        return FileText(m_out / "one.mp4");
    }

    // The running program's state file as it stands.
    std::optional<BatchState> OwnState() const {
        for (const std::string& name : BatchFiles(m_stateFolder)) {
            if (name.size() > 6 && name.substr(name.size() - 6) == ".state") {
                // The snapshot, with what the journal beside it adds.
                std::optional<BatchState> state = ParseBatchState(FileText(m_stateFolder / name));
                if (state) {
                    ApplyJournal(*state, FileText(m_stateFolder /
                                                  (name.substr(0, name.size() - 6) + ".journal")));
                }
                return state;
            }
        }
        return std::nullopt;
    }

    TestFolder m_folder;
    fs::path m_out;
    fs::path m_configHome;
    fs::path m_stateFolder;
};

const std::string kQuestionLine = "message\tConfirm\t" +
                                  std::to_string(static_cast<int>(QMessageBox::Question)) + "\t" +
                                  kRestoreBatchQuestionText + "\n";

TEST_F(BatchSurvivalTest, KilledMidBatchIsRestoredAndFinished) {
    const std::string first = KillWhileSecondRowConverts();

    const fs::path log = m_folder.Path() / "second.log";
    const std::string printed = Finish(Start({"yes", m_out.string(), "--convert"}, log), log);
    EXPECT_NE(printed.find(kQuestionLine), std::string::npos) << printed;
    // The rows come back in their order: the first with its verdict and unchecked, the one
    // cut off checked with an empty Progress, like the one not yet reached. The run converts
    // all but the first (it empties every Progress cell as it begins).
    const auto& paths = SharedSources().Paths();
    std::ostringstream restored;
    std::ostringstream ended;
    restored << "restored\nrow\t0\tDone\t" << paths[0] << "\n";
    ended << "ended\nrow\t0\t\t" << paths[0] << "\n";
    for (std::size_t i = 1; i < paths.size(); ++i) {
        restored << "row\t1\t\t" << paths[i] << "\n";
        ended << "row\t1\tDone\t" << paths[i] << "\n";
    }
    EXPECT_NE(printed.find(restored.str()), std::string::npos) << printed;
    EXPECT_NE(printed.find(ended.str()), std::string::npos) << printed;
    EXPECT_EQ(FolderListing(m_out),
              (std::vector<std::string>{"four.mp4", "one.mp4", "three.mp4", "two.mp4"}));
    EXPECT_TRUE(FileText(m_out / "one.mp4") == first);
    EXPECT_NEAR(Probe(m_out / "two.mp4").Duration(), 30.0, 0.5);
    for (const char* name : {"three.mp4", "four.mp4"}) {
        EXPECT_NEAR(Probe(m_out / name).Duration(), 1.0, 0.3) << name;
    }
    // A normal end leaves nothing behind.
    EXPECT_EQ(BatchFiles(m_stateFolder), std::vector<std::string>{});
}

TEST_F(BatchSurvivalTest, RestoreDeclinedStartsEmpty) {
    KillWhileSecondRowConverts();

    const fs::path log = m_folder.Path() / "second.log";
    const std::string printed = Finish(Start({"no", m_out.string(), "--convert"}, log), log);
    EXPECT_NE(printed.find(kQuestionLine), std::string::npos) << printed;
    EXPECT_NE(printed.find("There is no file to convert!"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("row\t"), std::string::npos) << printed;
    EXPECT_EQ(BatchFiles(m_stateFolder), std::vector<std::string>{});
}

// State files that are not a whole state of this version are removed without a question, and
// never touch the list.
TEST(BatchStateFiles, DamagedForeignOrNewerStateIsRemovedWithoutAQuestion) {
    BatchState state;
    state.outputFormat = "iPod (*.mp4)";
    state.outputFolder = "/tmp";
    SavedRow row;
    row.checked = true;
    row.cells = {"/tmp/a.avi", "", "", "", "mp4", "", ""};
    state.rows.push_back(row);
    const std::string good = FormatBatchState(state);
    std::string newer = good;
    newer.replace(newer.find(" 1\n"), 3, " 2\n");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"cut short", good.substr(0, good.size() - 4)},
        {"cut inside a line", good.substr(0, good.size() / 2)},
        {"garbage", std::string("\x7f"
                                "ELF\x02\x01\x01\0\0garbage\nend\n",
                                22)},
        {"foreign text", "[General]\nOutputDir=/tmp\nend\n"},
        {"newer format", newer},
        {"empty", ""},
        {"no rows", FormatBatchState(BatchState{})},
    };
    // A settings folder of its own, so that no other test's state can be offered here.
    TestFolder configHome;
    ::setenv("XDG_CONFIG_HOME", configHome.Path().c_str(), 1);
    EngineHarness harness(RC_APPDIR);
    const fs::path folder = SettingsFolder();
    fs::create_directories(folder);
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        const fs::path file = folder / "batch-1-1.state";
        std::ofstream(file, std::ios::binary) << text;
        harness.App().OfferLeftoverBatch();
        EXPECT_TRUE(harness.messages.empty());
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(fs::exists(folder / "batch-1-1.lock"));
        EXPECT_EQ(harness.Form().ListView1->rowCount(), 0);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
