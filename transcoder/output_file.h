// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output file put in place. A file already at the output path (the user allowed
// overwriting) is replaced only by a complete conversion: the new file is written under a
// hidden name beside it, flushed to disk and renamed over the old one, so a failed or killed
// conversion leaves the old file as it was. Without an old file the conversion writes under
// the output name itself, as a stopped conversion's partial file has always stayed there.
//
// Until the file is complete, a termination signal (the program that started this encoder has
// ended) removes what was written and ends the process.

#include <string>

class OutputFile {
public:
    explicit OutputFile(std::string outputPath);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The path to open for writing.
    const std::string& WritePath() const { return m_writePath; }
    // Called just before the file is opened: from here on it is this run's to remove.
    void MarkCreating();
    // Removes what this run wrote, if anything.
    void Discard();
    // Flushes the written file to disk and puts it under the output name. False when either
    // fails; the written file is then removed and an old file is left as it was.
    bool Commit();

private:
    std::string m_outputPath;
    std::string m_writePath;
    bool m_created = false;
};

// Ends the process on SIGTERM, removing an unfinished output first. Installed once at start.
void RemoveUnfinishedOutputOnTermination();
