// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output file put in place. A file already at the output path (the user allowed
// overwriting) is replaced only by a complete conversion: the new file is written under a
// hidden name beside it, flushed to disk and renamed over the old one, so a failed or killed
// conversion leaves the old file as it was. Without an old file the conversion writes under
// the output name itself, as a stopped conversion's partial file has always stayed there.
//
// The converter confines itself before it reads its source and may then neither create nor
// rename nor remove files; the output keeper does that for it (see output/output_keeper.h), which
// is why the keeper starts when this object is made, before the confinement.
//
// Until the file is complete, a termination signal (the program that started this encoder has
// ended) removes what was written and ends the process.

#include <mutex>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

#include "output/output_keeper.h"

class OutputFile {
public:
    // An empty path (describing a source only) starts no keeper.
    explicit OutputFile(std::string outputPath);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The path written to: the output's or the hidden one beside an old file.
    const std::string& WritePath() const { return m_writePath; }
    // Creates the file to write; from here on it is this run's to remove. A descriptor open for
    // reading and writing (this object keeps it), or -1 when the file cannot be created.
    int Create();
    // Creates the file and makes it `output`'s (a muxer that writes no file of its own needs
    // none). False when it cannot be created or opened.
    bool OpenFor(AVFormatContext* output);
    // Removes what this run wrote, if anything. Safe from any thread (the stall guard's too).
    void Discard();
    // Flushes the written file to disk and puts it under the output name. False when either
    // fails; the written file is then removed and an old file is left as it was.
    bool Commit();

    // What the confinement must leave open for the keeper: its socket and its process.
    int KeeperSocket() const { return m_keeper.Socket(); }
    pid_t KeeperPid() const { return m_keeper.Pid(); }

private:
    std::string m_outputPath;
    std::string m_writePath;
    OutputKeeper m_keeper;
    std::mutex m_mutex; // creating, removing and committing happen one at a time
    int m_fd = -1;
    bool m_created = false;
};

// Ends the process on SIGTERM, removing an unfinished output first. Installed once at start.
void RemoveUnfinishedOutputOnTermination();
