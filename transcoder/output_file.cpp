// SPDX-License-Identifier: GPL-3.0-or-later
#include "output_file.h"

#include "encoder/encoder_contract.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the termination handler removes. The path is copied in before the flag is raised, and
// the handler only reads both: unlink and _exit are safe in a signal handler.
char g_unfinishedPath[4096];
volatile std::sig_atomic_t g_unfinishedSet = 0;

void SetUnfinished(const std::string& path) {
    g_unfinishedSet = 0;
    if (path.size() >= sizeof g_unfinishedPath) {
        return;
    }
    std::memcpy(g_unfinishedPath, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_unfinishedSet = 1;
}

void ClearUnfinished() {
    g_unfinishedSet = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void OnTermination(int) {
    if (g_unfinishedSet != 0) {
        ::unlink(g_unfinishedPath);
    }
    ::_exit(1);
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool SyncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int result = 0;
    do {
        result = ::fsync(fd);
    } while (result < 0 && errno == EINTR);
    ::close(fd);
    return result == 0;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

OutputFile::OutputFile(std::string outputPath)
    : m_outputPath(std::move(outputPath)),
      m_writePath(IsRegularFile(m_outputPath) ? PendingOutputPath(m_outputPath) : m_outputPath) {}

OutputFile::~OutputFile() {
    ClearUnfinished();
}

void OutputFile::MarkCreating() {
    // Raised before the open: a signal between the open and any later mark would otherwise
    // leave the new file behind. The path is either the hidden name or a name that held no
    // file when this run began, so removing it never costs a file from before.
    SetUnfinished(m_writePath);
    m_created = true;
}

void OutputFile::Discard() {
    ClearUnfinished();
    if (m_created) {
        ::unlink(m_writePath.c_str());
        m_created = false;
    }
}

bool OutputFile::Commit() {
    if (!m_created) {
        return true;
    }
    // "Done" promises the file survives a power cut from here on: the data first, then (after
    // a rename) the folder entry that names it.
    if (!SyncPath(m_writePath, O_RDONLY)) {
        Discard();
        return false;
    }
    if (m_writePath == m_outputPath) {
        ClearUnfinished();
        m_created = false;
        return true;
    }
    if (::rename(m_writePath.c_str(), m_outputPath.c_str()) != 0) {
        Discard();
        return false;
    }
    ClearUnfinished();
    m_created = false;
    SyncPath(FolderOf(m_outputPath), O_RDONLY | O_DIRECTORY);
    return true;
}

void RemoveUnfinishedOutputOnTermination() {
    struct sigaction action {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
}
