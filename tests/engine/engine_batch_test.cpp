// SPDX-License-Identifier: GPL-3.0-or-later
// Several files converted at once, through the real window, run and runner, with the scripted
// fake encoder as "zorir3e.exe": every source has a script of its own, and each script writes
// "+name pid" to a shared log when its encoder starts and "-name" where its job ends, so the test
// can tell which jobs ran side by side. Encoders started a moment apart may write their first
// line in either order; their process ids tell the order in which the program started them.

#include "engine_harness.h"

#include "engine/batch_state.h"
#include "engine/conversion_engine.h"
#include "engine/job_loop.h"
#include "jobs/job_list.h"
#include "settings/settings_location.h"
#include "tools/environment_override.h"
#include "tools/test_folder.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

const std::string kHeader = "write Input #0, avi, from 'in.avi':\\r\\n  Duration: 00:00:02.00, "
                            "start: 0.000000, bitrate: 100 kb/s\\r\\n\n"
                            "write Output #0, mp4, to 'out.mp4':\\r\\n\n";
const std::string kWritesOutput = "output-write converted\n";
const std::string kFinished =
    "write frame=50 q=2.0 size=20kB time=2.00 bitrate=80.0kbits/s\\r\\n\n";

// Frame counts every 100 ms for `steps` steps: a job that is alive however long it runs.
std::string Reports(int steps) {
    std::string text;
    for (int i = 1; i <= steps; ++i) {
        text += "write frame=" + std::to_string(i) +
                " q=2.0 size=1kB time=" + std::to_string(i / 10) + "." + std::to_string(i % 10) +
                "0 bitrate=80.0kbits/s\\r\nsleep 100\n";
    }
    return text;
}

class EngineBatchTest : public ::testing::Test {
protected:
    EngineBatchTest() {
        m_appDir = m_folder.Path() / "app";
        m_scripts = m_folder.Path() / "scripts";
        m_out = m_folder.Path() / "out";
        for (const fs::path& folder : {m_appDir, m_scripts, m_out}) {
            fs::create_directories(folder);
        }
        fs::copy_file(RC_FAKE_ENCODER, EncoderPath());
        m_log = m_folder.File("log.txt");
        ::setenv("RC_FAKE_ENCODER_SCRIPT_DIR", m_scripts.c_str(), 1);
        ::setenv("RC_FAKE_ENCODER_SCRIPT", m_folder.File("no-script.txt").c_str(), 1);
        m_harness = std::make_unique<EngineHarness>(m_appDir.string() + "/");
        m_harness->SetOutputFolder(m_out.string());
    }

    ~EngineBatchTest() override {
        m_harness.reset();
        ::unsetenv("RC_FAKE_ENCODER_SCRIPT_DIR");
        EXPECT_TRUE(NothingLeftRunning(EncoderPath()));
    }

    std::string EncoderPath() const { return (m_appDir / "zorir3e.exe").string(); }
    EngineHarness& H() { return *m_harness; }

    void SetFilesAtOnce(int count) {
        H().App().Engine().AttachFilesAtOnce([count] { return count; });
    }

    // The script the encoder runs for sources of this file name, with the start in the log.
    void Script(const std::string& name, const std::string& body) {
        std::ofstream(m_scripts / (name + ".txt")) << "log " << m_log << " +" << name << " {pid}\n"
                                                   << body;
    }
    std::string EndMark(const std::string& name) const {
        return "log " + m_log + " -" + name + "\n";
    }
    // A job that reports for `steps` x 100 ms and finishes with its file written.
    std::string CleanJob(const std::string& name, int steps) const {
        return kHeader + kWritesOutput + Reports(steps) + kFinished + EndMark(name);
    }

    std::string AddSource(const std::string& name, const std::string& folder = "sources") {
        fs::create_directories(m_folder.Path() / folder);
        const std::string path = (m_folder.Path() / folder / name).string();
        std::ofstream(path) << "source";
        H().AddRow(path);
        return path;
    }

    std::vector<std::string> Log() const {
        std::ifstream file(m_log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // The most jobs the log shows running at one moment.
    int MostAtOnce() const {
        int running = 0;
        int most = 0;
        for (const std::string& line : Log()) {
            running += line.front() == '+' ? 1 : -1;
            most = std::max(most, running);
        }
        return most;
    }

    // The sources in the order their encoders were started.
    std::vector<std::string> Starts() const {
        std::vector<std::pair<long, std::string>> starts;
        for (const std::string& line : Log()) {
            if (line.front() == '+') {
                const auto blank = line.rfind(' ');
                starts.emplace_back(std::stol(line.substr(blank + 1)), line.substr(1, blank - 1));
            }
        }
        std::sort(starts.begin(), starts.end());
        std::vector<std::string> names;
        for (const auto& start : starts) {
            names.push_back(start.second);
        }
        return names;
    }

    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const ShownMessage& m : m_harness->messages) {
            texts.push_back(m.text.toStdString());
        }
        return texts;
    }

    TestFolder m_folder;
    fs::path m_appDir;
    fs::path m_scripts;
    fs::path m_out;
    std::string m_log;
    std::unique_ptr<EngineHarness> m_harness;
};

TEST_F(EngineBatchTest, RowsStartInOrderSideBySideAndTheRunEndsOnce) {
    for (const int atOnce : {2, 3}) {
        SCOPED_TRACE(atOnce);
        H().Form().ClearAllButtonClick();
        H().messages.clear();
        fs::remove(m_log);
        SetFilesAtOnce(atOnce);
        const std::vector<std::string> names = {"a.avi", "b.avi", "c.avi", "d.avi", "e.avi"};
        std::vector<int> shownWhileRunning;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Later rows are shorter, so they would finish first if they started together.
            Script(names[i], CleanJob(names[i], 8 - static_cast<int>(i)));
            AddSource(names[i]);
        }
        std::vector<std::string> timesLeft;
        H().OnProgressChange([&](int, const std::string&) {
            shownWhileRunning.push_back(H().Form().ProgressBar1->value());
            timesLeft.push_back(H().Form().StatusBar1Panels[2]->text().toStdString());
        });
        H().ShutDownBox()->setChecked(false);

        ASSERT_TRUE(H().ConvertAndWait());
        EXPECT_EQ(Starts(), names);
        EXPECT_EQ(MostAtOnce(), atOnce);
        for (int row = 0; row < static_cast<int>(names.size()); ++row) {
            EXPECT_EQ(H().Cell(row, kJobProgress), "Done") << row;
            EXPECT_EQ(H().Cell(row, kJobFrames), "50") << row;
        }
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{kAllDoneText});
        // The bar showed the batch, which never goes back; it is empty after the run, and so is
        // the time left.
        EXPECT_TRUE(std::is_sorted(shownWhileRunning.begin(), shownWhileRunning.end()));
        EXPECT_EQ(H().Form().ProgressBar1->value(), 0);
        // Nothing at first, then minutes and seconds once the speed is known.
        EXPECT_EQ(timesLeft.front(), "");
        EXPECT_TRUE(std::any_of(timesLeft.begin(), timesLeft.end(), [](const std::string& t) {
            return t.starts_with("0:0");
        })) << ::testing::PrintToString(timesLeft);
        EXPECT_EQ(H().Form().StatusBar1Panels[2]->text().toStdString(), "");
        EXPECT_TRUE(H().Form().ConvertNowButton->isEnabled());
        EXPECT_FALSE(H().State().Converting.load());
        H().OnProgressChange(nullptr);
    }
}

TEST_F(EngineBatchTest, StalledJobEndsOnlyItsOwnEncoder) {
    SetFilesAtOnce(2);
    // Short ticks: the stall shows after about 1.2 s, while the neighbour reports for 2.5 s.
    H().Form().ConversionCountTimer->setInterval(150);
    Script("stuck.avi", kHeader + kWritesOutput + Reports(2) + "hang\n");
    Script("busy.avi", CleanJob("busy.avi", 25));
    AddSource("stuck.avi");
    AddSource("busy.avi");
    ASSERT_TRUE(H().ConvertAndWait());
    EXPECT_EQ(H().Cell(0, kJobProgress), "Failed");
    EXPECT_EQ(H().Cell(1, kJobProgress), "Done");
    // The stalled row had its file: no retry.
    EXPECT_EQ(std::count(H().ProgressHistory(0).begin(), H().ProgressHistory(0).end(), "Re-scan"),
              0);
    EXPECT_EQ(MostAtOnce(), 2);
}

TEST_F(EngineBatchTest, EachJobsWatchdogWatchesItsOwnFrameCounts) {
    SetFilesAtOnce(3);
    H().Form().ConversionCountTimer->setInterval(150);
    // Two jobs stall at different moments while the third reports throughout. Each watchdog
    // compares its own job's counts: the early stall must not end the job that is still
    // reporting, nor the one that stalls later.
    Script("early.avi", kHeader + kWritesOutput + Reports(2) + "hang\n");
    Script("late.avi", kHeader + kWritesOutput + Reports(14) + "hang\n");
    Script("busy.avi", CleanJob("busy.avi", 40));
    AddSource("early.avi");
    AddSource("late.avi");
    AddSource("busy.avi");
    // Side by side the state's one-job view is no job's: no watchdog fills it.
    bool viewTouched = false;
    H().OnProgressChange([&](int, const std::string&) {
        viewTouched =
            viewTouched || H().State().Stalled.load() || H().State().StallTicks.load() != 0;
    });
    ASSERT_TRUE(H().ConvertAndWait());
    EXPECT_EQ(MostAtOnce(), 3);
    EXPECT_EQ(H().Cell(0, kJobProgress), "Failed");
    EXPECT_EQ(H().Cell(1, kJobProgress), "Failed");
    EXPECT_EQ(H().Cell(2, kJobProgress), "Done");
    // The late job reported its last count (1.4 s of 2 s) long after the early one was ended.
    EXPECT_EQ(H().Cell(1, kJobFrames), "14");
    const auto& late = H().ProgressHistory(1);
    EXPECT_NE(std::find(late.begin(), late.end(), "70%"), late.end())
        << ::testing::PrintToString(late);
    for (int row = 0; row < 2; ++row) {
        const auto& history = H().ProgressHistory(row);
        EXPECT_EQ(std::count(history.begin(), history.end(), "Re-scan"), 0) << row;
    }
    EXPECT_FALSE(viewTouched);
    H().OnProgressChange(nullptr);
}

TEST_F(EngineBatchTest, StopSideBySideEndsEachJobsOwnEncoderAndNoOther) {
    // Another program's encoder under the same name: side by side, Stop ends the jobs'
    // encoders one by one through their own processes and leaves it running.
    const auto bystander = StartBystanderEncoder(m_folder.Path() / "other", RC_FAKE_ENCODER);
    ASSERT_TRUE(bystander->waitForStarted());

    SetFilesAtOnce(2);
    // The first row is done before the third starts; the second and third are stopped while
    // both run; the fourth is never reached.
    Script("quick.avi", CleanJob("quick.avi", 1));
    for (const std::string name : {"b.avi", "c.avi", "d.avi"}) {
        Script(name, kHeader + kWritesOutput + Reports(1) + "hang\n");
    }
    for (const std::string name : {"quick.avi", "b.avi", "c.avi", "d.avi"}) {
        AddSource(name);
    }
    std::set<int> reporting;
    H().OnProgressChange([&](int row, const std::string& text) {
        if (row > 0 && text.ends_with("%") && reporting.insert(row).second &&
            reporting.size() == 2) {
            QTimer::singleShot(0, H().Form().StopConvertButton, &QToolButton::click);
        }
    });
    ASSERT_TRUE(H().ConvertAndWait());
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kStopQuestionText});
    EXPECT_EQ(Starts(), (std::vector<std::string>{"quick.avi", "b.avi", "c.avi"}));
    EXPECT_EQ(H().Cell(0, kJobProgress), "Done");
    EXPECT_EQ(H().Cell(1, kJobProgress), "Aborted");
    EXPECT_EQ(H().Cell(2, kJobProgress), "Aborted");
    EXPECT_EQ(H().Cell(3, kJobProgress), "");
    EXPECT_EQ(bystander->state(), QProcess::Running);
    EXPECT_TRUE(H().Form().ConvertNowButton->isEnabled());
    bystander->kill();
    bystander->waitForFinished();
    H().OnProgressChange(nullptr);
}

TEST_F(EngineBatchTest, RetryRunsInTheRowsOwnSlot) {
    SetFilesAtOnce(2);
    // The first run fails once its neighbour is under way; its retry, through the second
    // route, has a script of its own.
    Script("retried.avi", kHeader + kWritesOutput + "sleep 300\n" + EndMark("retried.avi") +
                              "write Error while opening file\\r\\n\nsleep 5000\n");
    Script("long.avi", CleanJob("long.avi", 15));
    Script("last.avi", CleanJob("last.avi", 2));
    AddSource("retried.avi");
    AddSource("long.avi");
    AddSource("last.avi");
    H().OnProgressChange([this](int row, const std::string& text) {
        if (row == 0 && text == "Re-scan") {
            Script("retried.avi", CleanJob("retried-again", 3));
        }
    });
    ASSERT_TRUE(H().ConvertAndWait());
    EXPECT_EQ(Starts(),
              (std::vector<std::string>{"retried.avi", "long.avi", "retried.avi", "last.avi"}));
    EXPECT_EQ(MostAtOnce(), 2);
    const auto& history = H().ProgressHistory(0);
    EXPECT_NE(std::find(history.begin(), history.end(), "Re-scan"), history.end());
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(H().Cell(row, kJobProgress), "Done") << row;
    }
    H().OnProgressChange(nullptr);
}

TEST_F(EngineBatchTest, StopAsksOnceAndEndsEveryJob) {
    SetFilesAtOnce(3);
    H().ShutDownBox()->setChecked(true);
    for (const std::string name : {"a.avi", "b.avi", "c.avi", "d.avi"}) {
        Script(name, kHeader + kWritesOutput + Reports(1) + "hang\n");
        AddSource(name);
    }
    std::set<int> reporting;
    H().OnProgressChange([&](int row, const std::string& text) {
        if (text.ends_with("%") && reporting.insert(row).second && reporting.size() == 3) {
            QTimer::singleShot(0, H().Form().StopConvertButton, &QToolButton::click);
        }
    });
    ASSERT_TRUE(H().ConvertAndWait());
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kStopQuestionText});
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(H().Cell(row, kJobProgress), "Aborted") << row;
    }
    EXPECT_EQ(H().Cell(3, kJobProgress), "");
    EXPECT_EQ(Starts().size(), 3u);
    EXPECT_FALSE(H().State().ShutdownPending.load());
    EXPECT_FALSE(H().State().StopRequested.load());
    EXPECT_EQ(H().powerOff.requests, 0);
    H().OnProgressChange(nullptr);
}

TEST_F(EngineBatchTest, TwoJobsNeverShareAnOutputName) {
    SetFilesAtOnce(2);
    // Two sources of one name in two folders, converted into one folder.
    Script("take 1.avi", CleanJob("take 1.avi", 5));
    AddSource("take 1.avi", "first");
    AddSource("take 1.avi", "second");

    // Overwriting off: the second job takes the next free name, as it would after the first.
    ASSERT_TRUE(H().ConvertAndWait());
    EXPECT_EQ(FolderListing(m_out), (std::vector<std::string>{"take 1-1.mp4", "take 1.mp4"}));
    EXPECT_EQ(MostAtOnce(), 2);

    // Overwriting on: both jobs want "take 1.mp4"; the second replaces the first's file only
    // once that job is done, never while it is written.
    fs::remove_all(m_out);
    fs::create_directories(m_out);
    fs::remove(m_log);
    H().OverwriteBox()->setChecked(true);
    H().messages.clear();
    ASSERT_TRUE(H().ConvertAndWait());
    EXPECT_EQ(FolderListing(m_out), std::vector<std::string>{"take 1.mp4"});
    EXPECT_EQ(MostAtOnce(), 1);
    EXPECT_EQ(H().Cell(0, kJobProgress), "Done");
    EXPECT_EQ(H().Cell(1, kJobProgress), "Done");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kAllDoneText});
}

// A library converted with its folder tree kept: each output at its source's place under the
// output folder, a name taken there numbered there, and the same places after a restore.
TEST_F(EngineBatchTest, KeptFolderTreePutsEachOutputAtItsPlace) {
    SetFilesAtOnce(2);
    Script("01 Intro.avi", CleanJob("01 Intro.avi", 2));
    Script("single.avi", CleanJob("single.avi", 2));
    const std::vector<std::pair<std::string, QString>> rows{
        {"Abba/Gold", "Abba/Gold"},
        {"Ärger Band", "Ärger Band"},
        {"loose", ""},              // added by name
        {"sneaky", "../../escape"}, // never lets an output out of the output folder
    };
    for (const auto& [folder, subfolder] : rows) {
        AddSource(folder == "loose" || folder == "sneaky" ? "single.avi" : "01 Intro.avi",
                  "library/" + folder);
        SetJobOutputSubfolder(H().Form().ListView1, H().Form().ListView1->rowCount() - 1,
                              subfolder);
    }
    fs::create_directories(m_out / "Ärger Band");
    std::ofstream(m_out / "Ärger Band" / "01 Intro.mp4") << "an earlier output";

    // Off (as with no setting stored): every output in the output folder itself.
    ASSERT_FALSE(H().App().Form4().CheckBoxKeepFolderTree->isChecked());
    ASSERT_TRUE(H().ConvertAndWait());
    EXPECT_EQ(FolderListing(m_out),
              (std::vector<std::string>{"01 Intro-1.mp4", "01 Intro.mp4", "single-1.mp4",
                                        "single.mp4", "Ärger Band", "Ärger Band/01 Intro.mp4"}));

    const std::vector<std::string> kept{
        "Abba",       "Abba/Gold",  "Abba/Gold/01 Intro.mp4",    "single-1.mp4",
        "single.mp4", "Ärger Band", "Ärger Band/01 Intro-1.mp4", "Ärger Band/01 Intro.mp4"};
    const auto startAfresh = [&] {
        fs::remove_all(m_out);
        fs::create_directories(m_out / "Ärger Band");
        std::ofstream(m_out / "Ärger Band" / "01 Intro.mp4") << "an earlier output";
        H().messages.clear();
    };
    startAfresh();
    H().App().Form4().CheckBoxKeepFolderTree->setChecked(true);
    ASSERT_TRUE(H().ConvertAndWait());
    EXPECT_EQ(FolderListing(m_out), kept);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(H().Cell(row, kJobProgress), "Done") << row;
    }
    EXPECT_FALSE(fs::exists(m_folder.Path() / "escape"));
    EXPECT_FALSE(fs::exists(m_out / "../escape"));

    // A batch left by a program that ended without finishing comes back with its rows'
    // places, and writes to them.
    const TestFolder configHome;
    const EnvironmentOverride config("XDG_CONFIG_HOME", configHome.Path().string());
    BatchState left;
    left.outputFormat = "iPod (*.mp4)";
    left.outputFolder = m_out.string();
    for (int row = 0; row < 4; ++row) {
        SavedRow saved;
        saved.checked = true;
        for (int column = 0; column < kJobColumnCount; ++column) {
            saved.cells.push_back(H().Cell(row, column));
        }
        saved.cells[kJobProgress].clear();
        saved.outputSubfolder = JobOutputSubfolder(H().Form().ListView1, row).toStdString();
        left.rows.push_back(saved);
    }
    fs::create_directories(SettingsFolder());
    std::ofstream(SettingsFolder() + "batch-1-1.state") << FormatBatchState(left);
    H().Form().ClearAllButtonClick();
    startAfresh();
    QStringList questions;
    DialogSeam::SetMessageAnswerer([&questions](const MessageRequest& request) {
        questions << request.text;
        return request.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    H().App().OfferLeftoverBatch();
    EXPECT_EQ(questions, QStringList{QString::fromLatin1(kRestoreBatchQuestionText)});
    ASSERT_EQ(H().Form().ListView1->rowCount(), 4);
    EXPECT_EQ(JobOutputSubfolder(H().Form().ListView1, 1), "Ärger Band");
    ASSERT_TRUE(H().ConvertAndWait());
    EXPECT_EQ(FolderListing(m_out), kept);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
