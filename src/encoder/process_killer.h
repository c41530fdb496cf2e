// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Terminating by name. A conversion of one file at a time ends its encoder this way, as the
// single job always has: the name reaches every encoder of the name, including encoders that
// other copies of the program started. Jobs side by side and the analysis end only their own
// child (ChildHandle).

#include <string_view>

// Sends SIGKILL to every process whose executable is called `name`: the file-name part of
// its executable, its whole executable path, or its command name, compared without regard to
// the case of ASCII letters. The calling process itself is never matched. Processes that are
// gone or not ours to end are passed over. Returns whether the last attempt succeeded, false
// when nothing matched.
bool ProcessKiller(std::string_view name);
