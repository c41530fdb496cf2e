// SPDX-License-Identifier: GPL-3.0-or-later
// The add-files analysis per file, songs and clips apart: songs are always probed by the
// encoder, clips are read in the program alone. Offscreen, through the main window, the real
// encoder. Prints plain lines of figures.
// Usage: analysis_bench [songs [clips [runs]]]   (defaults 40, 20, 3)

#include "analysis_timing.h"

#include "app/ravelcast_app.h"
#include "power/power_off_request.h"

#include <QApplication>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Stands in for the power-off request the app is built with; ShutDownPC does nothing and returns
// false.
class NoPowerOff : public PowerOffRequest {
public:
    bool ShutDownPC() override { return false; }
};

// Sorts its own copy. An odd count gives the middle value, an even count the mean of the two
// middle ones: {0.04, 0.02, 0.05, 0.03} sorts to 0.02 0.03 0.04 0.05 and gives 0.035.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Returns the first two fields of /proc/loadavg, the 1- and 5-minute load averages, joined by a
// space. If the file cannot be read, both stay empty and the result is a lone space.
std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one;
    std::string five;
    file >> one >> five;
    return one + " " + five;
}

} // namespace

int main(int argc, char** argv) {
    // A platform the caller has already chosen is kept. The variable has to be set before
    // QApplication is built, since Qt picks its platform then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    // atoi gives 0 for text that is not a number. The counts are clamped to at least 0 and runs to
    // at least 1, so "-5" songs become 0 songs.
    const int songs = argc > 1 ? std::max(0, std::atoi(argv[1])) : 40;
    const int clips = argc > 2 ? std::max(0, std::atoi(argv[2])) : 20;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const int songSeconds = 30;
    const int clipSeconds = 10;

    // mkdtemp overwrites the XXXXXX in this array, so afterwards it holds the name of the folder
    // it created.
    char pattern[] = "/tmp/rc-analysis-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::printf("error: no temporary folder\n");
        return 1;
    }
    const fs::path folder = pattern;
    AnalysisMedia media;
    if (!MakeAnalysisMedia(folder, songs, songSeconds, clips, clipSeconds, media)) {
        std::printf("error: ffmpeg could not make the media\n");
        fs::remove_all(folder);
        return 1;
    }
    std::printf("analysis: %d songs (%d s, WAV and MP3 by turns), %d clips (%d s H.264 640x480 "
                "MP4), %d runs, %d processors, load average before %s\n",
                songs, songSeconds, clips, clipSeconds, runs, QThread::idealThreadCount(),
                LoadAverage().c_str());

    NoPowerOff powerOff;
    RavelcastApp app(RC_APPDIR, &powerOff, [] {});
    std::vector<double> songFigures;
    std::vector<double> clipFigures;
    bool ok = true;
    // The loop stops after the first run in which either figure is negative. That run's figures
    // are still stored and printed.
    for (int run = 1; run <= runs && ok; ++run) {
        const double song = AnalysisSecondsPerFile(app, media.songs);
        const double clip = AnalysisSecondsPerFile(app, media.clips);
        // A file count of 0 gives a figure of 0, which still counts as a success.
        ok = song >= 0 && clip >= 0;
        songFigures.push_back(song);
        clipFigures.push_back(clip);
        std::printf("  run %d: audio_s_per_file %.4f video_s_per_file %.4f\n", run, song, clip);
    }
    if (!ok) {
        std::printf("error: not every file got its row\n");
    } else {
        // Only reached when every run succeeded, so both vectors hold one figure per run.
        std::printf("analysis_s_per_file audio %.4f video %.4f (median of %d; target <= 0.05); "
                    "load average after %s\n",
                    Median(songFigures), Median(clipFigures), runs, LoadAverage().c_str());
    }
    fs::remove_all(folder);
    return ok ? 0 : 1;
}
