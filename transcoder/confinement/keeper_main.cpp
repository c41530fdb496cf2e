// SPDX-License-Identifier: GPL-3.0-or-later
// ravelcast-output-keeper: creates, renames and removes the one output file of one conversion
// for the confined encoder that starts it (see keeper_protocol.h).

#include "confinement/keeper_program.h"

int main(int argc, char** argv) {
    return RunOutputKeeper(argc, argv);
}
