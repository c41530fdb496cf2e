// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoder/output_lines.h"

std::vector<std::string> SplitChunkIntoLines(std::string_view chunk) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        // Only the CR LF pair cuts; "a\r\n" yields "a", then the search from 3 finds nothing and
        // adds "".
        const size_t end = chunk.find("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(chunk.substr(start));
            return lines;
        }
        lines.emplace_back(chunk.substr(start, end - start));
        // Steps past both bytes, so start can equal chunk.size() and the last substr is empty.
        start = end + 2;
    }
}

void LineBuffer::AppendChunk(std::string_view chunk) {
    // The first piece is always a new line, never joined to the buffer's previous last line.
    for (std::string& line : SplitChunkIntoLines(chunk)) {
        m_lines.push_back(std::move(line));
    }
}

void LineBuffer::ReplaceWithChunk(std::string_view chunk) {
    m_lines = SplitChunkIntoLines(chunk);
}
