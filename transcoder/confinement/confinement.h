// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The converter reads media from anywhere, and media demuxers and decoders are among the most
// attacked code there is: a file built for a decoder bug runs its own code in this process.
// So before the first byte of a source is parsed, the process gives up for good everything a
// conversion does not need:
//
// - new privileges (no set-user-id program can lend it any);
// - the file system beyond reading the source and the libraries it may still load (Landlock,
//   in whatever version the kernel offers; the output is written through a descriptor opened
//   for it by the output keeper, see keeper_protocol.h);
// - every system call outside a short list measured on every profile, both input routes and
//   the description of a source (seccomp): no sockets, no programs, no new processes other
//   than its own threads, no tracing, no signals to anyone but itself.
//
// What the kernel refuses comes back as an error code to the code that tried it, so a
// library that reaches for something it may not have fails cleanly instead of crashing. A
// kernel without Landlock or seccomp is no reason to refuse a conversion: what it does not
// offer is left out, silently, since the console report is read by the main program and may
// carry nothing else. There is deliberately no way to switch any of this off.

#include <string>
#include <sys/types.h>
#include <vector>

struct Confinement {
    enum class Calls {
        Converter,    // reading, decoding, encoding, threads
        OutputKeeper, // creating, renaming and removing the output file, nothing else
    };
    Calls calls = Calls::Converter;
    // Files that may be read (the source) and folders beneath which files may be read.
    std::vector<std::string> readableFiles;
    std::vector<std::string> readableFolders;
    // The output keeper's folder: files beneath it may be made, written, renamed and removed.
    std::string writableFolder;
    // The one socket on which messages (and descriptors) may pass, -1 for none.
    int messageSocket = -1;
    // The one child the process may wait for, 0 for none.
    pid_t child = 0;
};

// Confines the calling process; later calls change nothing. Call while it has a single thread:
// the file-system rules hold for the calling thread and every thread and process it starts
// afterwards.
void Confine(const Confinement& confinement);

// The converter's confinement: it may read `source` and the libraries, and pass messages to
// the output keeper, if it has one.
void ConfineConverter(const std::string& source, int keeperSocket = -1, pid_t keeper = 0);
