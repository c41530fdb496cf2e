// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conversion run: every checked row of the job list, top to bottom, converted as a job; a
// failed job is tried once more with the source read the other way. The rows are walked on the
// worker thread; each started row runs as a job on a thread of its own, up to the number of
// files the user allows at once. One at a time, each row waits for the one before it.

class ConversionState;
class EngineWindow;
class JobSlotPool;

inline constexpr char kNoFileText[] = "There is no file to convert!";
inline constexpr char kNothingCheckedText[] =
    "Please check the checkbox of the file you want to convert!";
inline constexpr char kAllDoneText[] = "All Conversion Jobs Done!";

// Runs on the worker thread and returns when the run is over, every job ended and the window
// unlocked again.
void JobLoop(EngineWindow& window, ConversionState& state, JobSlotPool& pool);
