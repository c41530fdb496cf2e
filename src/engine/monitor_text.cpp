// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/monitor_text.h"

std::string_view TextPiece(std::string_view text, std::size_t pos, std::size_t count) {
    // Guards substr, which throws std::out_of_range for a start past the end.
    if (pos >= text.size()) {
        return {};
    }
    return text.substr(pos, count);
}
