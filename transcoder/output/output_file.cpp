// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/output_file.h"

#include "encoder/encoder_contract.h"
#include "input/input_file.h"
#include "output/file_output_io.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the termination handler asks the keeper to remove: the keeper's socket is set before
// the flag is raised, and the handler only reads both. The keeper's answer is awaited, since
// the keeper ends with this process.
volatile std::sig_atomic_t g_keeperSocket = -1;
volatile std::sig_atomic_t g_unfinishedSet = 0;

void SetUnfinished(int keeperSocket) {
    g_unfinishedSet = 0;
    g_keeperSocket = keeperSocket;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_unfinishedSet = 1;
}

void ClearUnfinished() {
    g_unfinishedSet = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void OnTermination(int) {
    if (g_unfinishedSet != 0) {
        OutputKeeper::RemoveFromSignalHandler(g_keeperSocket);
    }
    ::_exit(1);
}

} // namespace

OutputFile::OutputFile(std::string outputPath)
    : m_outputPath(std::move(outputPath)),
      m_writePath(IsRegularFile(m_outputPath) ? PendingOutputPath(m_outputPath) : m_outputPath) {
    if (!m_outputPath.empty()) {
        m_keeper.Start(m_writePath, m_outputPath);
    }
}

OutputFile::~OutputFile() {
    ClearUnfinished();
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

int OutputFile::Create() {
    std::lock_guard lock(m_mutex);
    // Raised before the request: a signal between the creation and any later mark would
    // otherwise leave the new file behind. The path is either the hidden name or a name that
    // held no file when this run began, so removing it never costs a file from before.
    SetUnfinished(m_keeper.Socket());
    m_created = true;
    m_fd = m_keeper.Create();
    return m_fd;
}

bool OutputFile::OpenFor(AVFormatContext* output) {
    if (output->oformat->flags & AVFMT_NOFILE) {
        return true;
    }
    // The muxer reads its own file back by this name (moving the MP4 index to the front).
    av_freep(&output->url);
    output->url = av_strdup(m_writePath.c_str());
    const int fd = Create();
    return output->url != nullptr && fd >= 0 && OpenFileOutput(output, fd);
}

void OutputFile::Discard() {
    std::lock_guard lock(m_mutex);
    ClearUnfinished();
    if (m_created) {
        m_keeper.Remove();
        m_created = false;
    }
}

bool OutputFile::Commit() {
    std::unique_lock lock(m_mutex);
    if (!m_created) {
        return true;
    }
    // "Done" promises the file survives a power cut from here on: the data first, then (after
    // a rename) the folder entry that names it.
    int result = 0;
    do {
        result = ::fsync(m_fd);
    } while (result < 0 && errno == EINTR);
    if (result != 0 || !m_keeper.PutInPlace()) {
        lock.unlock();
        Discard();
        return false;
    }
    ClearUnfinished();
    m_created = false;
    return true;
}

void RemoveUnfinishedOutputOnTermination() {
    struct sigaction action {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
}
