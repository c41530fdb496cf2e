// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How long the add-files command takes per file, on songs and clips made with the ffmpeg CLI:
// the whole command through the main window offscreen, from "Add File" to the closing of the
// analysis dialog, with the real encoder probing every song.

#include <filesystem>
#include <string>
#include <vector>

class RavelcastApp;

struct AnalysisMedia {
    std::vector<std::string> songs; // WAV and MP3 by turns
    std::vector<std::string> clips; // H.264 in MP4
};

// Makes `songs` songs of `songSeconds` and `clips` clips of `clipSeconds` (640 x 480, 25 fps)
// in `folder`. False when ffmpeg failed on one of them.
bool MakeAnalysisMedia(const std::filesystem::path& folder, int songs, int songSeconds, int clips,
                       int clipSeconds, AnalysisMedia& media);

// Chooses `files` in the open dialog and runs the analysis to its end; returns the seconds it
// took per file, or a negative figure when not every file got its row. The list is emptied
// before and after, and the dialog answerers are reset on the way out.
double AnalysisSecondsPerFile(RavelcastApp& app, const std::vector<std::string>& files);
