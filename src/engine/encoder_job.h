// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One encoder run for one row: start the encoder, watch its report, show the progress, judge
// the result. Runs on the conversion worker; the windows are reached through EngineUi.

#include <functional>
#include <string>

class ConversionJob;
class EngineUi;

// The encoder's report is read as it arrives: no pause before a read.
inline constexpr int kJobPollDelayMs = 0;

struct EncoderJob {
    std::string commandLine;
    int row = 0;
    std::string sourcePath;     // the row's caption; a ".cda" source gets its Duration rewritten
    std::string outputFilePath; // the file the command writes
    std::string appDir;         // where the runner looks for the encoder first
};

// Runs on the job's thread and returns when the encoder has ended and the row shows its
// verdict. Leaves RetryWanted in the job's flags for the run. Returns false when a file that
// was at the output path before the run is still there: the run did not replace it, and it is
// not this run's to remove.
bool RunEncoderJob(EngineUi& ui, ConversionJob& job, const EncoderJob& run);

// Called on the job's thread at the start of every job run, between the clearing of AbortRequested
// and the look at StopRequested that follows it, so that tests can land a Stop exactly there.
// Not set in the program.
void SetJobStartProbe(std::function<void()> probe);
