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
    m_rows.clear();
    for (const BatchRow& row : rows) {
        m_rows[row.row] = Entry{std::max(row.durationSeconds, 0.0), RowState::Pending, 0};
    }
}

void BatchProgress::Skipped(int row) {
    m_rows.erase(row);
}

void BatchProgress::Started(int row) {
    // A row checked after the run began joins the batch when it starts, its length unknown.
    Entry& entry = m_rows[row];
    entry.state = RowState::Running;
    entry.percent = 0;
}

void BatchProgress::SetPercent(int row, int percent) {
    if (const auto it = m_rows.find(row);
        it != m_rows.end() && it->second.state == RowState::Running) {
        it->second.percent = std::clamp(percent, 0, 100);
    }
}

void BatchProgress::Finished(int row) {
    if (const auto it = m_rows.find(row); it != m_rows.end()) {
        it->second.state = RowState::Finished;
        it->second.percent = 100;
    }
}

int BatchProgress::Percent() const {
    if (m_rows.empty()) {
        return 0;
    }
    long long sum = 0;
    for (const auto& [row, entry] : m_rows) {
        sum += entry.state == RowState::Pending ? 0 : entry.percent;
    }
    return static_cast<int>(sum / static_cast<long long>(m_rows.size()));
}

int BatchProgress::RowsToGo() const {
    int count = 0;
    for (const auto& [row, entry] : m_rows) {
        count += entry.state == RowState::Finished ? 0 : 1;
    }
    return count;
}

std::map<int, double> BatchProgress::Weights() const {
    double known = 0;
    int knownCount = 0;
    for (const auto& [row, entry] : m_rows) {
        if (entry.durationSeconds > 0) {
            known += entry.durationSeconds;
            ++knownCount;
        }
    }
    // Without a single known length every row weighs the same.
    const double fallback = knownCount > 0 ? known / knownCount : 1.0;
    std::map<int, double> weights;
    for (const auto& [row, entry] : m_rows) {
        weights[row] = entry.durationSeconds > 0 ? entry.durationSeconds : fallback;
    }
    return weights;
}

std::optional<double> BatchProgress::SecondsLeft(double elapsedSeconds) const {
    if (elapsedSeconds < kShortestBasisSeconds) {
        return std::nullopt;
    }
    const std::map<int, double> weights = Weights();
    double done = 0;
    double left = 0;
    for (const auto& [row, entry] : m_rows) {
        const double weight = weights.at(row);
        const double part = entry.state == RowState::Pending ? 0.0 : entry.percent / 100.0;
        done += weight * part;
        left += weight * (1.0 - part);
    }
    if (done <= 0) {
        return std::nullopt;
    }
    // The speed of the whole batch: side by side, two jobs bring twice the work per second.
    return left / (done / elapsedSeconds);
}
