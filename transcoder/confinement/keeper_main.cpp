// SPDX-License-Identifier: GPL-3.0-or-later
// ravelcast-output-keeper: creates, renames and removes the one output file of one conversion
// for the confined encoder that starts it (see output_keeper.h).

#include "confinement/output_keeper.h"

int main(int argc, char** argv) {
    return RunOutputKeeper(argc, argv);
}
