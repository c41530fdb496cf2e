// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole batch as one figure: how far it has got, and how long it still needs. Jobs that run
// side by side each count with their own percentage; a job weighs as much as its source is
// long, so a long film left to do is not mistaken for a short song. Pure bookkeeping: the
// engine tells it what happens to the rows and shows what it answers.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The seconds a Duration column stands for ("00:03:25", "01:02:03", with or without a
// fraction); nothing for an empty or unreadable text.
std::optional<double> DurationColumnSeconds(std::string_view text);

// "0:07", "4:32", "1:04:32": whole seconds, rounded up, minutes and seconds, hours in front
// from an hour on.
std::string TimeLeftText(double seconds);

struct BatchRow {
    int row = 0;
    double durationSeconds = 0; // 0 when the row's length is not known
};

class BatchProgress {
public:
    // The rows the run means to convert, in any order.
    void Begin(const std::vector<BatchRow>& rows);
    void Clear();

    // A row that the run passed over after all (its source has gone).
    void Skipped(int row);
    // A run of the row has started, the first or the retry: it begins again at 0 %. A row the
    // batch did not count yet joins it.
    void Started(int row);
    void SetPercent(int row, int percent);
    // The row has its verdict, whatever it is.
    void Finished(int row);

    // (finished x 100 + the running jobs' percentages) / the rows to convert, 0 to 100.
    int Percent() const;
    // The rows without their verdict yet, the running ones included.
    int RowsToGo() const;
    // From the work done in `elapsedSeconds` since the run began: what is left divided by the
    // speed so far. Nothing until there is a speed to go by.
    std::optional<double> SecondsLeft(double elapsedSeconds) const;

private:
    enum class RowState { Pending, Running, Finished };
    struct Entry {
        double durationSeconds = 0;
        RowState state = RowState::Pending;
        int percent = 0;
    };
    // What the entry adds to the sums below (`sign` +1), or takes away (-1). The figures are
    // asked for at every report of every job: kept as sums, they cost the same with ten rows
    // as with ten thousand.
    void Count(const Entry& entry, int sign);

    std::map<int, Entry> m_rows;
    long long m_percentSum = 0; // the started rows' percentages
    int m_finished = 0;
    double m_knownSeconds = 0; // the known lengths
    int m_knownRows = 0;
    double m_knownDone = 0;   // a row of known length: its length x its part done
    double m_unknownDone = 0; // a row of unknown length: its part done
};
