// SPDX-License-Identifier: GPL-3.0-or-later
// The job run's reading of the encoder's console report: pipe reads joined where a report was
// cut, split into lines at CR LF and fed to the progress monitor until it ends the reading,
// then the piece still held back once the output closes.
//
// Input: the first byte picks the pipe read size, the second the run (bit 0: the retry pass,
// bit 1: an audio-CD source, which also reads the duration into its column); the rest is the
// report.

#include "encoder/output_lines.h"
#include "engine/progress_monitor.h"
#include "engine/report_chunks.h"
#include "fuzz_support.h"

#include <string>

namespace {

std::string JoinedAtCrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            text += "\r\n";
        }
        text += lines[i];
    }
    return text;
}

void CheckUpdates(const ChunkOutcome& outcome) {
    for (const MonitorUpdate& update : outcome.updates) {
        if (update.target == MonitorUpdate::Target::ProgressBar) {
            FUZZ_CHECK(update.barValue >= 0 && update.barValue <= 100);
        }
        if (update.target == MonitorUpdate::Target::ProgressColumn) {
            FUZZ_CHECK(!update.text.empty() && update.text.back() == '%');
        }
    }
    FUZZ_CHECK((outcome.decision == ReadDecision::TerminateAndEnd) ==
               (outcome.cause != ReadingEndCause::None));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const size_t readSize = ReadSizeFrom(data[0]);
    const MonitorSetup setup{(data[1] & 1) != 0, (data[1] & 2) != 0};
    const std::string_view report = FuzzText(data + 2, size - 2);

    ProgressMonitor monitor(setup);
    ReportChunkJoiner joiner;
    std::string chunksSoFar;
    std::string readSoFar;
    bool ended = false;
    const auto feed = [&](const std::string& text) {
        const std::vector<std::string> lines = SplitChunkIntoLines(text);
        // Splitting loses nothing but the line ends it cuts at.
        FUZZ_CHECK(JoinedAtCrLf(lines) == text);
        const ChunkOutcome outcome = monitor.FeedChunk(lines);
        CheckUpdates(outcome);
        if (outcome.decision == ReadDecision::TerminateAndEnd) {
            // Once ended, the reading stays ended with the same cause.
            const ChunkOutcome again = monitor.FeedChunk(lines);
            FUZZ_CHECK(again.decision == ReadDecision::TerminateAndEnd);
            FUZZ_CHECK(again.cause == outcome.cause && again.updates.empty());
            ended = true;
        }
    };

    for (const std::string_view chunk : PipeChunks(report, readSize)) {
        chunksSoFar += chunk;
        const std::string text = joiner.Next(chunk);
        readSoFar += text;
        // What is read, then what is held back, is exactly what came, in order.
        FUZZ_CHECK(chunksSoFar.size() >= readSoFar.size());
        FUZZ_CHECK(chunksSoFar.compare(0, readSoFar.size(), readSoFar) == 0);
        if (!text.empty()) {
            feed(text);
        }
        if (ended) {
            return 0;
        }
    }
    if (joiner.HoldsPiece() && monitor.EndCause() == ReadingEndCause::None) {
        const std::string rest = joiner.TakeRest();
        FUZZ_CHECK(readSoFar + rest == chunksSoFar);
        feed(rest);
    } else {
        FUZZ_CHECK(readSoFar == chunksSoFar);
    }
    FUZZ_CHECK(!joiner.HoldsPiece());
    return 0;
}
