// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The muxer's output through a descriptor rather than a path. The confined converter cannot
// open the output by its name; the output keeper hands it a descriptor instead. The muxer
// also reads its own file back once (moving the MP4 index to the front opens the file again by
// name); those reads are served from the same descriptor.

extern "C" {
#include <libavformat/avformat.h>
}

// Gives `output` an I/O context writing to `fd` (seekable, as a file is) and serves the
// muxer's reopening of its own file for reading from `fd` as well. The descriptor stays the
// caller's. False when memory runs out.
bool OpenFileOutput(AVFormatContext* output, int fd);

// Flushes and frees the context OpenFileOutput made (null afterwards). Negative when the
// output had failed to be written, or failed now.
int CloseFileOutput(AVFormatContext* output);
