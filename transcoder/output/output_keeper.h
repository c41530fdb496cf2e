// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The converter's side of the output keeper (see confinement/keeper_protocol.h): starting it
// and the requests to create, put in place and remove the output file.
#include <string>
#include <sys/types.h>

class OutputKeeper {
public:
    OutputKeeper() = default;
    // Ends the keeper and waits for it.
    ~OutputKeeper();
    OutputKeeper(const OutputKeeper&) = delete;
    OutputKeeper& operator=(const OutputKeeper&) = delete;

    // Starts the keeper from `programFolder` (empty: this program's own folder). Call while
    // the process has a single thread. False when it cannot start.
    bool Start(const std::string& writePath, const std::string& outputPath,
               const std::string& programFolder = {});

    // A descriptor open for reading and writing on the created (or emptied) file, -1 on failure.
    int Create();
    // Renames the written file to the output's name if they differ, and flushes the folder.
    bool PutInPlace();
    // Removes the created file.
    bool Remove();
    // Remove, safe in a signal handler; waits until the keeper has done it.
    static void RemoveFromSignalHandler(int socket);

    int Socket() const { return m_socket; }
    pid_t Pid() const { return m_pid; }

private:
    bool Ask(char request, int* receivedFd);

    int m_socket = -1;
    pid_t m_pid = 0;
};
