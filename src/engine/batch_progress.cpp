// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/batch_progress.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// A whole number of digits only; nothing for anything else.
std::optional<double> Digits(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return static_cast<double>(value);
}

// Time from now on counts once a little work has been seen; before that the first seconds of
// a run (starting encoders, their headers) would give a wild figure.
constexpr double kShortestBasisSeconds = 1.0;

} // namespace

std::optional<double> DurationColumnSeconds(std::string_view text) {
    // Hours, minutes, seconds; a fraction after the seconds is dropped.
    if (const auto point = text.find('.'); point != std::string_view::npos) {
        text = text.substr(0, point);
    }
    double total = 0;
    int fields = 0;
    while (!text.empty()) {
        const auto colon = text.find(':');
        const std::optional<double> value = Digits(text.substr(0, colon));
        if (!value) {
            return std::nullopt;
        }
        total = total * 60 + *value;
        ++fields;
        if (colon == std::string_view::npos) {
            break;
        }
        text.remove_prefix(colon + 1);
        if (text.empty()) {
            return std::nullopt;
        }
    }
    if (fields == 0 || fields > 3) {
        return std::nullopt;
    }
    return total;
}

std::string TimeLeftText(double seconds) {
    const long long whole = seconds > 0 ? static_cast<long long>(std::ceil(seconds)) : 0;
    const long long hours = whole / 3600;
    const long long minutes = whole / 60 % 60;
    const long long rest = whole % 60;
    const auto twoDigits = [](long long value) {
        return std::string(value < 10 ? "0" : "") + std::to_string(value);
    };
    if (hours > 0) {
        return std::to_string(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(rest);
    }
    return std::to_string(minutes) + ":" + twoDigits(rest);
}

void BatchProgress::Begin(const std::vector<BatchRow>& rows) {
    Clear();
    for (const BatchRow& row : rows) {
        Entry entry{std::max(row.durationSeconds, 0.0), RowState::Pending, 0};
        if (const auto old = m_rows.find(row.row); old != m_rows.end()) {
            Count(old->second, -1);
        }
        m_rows[row.row] = entry;
        Count(entry, +1);
    }
}

void BatchProgress::Clear() {
    m_rows.clear();
    m_percentSum = 0;
    m_finished = 0;
    m_knownSeconds = 0;
    m_knownRows = 0;
    m_knownDone = 0;
    m_unknownDone = 0;
}

void BatchProgress::Count(const Entry& entry, int sign) {
    const double part = entry.state == RowState::Pending ? 0.0 : entry.percent / 100.0;
    m_percentSum += sign * (entry.state == RowState::Pending ? 0 : entry.percent);
    m_finished += sign * (entry.state == RowState::Finished ? 1 : 0);
    if (entry.durationSeconds > 0) {
        m_knownSeconds += sign * entry.durationSeconds;
        m_knownRows += sign;
        m_knownDone += sign * entry.durationSeconds * part;
    } else {
        m_unknownDone += sign * part;
    }
}

void BatchProgress::Skipped(int row) {
    if (const auto it = m_rows.find(row); it != m_rows.end()) {
        Count(it->second, -1);
        m_rows.erase(it);
    }
}

void BatchProgress::Started(int row) {
    // A row checked after the run began joins the batch when it starts, its length unknown.
    const auto [it, added] = m_rows.try_emplace(row);
    Entry& entry = it->second;
    if (!added) {
        Count(entry, -1);
    }
    entry.state = RowState::Running;
    entry.percent = 0;
    Count(entry, +1);
}

void BatchProgress::SetPercent(int row, int percent) {
    if (const auto it = m_rows.find(row);
        it != m_rows.end() && it->second.state == RowState::Running) {
        Count(it->second, -1);
        it->second.percent = std::clamp(percent, 0, 100);
        Count(it->second, +1);
    }
}

void BatchProgress::Finished(int row) {
    if (const auto it = m_rows.find(row); it != m_rows.end()) {
        Count(it->second, -1);
        it->second.state = RowState::Finished;
        it->second.percent = 100;
        Count(it->second, +1);
    }
}

int BatchProgress::Percent() const {
    if (m_rows.empty()) {
        return 0;
    }
    return static_cast<int>(m_percentSum / static_cast<long long>(m_rows.size()));
}

int BatchProgress::RowsToGo() const {
    return static_cast<int>(m_rows.size()) - m_finished;
}

std::optional<double> BatchProgress::SecondsLeft(double elapsedSeconds) const {
    if (elapsedSeconds < kShortestBasisSeconds) {
        return std::nullopt;
    }
    // Each row weighs its length, or the mean of the known lengths where it is unknown; without
    // a single known length every row weighs the same.
    const double fallback = m_knownRows > 0 ? m_knownSeconds / m_knownRows : 1.0;
    const int unknownRows = static_cast<int>(m_rows.size()) - m_knownRows;
    const double done = m_knownDone + fallback * m_unknownDone;
    const double left = m_knownSeconds + fallback * unknownRows - done;
    if (done <= 1e-9) {
        return std::nullopt;
    }
    // The speed of the whole batch: side by side, two jobs bring twice the work per second.
    return left / (done / elapsedSeconds);
}
