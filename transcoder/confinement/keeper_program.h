// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output keeper's own program (see keeper_protocol.h): it confines itself to its three
// requests in the output's folder and answers them until the converter ends.

// The keeper program's whole work: its arguments are the socket's descriptor, the file being
// written, the output's name and the converter's process id. Returns only on bad arguments.
int RunOutputKeeper(int argc, char** argv);
