// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis_timing.h"

#include "child_runs.h"

#include "app/main_window.h"
#include "app/ravelcast_app.h"
#include "support/dialog_seam.h"

#include <QFile>
#include <QTableWidget>
#include <QToolButton>

#include <chrono>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

} // namespace

// The media is cleared first. After a failed copy it keeps only the paths copied before the error.
bool MakeAnalysisMedia(const fs::path& folder, int songs, int songSeconds, int clips,
                       int clipSeconds, AnalysisMedia& media) {
    media = {};
    // One of each is made and then copied: the analysis reads every copy afresh, and making
    // forty songs would take longer than analysing them.
    const std::string wav = (folder / "song-source.wav").string();
    const std::string mp3 = (folder / "song-source.mp3").string();
    const std::string mp4 = (folder / "clip-source.mp4").string();
    const std::string songLength = std::to_string(songSeconds);
    // With songSeconds 30 this reads "sine=frequency=440:sample_rate=44100:duration=30".
    const std::string tone = "sine=frequency=440:sample_rate=44100:duration=" + songLength;
    // The MP3 is encoded from the WAV, so it is only tried once the WAV was made. With no songs,
    // ffmpeg is not run for them at all.
    if (songs > 0 && (!RunFfmpeg({"-f", "lavfi", "-i", tone, "-ac", "2", wav}) ||
                      !RunFfmpeg({"-i", wav, "-c:a", "libmp3lame", "-b:a", "192k", mp3}))) {
        return false;
    }
    // Neither lavfi source is given a length here; the output option -t cuts both to clipSeconds.
    if (clips > 0 &&
        !RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=640x480:rate=25", "-f", "lavfi", "-i",
                    "sine=frequency=440:sample_rate=44100", "-t", std::to_string(clipSeconds),
                    "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", mp4})) {
        return false;
    }
    // The error_code overload of copy_file does not throw. Any failed copy ends the call with
    // false.
    std::error_code error;
    for (int number = 1; number <= songs; ++number) {
        // Odd numbers are WAV and even numbers MP3, so 3 songs give song1.wav, song2.mp3 and
        // song3.wav.
        const bool asWav = number % 2 == 1;
        const fs::path song =
            folder / ("song" + std::to_string(number) + (asWav ? ".wav" : ".mp3"));
        fs::copy_file(asWav ? wav : mp3, song, fs::copy_options::overwrite_existing, error);
        if (error) {
            return false;
        }
        media.songs.push_back(song.string());
    }
    for (int number = 1; number <= clips; ++number) {
        const fs::path clip = folder / ("clip" + std::to_string(number) + ".mp4");
        fs::copy_file(mp4, clip, fs::copy_options::overwrite_existing, error);
        if (error) {
            return false;
        }
        media.clips.push_back(clip.string());
    }
    return true;
}

// An empty list returns 0 without touching the window, so callers never read it as a failure.
double AnalysisSecondsPerFile(RavelcastApp& app, const std::vector<std::string>& files) {
    if (files.empty()) {
        return 0;
    }
    QStringList chosen;
    for (const std::string& file : files) {
        chosen.push_back(QFile::decodeName(QByteArray::fromStdString(file)));
    }
    // The answerer holds a reference to chosen, which stays alive until ResetAnswerers below. The
    // dialog's selected filter is passed back unchanged.
    DialogSeam::SetOpenFilesAnswerer([&chosen](const OpenFilesRequest& request) {
        return OpenFilesAnswer{chosen, request.selectedFilter};
    });
    DialogSeam::SetMessageAnswerer([](const MessageRequest&) { return QMessageBox::Ok; });
    TForm1& form = app.Form1();
    // The list is emptied first, so the row count afterwards counts only the files added by this
    // click.
    form.ListView1->setRowCount(0);

    // The click returns once the analysis dialog has closed again.
    const auto start = std::chrono::steady_clock::now();
    form.AddFileButton->click();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    // With 20 files and 19 rows the result is -1.
    const bool complete = form.ListView1->rowCount() == static_cast<int>(files.size());
    form.ListView1->setRowCount(0);
    DialogSeam::ResetAnswerers();
    // For example, 40 files in 1.6 s give 0.04 s per file.
    return complete ? took.count() / static_cast<double>(files.size()) : -1;
}
