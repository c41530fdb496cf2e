// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stall watchdog's rule, apart from its timer: every tick compares the latest frame count
// the job run read with the count the previous tick saw in the row's Frames column. Eight ticks in
// a row without a change mean the encoder is stuck.

#include <string_view>

class JobFlags;

inline constexpr int kStallTickLimit = 8;

enum class WatchdogAction {
    KeepWatching,
    TerminateAndStopTimer, // end the job's encoder and stop the timer; Stalled is set
};

// At the start of every job run, once the encoder has started. The two texts differ so that
// the first tick always counts as a change.
void ResetStallWatch(JobFlags& state);

// One tick. `framesColumnText` is the Frames column of the job's row as the job last wrote it.
WatchdogAction WatchdogTick(JobFlags& state, std::string_view framesColumnText);
