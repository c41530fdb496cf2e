// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/report_chunks.h"

#include <utility>

std::string ReportChunkJoiner::Next(std::string_view chunk) {
    std::string text = std::move(m_unfinished);
    m_unfinished.clear();
    text += chunk;
    std::size_t lineEnd = text.rfind('\r');
    if (lineEnd != std::string::npos && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n') {
        ++lineEnd; // a CR LF ends its line with the LF, which stays with it
    }
    if (lineEnd != std::string::npos && text.size() - (lineEnd + 1) < kLongestHeldPiece) {
        m_unfinished = text.substr(lineEnd + 1);
        text.resize(lineEnd + 1);
    }
    return text;
}

std::string ReportChunkJoiner::TakeRest() {
    return std::exchange(m_unfinished, std::string());
}
