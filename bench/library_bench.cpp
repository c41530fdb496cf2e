// SPDX-License-Identifier: GPL-3.0-or-later
// A whole music library through the window, offscreen, with the scripted stand-in encoder so
// that only the program's own cost shows: a tree of tiny songs in folders of twenty
// (Artist/Album/NN Title.mp3), its top folder dropped on the job list and converted.
// For each size it prints, per file:
//   - the adding time (drop to the end of the analysis; one encoder start per song, as the
//     real encoder reads a song's summary and description in one run);
//   - the time the program adds per job: the run's wall time per job less the stand-in's own
//     time per job when run alone, one after another;
//   - the bytes the window's process writes per job (its write calls, the batch state's
//     journal and snapshots among them);
//   - the window's memory with the list full (resident, and its peak so far);
//   - how long the list's own commands take with the list full, in milliseconds: "Check All
//     Items" after "Uncheck All Items", "Remove Selected Item" on a row in the middle, a change
//     of output format (every row's Output cell), and scrolling to the end and back.
// The sizes grow in one process, so the figures of one line are comparable with the next.
// Usage: library_bench [files...]   (default 100 1000 10000)

#include "window_waits.h"

#include "analysis/add_files_flow.h"
#include "analysis/job_list_drop.h"
#include "app/main_window.h"
#include "app/ravelcast_app.h"
#include "encoder/media_summary_text.h"
#include "engine/conversion_engine.h"
#include "jobs/job_list.h"
#include "settings/options_dialog.h"
#include "support/dialog_seam.h"
#include "support/startup_values.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSongsPerFolder = 20;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A field of /proc/self/<file> ("wchar: 123", "VmRSS:   456 kB") as a number.
long long ProcField(const char* file, const std::string& name) {
    std::ifstream in(std::string("/proc/self/") + file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(name + ":", 0) == 0) {
            return std::atoll(line.c_str() + name.size() + 1);
        }
    }
    return -1;
}

std::string Load() {
    std::ifstream in("/proc/loadavg");
    std::string one, five;
    in >> one >> five;
    return one + " " + five;
}

// `text` as the argument of a "write" line: line feeds escaped.
std::string ScriptText(std::string text) {
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
        text.replace(at, 1, "\\n");
    }
    return text;
}

// The stand-in's script: a song's summary (no picture) and description in one run, as the real
// encoder answers, and a job that reports its header, writes its output and finishes.
std::string StandInScript() {
    const std::string summary = std::string(kMediaSummaryOption);
    return "if-argument " + summary + "\nwrite " + ScriptText(FormatMediaSummary({})) +
           "\nif-argument " + summary +
           "\nwrite Input #0, mp3, from 'song.mp3':\\r\\n  Duration: 00:00:05.00, start: "
           "0.000000, bitrate: 32 kb/s\\r\\n    Stream #0.0: Audio: mp3, 44100 Hz, mono, 32 "
           "kb/s\\r\\n\nif-argument " +
           summary +
           "\nexit 0\n"
           "write Input #0, mp3, from 'song.mp3':\\r\\n  Duration: 00:00:05.00, start: "
           "0.000000, bitrate: 32 kb/s\\r\\n\n"
           "write Output #0, mp3, to 'out.mp3':\\r\\n\n"
           "output-write converted\n"
           "write size=20kB time=5.00 bitrate=32.0kbits/s\\r\\n\n";
}

// The songs of the first `count` files of the library under `top`, made as needed.
void MakeLibrary(const fs::path& top, int count) {
    for (int i = 0; i < count; ++i) {
        const int folder = i / kSongsPerFolder;
        char name[128];
        std::snprintf(name, sizeof name, "Artist %03d/Album %d/%02d Song.mp3", folder / 2,
                      folder % 2, i % kSongsPerFolder + 1);
        const fs::path song = top / name;
        if (!fs::exists(song)) {
            fs::create_directories(song.parent_path());
            std::ofstream(song) << "not really a song";
        }
    }
}

// The stand-in run alone on one job, `runs` times one after another; seconds per run.
double StandInSecondsPerJob(const std::string& encoder, const fs::path& source,
                            const fs::path& outFolder, int runs) {
    const auto start = Clock::now();
    for (int i = 0; i < runs; ++i) {
        const std::string output = (outFolder / ("alone-" + std::to_string(i) + ".mp3")).string();
        std::vector<std::string> args = {encoder,   "-@",         "-y",  "-i",  source.string(),
                                         "-acodec", "libmp3lame", "-ab", "128", output};
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        if (posix_spawn(&pid, encoder.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
            ::waitpid(pid, nullptr, 0);
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    return SecondsSince(start) / runs;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        sizes.push_back(std::max(1, std::atoi(argv[i])));
    }
    if (sizes.empty()) {
        sizes = {100, 1000, 10000};
    }
    const int largest = *std::max_element(sizes.begin(), sizes.end());

    char pattern[] = "/tmp/rc-library-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path work = pattern;
    const fs::path appDir = work / "app";
    fs::create_directories(appDir);
    fs::copy_file(RC_FAKE_ENCODER, appDir / "zorir3e.exe");
    std::ofstream(work / "script.txt") << StandInScript();
    ::setenv("RC_FAKE_ENCODER_SCRIPT", (work / "script.txt").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

    QApplication app(argc, argv);
    DialogSeam::SetMessageAnswerer([](const MessageRequest&) { return QMessageBox::Ok; });
    std::printf("library_bench: songs in folders of %d, the scripted stand-in as the encoder; "
                "load %s\n",
                kSongsPerFolder, Load().c_str());
    std::printf("%8s %12s %12s %14s %14s %12s %10s %10s\n", "files", "add s/file", "run ms/job",
                "added ms/job", "stand-in ms", "bytes/job", "RSS MB", "peak MB");

    MakeLibrary(work / "library", largest);
    NoPowerOff powerOff;
    RavelcastApp ravelcast(appDir.string() + "/", &powerOff, [] {});
    TForm1& form = ravelcast.Form1();
    form.show();
    const int mp3 = form.ComboOutputFormat->findText(QStringLiteral("MP3 (*.mp3)"));
    if (mp3 >= 0) {
        form.ComboOutputFormat->setCurrentIndex(mp3);
        form.ComboOutputFormatChange();
    }
    ravelcast.Form4().CheckBoxOverWrite->setChecked(true);
    ravelcast.Form4().CheckBoxShutDown->setChecked(false);
    ravelcast.Form4().CheckBoxKeepFolderTree->setChecked(true);

    for (const int size : sizes) {
        // The first `size` songs: whole folders, dropped one by one in one selection.
        const fs::path top = work / ("library-" + std::to_string(size));
        fs::remove_all(top);
        fs::create_directories(top);
        for (int i = 0; i < size; ++i) {
            const int folder = i / kSongsPerFolder;
            char name[128];
            std::snprintf(name, sizeof name, "Artist %03d/Album %d/%02d Song.mp3", folder / 2,
                          folder % 2, i % kSongsPerFolder + 1);
            fs::create_directories((top / name).parent_path());
            fs::create_hard_link(work / "library" / name, top / name);
        }
        form.ClearAllButtonClick();
        AddFilesFlow& flow = ravelcast.AddFiles();
        const StartupValues& values = form.Values();
        const auto addStart = Clock::now();
        flow.AddDroppedFiles(DroppedSourceFiles({QUrl::fromLocalFile(ToQString(top))}));
        ServeEventsUntil([&] { return !values.AnalysisRunning && !values.AnalysisDialogShown; });
        const double addSeconds = SecondsSince(addStart);
        const int rows = form.ListView1->rowCount();

        const fs::path out = work / ("out-" + std::to_string(size));
        fs::remove_all(out);
        fs::create_directories(out);
        form.Edit1->setText(ToQString(out));
        // The stand-in alone, before and after the run: on a busy machine its time drifts, and
        // the mean of the two is the fairer basis.
        const fs::path oneSong = work / "library" / "Artist 000/Album 0/01 Song.mp3";
        const std::string standIn = (appDir / "zorir3e.exe").string();
        const double aloneBefore = StandInSecondsPerJob(standIn, oneSong, work, 50);
        const long long writtenBefore = ProcField("io", "wchar");
        const auto runStart = Clock::now();
        form.ConvertNowButton->click();
        ServeEventsUntil([&] { return !ravelcast.Engine().RunActive(); });
        const double runSeconds = SecondsSince(runStart);
        const long long written = ProcField("io", "wchar") - writtenBefore;
        const double alone = (aloneBefore + StandInSecondsPerJob(standIn, oneSong, work, 50)) / 2;
        const double perJob = runSeconds / std::max(rows, 1);
        std::printf("%8d %12.4f %12.2f %14.2f %14.2f %12.0f %10.1f %10.1f\n", rows,
                    addSeconds / std::max(rows, 1), perJob * 1000, (perJob - alone) * 1000,
                    alone * 1000, static_cast<double>(written) / std::max(rows, 1),
                    ProcField("status", "VmRSS") / 1024.0, ProcField("status", "VmHWM") / 1024.0);
        std::fflush(stdout);
        fs::remove_all(out);
        fs::remove_all(top);

        // The list's commands, each timed up to the moment its repaint is done.
        const auto timed = [](const std::function<void()>& command) {
            const auto start = Clock::now();
            command();
            QCoreApplication::processEvents();
            return SecondsSince(start) * 1000;
        };
        form.UncheckAllItems1Click();
        QCoreApplication::processEvents();
        const double checkAll = timed([&] { form.CheckAllItems1Click(); });
        form.ListView1->selectRow(rows / 2);
        const double remove = timed([&] { form.RemoveButtonClick(); });
        const int wav = form.ComboOutputFormat->findText(QStringLiteral("WAV (*.wav)"));
        const double formatChange = timed([&] {
            form.ComboOutputFormat->setCurrentIndex(wav);
            form.ComboOutputFormatChange();
        });
        const double scroll = timed([&] {
            form.ListView1->scrollToBottom();
            QCoreApplication::processEvents();
            form.ListView1->scrollToTop();
        });
        form.ComboOutputFormat->setCurrentIndex(mp3);
        form.ComboOutputFormatChange();
        std::printf("%8s list commands, ms: check all %.1f, remove selected %.1f, format change "
                    "%.1f, scroll to the end and back %.1f\n",
                    "", checkAll, remove, formatChange, scroll);
        std::fflush(stdout);
    }
    std::printf("load at the end %s\n", Load().c_str());
    form.ClearAllButtonClick();
    fs::remove_all(work);
    return 0;
}
