// SPDX-License-Identifier: GPL-3.0-or-later
// zorir3e.exe: the converter the main program runs for every probe and every job. It speaks
// the old FFmpeg command-line dialect and writes the console report the program reads.

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "cli/arguments.h"
#include "cli/console_report.h"
#include "cli/media_summary.h"
#include "encoder/encoder_contract.h"
#include "encoder/media_summary_text.h"
#include "output/output_file.h"
#include "transcode_job.h"

int main(int argc, char** argv) {
    // The libraries' own messages stay quiet: their wording ("failed", "error", "time") would be
    // read by the main program as failures and progress values.
    av_log_set_level(AV_LOG_QUIET);
    // A reader that went away must not end a conversion halfway.
    std::signal(SIGPIPE, SIG_IGN);
    // Past a file size limit a write fails like on a full disk, and is reported as a failure.
    std::signal(SIGXFSZ, SIG_IGN);
    // The encoder ends with the program that started it, whatever ends that program: the
    // kernel sends SIGTERM when the starting thread goes, and the handler removes an unfinished
    // output. The program may have gone before the request was made; then the encoder has a
    // new parent already and ends at once.
    RemoveUnfinishedOutputOnTermination();
    if (const char* parent = std::getenv(kParentProcessVariable)) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (std::to_string(::getppid()) != parent) {
            return 1;
        }
    }

    std::vector<std::string> args(argv + 1, argv + argc);
    if (AsksForMediaSummary(args)) {
        return RunMediaSummary(args);
    }
    ConsoleReport report;
    const ParsedArguments parsed = ParseArguments(args);
    if (!parsed.options.quietBanner) {
        report.Line("zorir3e.exe, a video and audio converter on FFmpeg's libraries", Fit::Any);
    }
    if (!parsed.Ok()) {
        report.Line(parsed.error);
        return 1;
    }
    return RunTranscode(parsed.options, report);
}
