// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running the programs the benchmarks measure or need (the ffmpeg CLI, our encoder) as plain
// children: no input, standard output thrown away, standard error into a log file, measured
// alone through wait4.

#include <string>
#include <vector>

using Args = std::vector<std::string>;

struct ChildRun {
    bool started = false;
    int exitCode = -1; // -1: ended by a signal
    int signal = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    long peakKb = 0;
    bool ok() const { return started && exitCode == 0; }
};

// Runs argv[0] (looked up along PATH) to its end; standard error goes into `errorFile`, or
// nowhere when it is empty.
ChildRun RunChild(const Args& argv, const std::string& errorFile = {});

// The ffmpeg CLI, quiet and overwriting: "ffmpeg -nostdin -hide_banner -loglevel error -y"
// followed by `args`. True when it exits 0.
bool RunFfmpeg(const Args& args, const std::string& errorFile = {});
