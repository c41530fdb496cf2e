// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/report_chunks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each case feeds its chunks in order to one joiner, and a short tail after a chunk's last line
// end is held back. It comes out at the front of the next chunk's result, so "frame=2 si" joins
// "ze=2kB\r".
TEST(ReportChunkJoiner, HoldsBackOnlyAShortPieceAfterALineEnd) {
    // Exactly kLongestHeldPiece characters after the CR are already too many to hold, so the case
    // using this piece passes its whole chunk on.
    const std::string longPiece(ReportChunkJoiner::kLongestHeldPiece, 'x');
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<std::string> read; // what each chunk lets through
        std::string rest;              // still held back at the end
    } cases[] = {
        {"a report cut by the read waits for its rest",
         {"frame=1 size=1kB\rframe=2 si", "ze=2kB\r"},
         {"frame=1 size=1kB\r", "frame=2 size=2kB\r"},
         ""},
        {"a CR LF stays with its line; the piece after it waits",
         {"Input #0, avi\r\n  Dura", "tion: 00:00:05.00\r\n"},
         {"Input #0, avi\r\n", "  Duration: 00:00:05.00\r\n"},
         ""},
        {"a cut between CR and LF passes both halves on",
         {"frame=1\r", "\nframe=2\r\n"},
         {"frame=1\r", "\nframe=2\r\n"},
         ""},
        {"text without a line end goes on whole",
         {"Input #0, av", "i\r\n"},
         {"Input #0, av", "i\r\n"},
         ""},
        {"a piece as long as a chunk goes on whole", {"a\r" + longPiece}, {"a\r" + longPiece}, ""},
        {"what is held back when the output closes is the rest",
         {"frame=9\rframe=10 q"},
         {"frame=9\r"},
         "frame=10 q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh joiner, so a piece held by one case never reaches the next.
        ReportChunkJoiner joiner;
        std::vector<std::string> read;
        for (const std::string& chunk : c.chunks) {
            read.push_back(joiner.Next(chunk));
        }
        EXPECT_EQ(read, c.read);
        // Only the last case ends holding a piece, and TakeRest hands it over and leaves the
        // joiner empty.
        EXPECT_EQ(joiner.HoldsPiece(), !c.rest.empty());
        EXPECT_EQ(joiner.TakeRest(), c.rest);
        EXPECT_FALSE(joiner.HoldsPiece());
    }
}

} // namespace
