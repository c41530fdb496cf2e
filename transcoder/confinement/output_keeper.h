// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The confined converter may not create, rename or remove files: a hostile source could
// otherwise plant or delete files in the output folder. The little file-system work the
// output needs is done by a small program started before the converter confines itself, the
// output keeper. It knows two names, fixed when it starts (the file being written and the
// output's name), and answers three requests over a socket: create the file being written
// and hand over a descriptor for it; put it in place under the output's name (a rename, then
// the folder flushed); remove it. It is confined too, to its three requests in the output's
// folder.
//
// The keeper ends with the converter (the kernel ends it when the converter ends). Without a
// request it changes nothing, so a conversion that is killed leaves its partial file as it
// always has.

#include <string>
#include <string_view>
#include <sys/types.h>

// The keeper's program file, beside the encoder's.
inline constexpr std::string_view kOutputKeeperFileName = "ravelcast-output-keeper";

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

// The keeper program's whole work: its arguments are the socket's descriptor, the file being
// written, the output's name and the converter's process id. Returns only on bad arguments.
int RunOutputKeeper(int argc, char** argv);
