// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pipe hands the encoder's report over in reads of at most 255 bytes that end wherever the
// read stopped, often inside a progress report. Read as it stands, such a report's last figures
// would be lost (a size cut to "size=" shows as nothing) and the rest would start the next
// chunk without its markers. The joiner holds that unfinished end back and puts it in front of
// the next chunk, so the monitor reads whole reports.

#include <cstddef>
#include <string>
#include <string_view>

class ReportChunkJoiner {
public:
    // The piece held back so far, then `chunk`, up to and with the last line end (CR LF, or the
    // CR that ends a report). A short piece after that line end waits for the next chunk. Text
    // without any line end goes on whole, so the first line is always judged at once; so does a
    // piece that has grown as long as a chunk. The answer is empty when everything waits.
    std::string Next(std::string_view chunk);

    // The output has closed: the piece still held back is the end of the report.
    std::string TakeRest();
    bool HoldsPiece() const { return !m_unfinished.empty(); }

    // A report line is far shorter; a longer piece is not a report and is passed on as it is.
    static constexpr std::size_t kLongestHeldPiece = 255;

private:
    std::string m_unfinished; // the end of the last chunk, after its last line end
};
