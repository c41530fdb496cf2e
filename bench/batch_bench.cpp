// SPDX-License-Identifier: GPL-3.0-or-later
// Whole batches through the program against the ffmpeg CLI doing the same jobs.
//
// Two batches are made at start: songs (WAV, 44.1 kHz stereo) to the MP3 profile and short
// clips (640x480 H.264 with AAC sound, in MP4) to the iPod profile. For each batch:
//   - the analysis: the source folder dropped on the job list the way a user drops it, timed
//     from the drop until the analysis is over, per file;
//   - the program, offscreen, through the window and the engine with the real encoder, from
//     "Go Convert " until the run is over, with 1 and with 2 files at once;
//   - the CLI on the same jobs with the options that make it do the same work, one at a time
//     and two at a time (a pool that takes the next job as one ends, like `xargs -P 2`);
//   - our encoder alone on every job, its report drained as it comes, one after the other:
//     what the program adds per job is the 1-at-once batch time less the sum of these,
//     divided by the number of jobs.
// On a shared machine the load drifts while a batch converts, so each run measures its steps in
// one order and the next run in the reverse order, and each figure is the median over the runs.
//
// Usage: batch_bench [--songs N] [--song-seconds S] [--clips N] [--clip-seconds S] [--runs N]

#include "child_runs.h"
#include "transcode_pairs.h"
#include "window_waits.h"

#include "analysis/add_files_flow.h"
#include "analysis/job_list_drop.h"
#include "app/main_window.h"
#include "app/ravelcast_app.h"
#include "command/job_command.h"
#include "encoder/command_line.h"
#include "encoder/encoder_runner.h"
#include "engine/conversion_engine.h"
#include "engine/engine_window.h"
#include "jobs/job_list.h"
#include "power/power_off_request.h"
#include "settings/options_dialog.h"
#include "support/dialog_seam.h"
#include "support/startup_values.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kSongsTwoAtOnceTarget = 0.90;
constexpr double kOneAtOnceTarget = 0.85;
constexpr double kAddedPerJobTargetMs = 50;
constexpr double kAnalysisTargetSeconds = 0.05;

// How often a step in which a job failed is measured before its figure is taken as it is.
constexpr int kAttempts = 3;

const char kMp3FormatText[] = "MP3 - Mpeg Layer3 Audio (*.mp3)";
const char kIpodFormatText[] = "iPod (*.mp4)";

struct Options {
    int songs = 32;
    int songSeconds = 45;
    int clips = 6;
    int clipSeconds = 20;
    int runs = 1;
};

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// This process's processor time: while the program converts, only the program's own threads
// run here (the encoders are children and not counted).
double OwnCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string line;
    std::getline(in, line);
    return line;
}

std::string LastLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        if (!line.empty()) {
            last = line;
        }
    }
    return last;
}

// Runs the jobs `parallel` at a time, each worker taking the next job in list order as soon as
// its last one has ended. Returns the wall seconds; `failure` tells the first failed job.
double RunPool(const std::vector<Args>& jobs, int parallel, const fs::path& logFolder,
               std::string& failure) {
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    const auto start = Clock::now();
    std::vector<std::thread> workers;
    for (int w = 0; w < parallel; ++w) {
        workers.emplace_back([&, w] {
            const fs::path log = logFolder / ("worker" + std::to_string(w) + ".log");
            for (std::size_t i = next++; i < jobs.size(); i = next++) {
                if (!RunChild(jobs[i], log.string()).ok()) {
                    const std::lock_guard<std::mutex> lock(failureMutex);
                    if (failure.empty()) {
                        failure = jobs[i].back() + ": " + LastLine(log);
                    }
                }
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    return SecondsSince(start);
}

void EmptyFolder(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        fs::remove_all(entry.path());
    }
}

// ---- The sources -------------------------------------------------------------------------

std::string Name(const char* stem, int index, const char* extension) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%03d.%s", stem, index + 1, extension);
    return name;
}

// A tone on the left and pink noise on the right: the noise keeps the MP3 encoder as busy as
// music would, where a pure tone would be unusually cheap.
Args SongMaker(const fs::path& file, int index, int seconds) {
    const std::string length = std::to_string(seconds);
    const std::string tone = "sine=frequency=" + std::to_string(220 + 15 * index) +
                             ":sample_rate=44100:duration=" + length;
    const std::string noise =
        "anoisesrc=color=pink:amplitude=0.2:sample_rate=44100:duration=" + length +
        ":seed=" + std::to_string(index + 1);
    return {"ffmpeg",
            "-hide_banner",
            "-loglevel",
            "error",
            "-y",
            "-f",
            "lavfi",
            "-i",
            tone,
            "-f",
            "lavfi",
            "-i",
            noise,
            "-filter_complex",
            "amerge=inputs=2",
            "-c:a",
            "pcm_s16le",
            file.string()};
}

Args ClipMaker(const fs::path& file, int index, int seconds) {
    const std::string length = std::to_string(seconds);
    return {"ffmpeg",
            "-hide_banner",
            "-loglevel",
            "error",
            "-y",
            "-f",
            "lavfi",
            "-i",
            "testsrc2=size=640x480:rate=25:duration=" + length,
            "-f",
            "lavfi",
            "-i",
            "sine=frequency=" + std::to_string(330 + 20 * index) +
                ":sample_rate=44100:duration=" + length,
            "-c:v",
            "libx264",
            "-preset",
            "veryfast",
            "-pix_fmt",
            "yuv420p",
            "-c:a",
            "aac",
            "-b:a",
            "128k",
            "-ac",
            "2",
            file.string()};
}

// ---- Our command lines and the CLI's -----------------------------------------------------

// Whether our command line holds every option of the pair's `ours` list with the same value.
// Options that differ are listed in `differences`.
bool CommandMatches(const std::vector<std::string>& tokens, const Args& ours,
                    std::string& differences) {
    differences.clear();
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const std::string& option = ours[i];
        const bool hasValue = i + 1 < ours.size() && ours[i + 1].rfind('-', 0) != 0;
        const auto found = std::find(tokens.begin(), tokens.end(), option);
        if (found == tokens.end()) {
            differences += " " + option + " missing";
            i += hasValue ? 1 : 0;
            continue;
        }
        if (!hasValue) {
            continue;
        }
        const std::string& want = ours[++i];
        const auto value = std::next(found);
        if (value == tokens.end() || *value != want) {
            differences +=
                " " + option + " " + (value == tokens.end() ? "(none)" : *value) + " not " + want;
        }
    }
    return differences.empty();
}

std::string Joined(const Args& args) {
    std::string text;
    for (const std::string& arg : args) {
        text += (text.empty() ? "" : " ") +
                (arg.find(' ') == std::string::npos ? arg : "'" + arg + "'");
    }
    return text;
}

// ---- The program -------------------------------------------------------------------------

struct Messages {
    std::vector<std::string> unexpected;
};

bool SelectFormat(TForm1& form, const char* text) {
    const int index = form.ComboOutputFormat->findText(QString::fromUtf8(text));
    if (index < 0) {
        return false;
    }
    form.ComboOutputFormat->setCurrentIndex(index);
    form.ComboOutputFormatChange();
    return true;
}

// Drops the folder on the job list as a user would and waits until the analysis is over.
// Returns the seconds it took, or a negative number when the drop was refused.
double AddByDrop(RavelcastApp& app, const fs::path& folder) {
    TForm1& form = app.Form1();
    form.ClearAllButtonClick();
    AddFilesFlow& flow = app.AddFiles();
    if (!flow.AcceptsDroppedFiles()) {
        return -1;
    }
    const StartupValues& values = form.Values();
    const auto start = Clock::now();
    flow.AddDroppedFiles(DroppedSourceFiles({QUrl::fromLocalFile(ToQString(folder))}));
    ServeEventsUntil([&] { return !values.AnalysisRunning && !values.AnalysisDialogShown; });
    return SecondsSince(start);
}

struct RowJob {
    std::string sourcePath;
    JobCommand command;
};

// The command line the program runs for each row, built from the row and the window's
// selections as the job loop builds it.
std::vector<RowJob> RowJobs(RavelcastApp& app) {
    EngineWindow ui(ConversionControls(app.Form1(), &app.Countdown()));
    const JobSettings settings = ui.ReadJobSettings();
    std::vector<RowJob> jobs;
    for (int row = 0; row < ui.RowCount(); ++row) {
        const JobRowSnapshot snapshot = ui.ReadRow(row);
        JobRequest request;
        request.sourcePath = snapshot.sourcePath;
        request.route = FirstPassRoute(request.sourcePath);
        request.rowVideoSize = snapshot.videoSize;
        request.outputExtension =
            QString::fromStdString(snapshot.outputText).trimmed().toLower().toStdString();
        RowJob job;
        job.sourcePath = snapshot.sourcePath;
        BuildJobCommand(settings, request, job.command);
        jobs.push_back(std::move(job));
    }
    return jobs;
}

// From "Go Convert " until the run is over. Rows that do not read "Done" are reported.
double ConvertWithProgram(RavelcastApp& app, int filesAtOnce, const fs::path& out,
                          double& ownCpuSeconds, std::string& problem) {
    app.Form4().SpinFilesAtOnce->setValue(filesAtOnce);
    if (app.Form4().FilesAtOnce() != filesAtOnce) {
        problem = "the options dialog refused " + std::to_string(filesAtOnce) + " files at once";
        return -1;
    }
    EmptyFolder(out);
    TForm1& form = app.Form1();
    const double cpuBefore = OwnCpuSeconds();
    const auto start = Clock::now();
    form.ConvertNowButtonClick();
    ServeEventsUntil([&] { return !app.Engine().RunActive(); });
    const double seconds = SecondsSince(start);
    ownCpuSeconds = OwnCpuSeconds() - cpuBefore;
    std::string rowsNotDone;
    for (int row = 0; row < form.ListView1->rowCount(); ++row) {
        const QString text = JobCellText(form.ListView1, row, kJobProgress);
        if (text != QStringLiteral("Done")) {
            rowsNotDone += " " + std::to_string(row + 1) + " \"" + text.toStdString() + "\"";
        }
    }
    if (!rowsNotDone.empty()) {
        problem = "rows not Done:" + rowsNotDone;
    }
    return seconds;
}

// Our encoder on its own, job after job, its report drained as it comes. Each output is removed
// again so the program's runs find the folder as a user's first run would.
double EncoderAloneSeconds(const std::vector<RowJob>& jobs, const std::string& appDir,
                           std::string& problem) {
    double total = 0;
    for (const RowJob& job : jobs) {
        const JobCommand& command = job.command;
        fs::remove(command.outputFilePath);
        EncoderRunSettings settings;
        settings.pollDelayMs = 0;
        settings.consumeChunk = [](std::string_view) { return RunnerStep::Continue; };
        settings.waitAfterEnd = true;
        settings.appDir = appDir;
        // On a thread of its own the runner simply blocks on the report, where on this thread
        // it would serve the window's events between reads.
        EncoderRunResult run;
        const auto start = Clock::now();
        std::thread([&] { run = EncoderRunner(command.commandLine, settings); }).join();
        total += SecondsSince(start);
        if (!run.started || run.exit != ChildExit::Clean) {
            const char* how = !run.started                       ? "did not start"
                              : run.exit == ChildExit::Signalled ? "ended by signal"
                              : run.exit == ChildExit::NonZero   ? "exit status"
                                                                 : "not waited for";
            problem += (problem.empty() ? "" : "; ") +
                       fs::path(job.sourcePath).filename().string() + " " + how + " " +
                       std::to_string(run.exitValue);
        }
        fs::remove(command.outputFilePath);
    }
    return total;
}

// ---- One batch ---------------------------------------------------------------------------

struct Batch {
    std::string label;      // "songs 32x45s mp3"
    const char* formatText; // the output format entry
    Args candidatePairs;    // the transcode pairs this profile may produce
    fs::path sources;       // the folder dropped on the list
    std::size_t files = 0;
    bool twoAtOnceTargetSet = false; // the song batch has a target for 2 at once
};

struct Figures {
    std::vector<double> analysisPerFile, cli1, cli2, ours1, ours2, alone, ratio1, ratio2, added,
        cpuPerJob;
    // Per step (in the order of the step names): the runs whose last attempt still had a
    // failed job.
    int failedRuns[5] = {0, 0, 0, 0, 0};
};

// Appended to a figure that rests on steps in which jobs failed.
std::string Validity(const Figures& f, std::initializer_list<int> steps) {
    int runs = 0;
    for (const int step : steps) {
        runs = std::max(runs, f.failedRuns[step]);
    }
    return runs == 0 ? std::string()
                     : " NOT VALID: jobs failed in " + std::to_string(runs) + " run(s)";
}

void Warn(const std::string& label, const std::string& what) {
    std::printf("%s: warning: %s\n", label.c_str(), what.c_str());
}

bool MeasureBatch(RavelcastApp& app, const Batch& batch, const fs::path& work, int runs,
                  int twoAtOnce) {
    TForm1& form = app.Form1();
    const char* label = batch.label.c_str();
    if (!SelectFormat(form, batch.formatText)) {
        std::printf("%s: error: no output format \"%s\"\n", label, batch.formatText);
        return false;
    }
    const fs::path out = work / "out";
    const fs::path cliOut = work / "cli";
    const fs::path logs = work / "logs";
    Figures f;
    std::vector<Args> cliJobs;
    std::vector<RowJob> rows;
    for (int run = 0; run < runs; ++run) {
        double analysis = -1;
        for (int attempt = 1; attempt <= kAttempts; ++attempt) {
            analysis = AddByDrop(app, batch.sources);
            if (analysis < 0) {
                std::printf("%s: error: the job list refused the drop\n", label);
                return false;
            }
            const int rowCount = form.ListView1->rowCount();
            if (static_cast<std::size_t>(rowCount) == batch.files) {
                break;
            }
            Warn(batch.label, "run " + std::to_string(run + 1) + ", analysis, attempt " +
                                  std::to_string(attempt) + ": " + std::to_string(rowCount) +
                                  " rows for " + std::to_string(batch.files) + " files" +
                                  (attempt < kAttempts ? " (measured again)" : ""));
            if (attempt == kAttempts) {
                return false;
            }
        }
        f.analysisPerFile.push_back(analysis / batch.files);

        if (run == 0) {
            rows = RowJobs(app);
            const std::vector<std::string> tokens =
                SplitCommandLine(rows.at(0).command.commandLine);
            const BenchSources none;
            const TranscodePair* pair = nullptr;
            std::string differences;
            const std::vector<TranscodePair> pairs = TranscodePairs(none);
            for (const TranscodePair& candidate : pairs) {
                const bool wanted =
                    std::find(batch.candidatePairs.begin(), batch.candidatePairs.end(),
                              candidate.name) != batch.candidatePairs.end();
                if (!wanted) {
                    continue;
                }
                std::string these;
                if (CommandMatches(tokens, candidate.ours, these)) {
                    pair = &candidate;
                    break;
                }
                differences += " " + candidate.name + ":" + these + ";";
            }
            std::printf("%s: our command line (row 1): %s\n", label,
                        rows.at(0).command.commandLine.c_str());
            if (pair == nullptr) {
                std::printf("%s: error: the command line matches none of the CLI option sets"
                            " (%s)\n",
                            label, differences.c_str());
                return false;
            }
            cliJobs.clear();
            for (const RowJob& row : rows) {
                const std::string stem = fs::path(row.sourcePath).stem().string();
                Args job = {"ffmpeg", "-hide_banner", "-loglevel",   "error",
                            "-y",     "-i",           row.sourcePath};
                for (const std::string& arg : pair->cli) {
                    // Ours names an untitled song after its file; the CLI is told the same.
                    job.push_back(arg == "title=source" ? "title=" + stem : arg);
                }
                job.push_back((cliOut / (stem + "." + pair->extension)).string());
                cliJobs.push_back(std::move(job));
            }
            std::printf("%s: CLI options \"%s\" (matching our command line): %s\n", label,
                        pair->name.c_str(), Joined(cliJobs.at(0)).c_str());
        }

        // One order in this run, the reverse in the next, so a change of load on the machine
        // weighs on both sides alike.
        std::string problem;
        double cli1 = 0, cli2 = 0, ours1 = 0, ours2 = 0, alone = 0, cpu1 = 0, cpu2 = 0;
        std::vector<std::function<void()>> steps = {
            [&] { alone = EncoderAloneSeconds(rows, form.Values().AppDir, problem); },
            [&] {
                EmptyFolder(cliOut);
                cli1 = RunPool(cliJobs, 1, logs, problem);
            },
            [&] { ours1 = ConvertWithProgram(app, 1, out, cpu1, problem); },
            [&] {
                EmptyFolder(cliOut);
                cli2 = RunPool(cliJobs, twoAtOnce, logs, problem);
            },
            [&] { ours2 = ConvertWithProgram(app, twoAtOnce, out, cpu2, problem); },
        };
        const std::vector<std::string> stepNames = {"encoder alone", "CLI 1 at a time",
                                                    "ours 1 at once", "CLI 2 at a time",
                                                    "ours 2 at once"};
        std::vector<std::size_t> order = {0, 1, 2, 3, 4};
        if (run % 2 == 1) {
            std::reverse(order.begin(), order.end());
        }
        for (const std::size_t step : order) {
            // A job that fails makes its step's time meaningless. On a shared machine the
            // usual cause is another copy of the program, or a test, ending every encoder of
            // our name at once; the step is measured again then.
            for (int attempt = 1; attempt <= kAttempts; ++attempt) {
                steps[step]();
                if (problem.empty()) {
                    break;
                }
                if (attempt == kAttempts) {
                    ++f.failedRuns[step];
                }
                Warn(batch.label, "run " + std::to_string(run + 1) + ", " + stepNames[step] +
                                      ", attempt " + std::to_string(attempt) + ": " + problem +
                                      (attempt < kAttempts ? " (measured again)" : ""));
                problem.clear();
            }
        }
        f.cli1.push_back(cli1);
        f.cli2.push_back(cli2);
        f.ours1.push_back(ours1);
        f.ours2.push_back(ours2);
        f.alone.push_back(alone);
        f.ratio1.push_back(ours1 / cli1);
        f.ratio2.push_back(ours2 / cli2);
        f.added.push_back(1000 * (ours1 - alone) / batch.files);
        f.cpuPerJob.push_back(1000 * cpu1 / batch.files);
        std::printf("%s: run %d: analysis_s %.2f cli_1_s %.2f ours_1_s %.2f encoder_alone_sum_s "
                    "%.2f cli_2_s %.2f ours_2_s %.2f load %s\n",
                    label, run + 1, analysis, cli1, ours1, alone, cli2, ours2,
                    LoadAverage().c_str());
    }

    std::printf("%s: analysis_s_per_file %.3f (target <= %.2f)\n", label, Median(f.analysisPerFile),
                kAnalysisTargetSeconds);
    std::printf("%s: ours_1_at_once_s %.2f cli_1_at_once_s %.2f ratio %.2f (target <= %.2f)%s\n",
                label, Median(f.ours1), Median(f.cli1), Median(f.ratio1), kOneAtOnceTarget,
                Validity(f, {1, 2}).c_str());
    const std::string twoTarget =
        batch.twoAtOnceTargetSet ? "<= " + Fixed(kSongsTwoAtOnceTarget) : std::string("< 1");
    std::printf("%s: ours_%d_at_once_s %.2f cli_%d_at_once_s %.2f ratio %.2f (target %s)%s\n",
                label, twoAtOnce, Median(f.ours2), twoAtOnce, Median(f.cli2), Median(f.ratio2),
                twoTarget.c_str(), Validity(f, {3, 4}).c_str());
    std::printf("%s: added_per_job_ms %.0f (target <= %.0f) = (ours_1_at_once_s %.2f - "
                "encoder_alone_sum_s %.2f) / %zu jobs; the program's own cpu_ms_per_job %.1f%s\n",
                label, Median(f.added), kAddedPerJobTargetMs, Median(f.ours1), Median(f.alone),
                batch.files, Median(f.cpuPerJob), Validity(f, {0, 2}).c_str());
    return true;
}

bool MakeSources(const fs::path& folder, const fs::path& logs, int count, int seconds,
                 const char* stem, const char* extension,
                 const std::function<Args(const fs::path&, int, int)>& maker) {
    fs::create_directories(folder);
    std::vector<Args> jobs;
    for (int i = 0; i < count; ++i) {
        jobs.push_back(maker(folder / Name(stem, i, extension), i, seconds));
    }
    std::string failure;
    RunPool(jobs, 2, logs, failure);
    if (!failure.empty()) {
        std::printf("error: ffmpeg could not make a source: %s\n", failure.c_str());
        return false;
    }
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        int* target = name == "--songs"          ? &options.songs
                      : name == "--song-seconds" ? &options.songSeconds
                      : name == "--clips"        ? &options.clips
                      : name == "--clip-seconds" ? &options.clipSeconds
                      : name == "--runs"         ? &options.runs
                                                 : nullptr;
        if (target == nullptr || i + 1 >= argc) {
            return false;
        }
        *target = std::atoi(argv[++i]);
    }
    return options.songSeconds > 0 && options.clipSeconds > 0 && options.runs > 0 &&
           options.songs >= 0 && options.clips >= 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::printf("usage: batch_bench [--songs N] [--song-seconds S] [--clips N] "
                    "[--clip-seconds S] [--runs N]\n"
                    "defaults: 32 songs of 45 s, 6 clips of 20 s, 1 run\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    char pattern[] = "/tmp/rc-batch-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::printf("error: no temporary folder\n");
        return 1;
    }
    const fs::path work = pattern;
    for (const char* sub : {"out", "cli", "logs", "config"}) {
        fs::create_directories(work / sub);
    }
    // The program's settings file goes to the temporary folder: the bench starts from the
    // defaults, whatever the user's own file holds, and never writes into it.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((work / "config").string()));
    QApplication application(argc, argv);

    std::printf("load at start: %s\n", LoadAverage().c_str());
    std::printf("Times are wall seconds, medians over %d runs; ratios are ours over the CLI's, "
                "per run, then the median.\n"
                "added_per_job_ms: the program's 1-at-once batch time less the sum of our "
                "encoder's own time on each job, run alone on a plain thread, "
                "per job.\n"
                "analysis_s_per_file: from dropping the source folder on the job list until "
                "the analysis is over, per file.\n",
                options.runs);

    const auto making = Clock::now();
    const fs::path songs = work / "songs";
    const fs::path clips = work / "clips";
    if (!MakeSources(songs, work / "logs", options.songs, options.songSeconds, "song", "wav",
                     SongMaker) ||
        !MakeSources(clips, work / "logs", options.clips, options.clipSeconds, "clip", "mp4",
                     ClipMaker)) {
        fs::remove_all(work);
        return 1;
    }
    std::printf("sources made in %.1f s\n", SecondsSince(making));

    NoPowerOff powerOff;
    RavelcastApp app(RC_APPDIR, &powerOff, [] {});
    Messages messages;
    DialogSeam::SetMessageAnswerer([&messages](const MessageRequest& request) {
        // The end-of-run message is plain information; anything that warns or asks is
        // reported with the figures.
        if (request.icon == QMessageBox::Critical || request.icon == QMessageBox::Warning ||
            !(request.buttons & QMessageBox::Ok)) {
            messages.unexpected.push_back(request.text.toStdString());
        }
        return (request.buttons & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::No;
    });
    app.Form1().show();
    QCoreApplication::processEvents();
    app.Form4().CheckBoxShutDown->setChecked(false);
    app.Form4().CheckBoxOverWrite->setChecked(false);
    app.Form1().Edit1->setText(ToQString(work / "out"));

    const int twoAtOnce = 2;
    if (TForm4::MaxFilesAtOnce() < twoAtOnce) {
        std::printf("warning: %d processor(s): the options dialog allows no %d files at once\n",
                    TForm4::MaxFilesAtOnce(), twoAtOnce);
    }
    const std::string songLabel = "songs " + std::to_string(options.songs) + "x" +
                                  std::to_string(options.songSeconds) + "s mp3";
    const std::string clipLabel = "clips " + std::to_string(options.clips) + "x" +
                                  std::to_string(options.clipSeconds) + "s ipod";
    const std::vector<Batch> batches = {
        {songLabel, kMp3FormatText, {"MP3"}, songs, std::size_t(options.songs), true},
        {clipLabel,
         kIpodFormatText,
         {"iPod H.264", "iPod MPEG-4"},
         clips,
         std::size_t(options.clips),
         false},
    };
    bool ok = true;
    for (const Batch& batch : batches) {
        if (batch.files == 0) {
            continue;
        }
        ok = MeasureBatch(app, batch, work, options.runs, twoAtOnce) && ok;
        for (const std::string& text : messages.unexpected) {
            Warn(batch.label, "message \"" + text + "\"");
        }
        messages.unexpected.clear();
    }
    std::printf("load at end: %s\n", LoadAverage().c_str());
    app.Form1().ClearAllButtonClick();
    fs::remove_all(work);
    return ok ? 0 : 1;
}
