// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hidden media-summary mode (see encoder/media_summary_text.h): the program's add-files
// analysis asks here for a source's displayed size, frame rate and length instead of parsing
// the file itself. The mode only reads the source: it writes no file and starts nothing, and
// prints its one line and nothing else (but, when asked and there is no picture, the probe's
// description of the source), so it runs under the same confinement as a probe.

#include <string>
#include <vector>

// `args` are the arguments after the program name, the first of them "-media-summary".
// Returns the exit code: 0 after the summary line (also for a source that could not be read,
// which reads as 0 x 0), 2 for arguments that are not a well-formed request (nothing printed);
// after a description, the probe's own.
int RunMediaSummary(const std::vector<std::string>& args);
