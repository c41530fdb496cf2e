// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/batch_state_files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kPrefix = "batch-";
constexpr std::string_view kStateSuffix = ".state";
constexpr std::string_view kLockSuffix = ".lock";
constexpr std::string_view kJournalSuffix = ".journal";
// The journal is folded into a new snapshot once it is this many times longer than the
// snapshot, and never below the size after it: each job then costs its own lines and a quarter
// of their size again for the snapshots, however long the list, and a restore reads at most
// five times the list.
constexpr std::size_t kFoldRatio = 4;
constexpr std::size_t kSmallestFoldBytes = 64 * 1024;
// A state file larger than this is not one of ours (ten thousand rows take about 2 MB).
constexpr off_t kLargestState = 64 * 1024 * 1024;

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

void MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        ::mkdir(folder.substr(0, slash).c_str(), 0700);
    }
}

// Opens (creating it if need be) and locks `path` without waiting; -1 when another program
// holds it.
int LockFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<std::string> ReadSmallFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    std::string text;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kLargestState) {
        char buffer[65536];
        for (;;) {
            const ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(count));
        }
    }
    ::close(fd);
    return text;
}

bool WriteWhole(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

std::string JournalPathOf(const std::string& statePath) {
    return statePath.substr(0, statePath.size() - kStateSuffix.size()) +
           std::string(kJournalSuffix);
}

// Flushes a folder's entries, so that a rename inside it survives a power cut.
void FlushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

OwnBatchStateFile::OwnBatchStateFile(std::string folder) : m_folder(std::move(folder)) {
    // The process id alone could be a dead program's, whose files may still be waiting.
    const auto startMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    const std::string stem = m_folder + std::string(kPrefix) + std::to_string(::getpid()) + "-" +
                             std::to_string(startMs);
    m_statePath = stem + std::string(kStateSuffix);
    m_journalPath = stem + std::string(kJournalSuffix);
    m_lockPath = stem + std::string(kLockSuffix);
}

OwnBatchStateFile::~OwnBatchStateFile() {
    Remove();
    if (m_journalFd >= 0) {
        ::close(m_journalFd);
    }
    if (m_lockFd >= 0) {
        ::unlink(m_lockPath.c_str());
        ::close(m_lockFd);
    }
}

bool OwnBatchStateFile::Write(BatchState& state) {
    if (m_lockFd < 0) {
        // Taken with the first write: a program that never runs a batch leaves nothing behind.
        MakeFolders(m_folder);
        m_lockFd = LockFile(m_lockPath);
        if (m_lockFd < 0) {
            return false;
        }
    }
    state.generation = ++m_generation;
    const std::string text = FormatBatchState(state);
    const std::string fresh = m_statePath + ".new";
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        DropJournal();
        return false;
    }
    // On the disk before the rename: otherwise a power cut can leave the new name on an empty
    // file, and the batch is lost with the old snapshot already gone.
    const bool written = WriteWhole(fd, text) && ::fdatasync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(fresh.c_str(), m_statePath.c_str()) != 0) {
        ::unlink(fresh.c_str());
        DropJournal();
        return false;
    }
    FlushFolder(m_folder);
    m_snapshotBytes = text.size();

    // The old journal belongs to the old generation: until its first line is replaced it is
    // ignored, and it only ever holds what the new snapshot holds already.
    if (m_journalFd < 0) {
        m_journalFd =
            ::open(m_journalPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (m_journalFd < 0) {
            return true; // the snapshot stands; rows are kept by snapshots alone
        }
        FlushFolder(m_folder);
    }
    const std::string header = FormatJournalHeader(state.generation);
    if (::ftruncate(m_journalFd, 0) != 0 || !WriteWhole(m_journalFd, header) ||
        ::fdatasync(m_journalFd) != 0) {
        DropJournal();
        return true;
    }
    m_journalBytes = header.size();
    return true;
}

bool OwnBatchStateFile::Append(const std::string& records) {
    if (m_journalFd < 0) {
        return false;
    }
    if (!WriteWhole(m_journalFd, records) || ::fdatasync(m_journalFd) != 0) {
        return false;
    }
    m_journalBytes += records.size();
    return true;
}

bool OwnBatchStateFile::JournalWantsFolding() const {
    return m_journalFd < 0 ||
           m_journalBytes > std::max(kFoldRatio * m_snapshotBytes, kSmallestFoldBytes);
}

void OwnBatchStateFile::DropJournal() {
    // Lines written after a snapshot that failed would name rows of a list the snapshot on the
    // disk does not show.
    ::unlink(m_journalPath.c_str());
    if (m_journalFd >= 0) {
        ::close(m_journalFd);
        m_journalFd = -1;
    }
    m_journalBytes = 0;
}

void OwnBatchStateFile::Remove() {
    ::unlink(m_statePath.c_str());
    DropJournal();
    m_snapshotBytes = 0;
}

LeftoverBatch::LeftoverBatch(std::string statePath, std::string lockPath, int lockFd,
                             BatchState state)
    : m_statePath(std::move(statePath)), m_lockPath(std::move(lockPath)), m_lockFd(lockFd),
      m_state(std::move(state)) {}

LeftoverBatch::LeftoverBatch(LeftoverBatch&& other) noexcept
    : m_statePath(std::move(other.m_statePath)), m_lockPath(std::move(other.m_lockPath)),
      m_lockFd(std::exchange(other.m_lockFd, -1)), m_state(std::move(other.m_state)) {}

LeftoverBatch::~LeftoverBatch() {
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
    }
}

void LeftoverBatch::Discard() {
    ::unlink(m_statePath.c_str());
    ::unlink(JournalPathOf(m_statePath).c_str());
    // The lock file goes while it is still locked, so no other program takes it in between.
    ::unlink(m_lockPath.c_str());
}

std::optional<LeftoverBatch> TakeLeftoverBatch(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name.substr(0, kPrefix.size()) == kPrefix &&
                (EndsWith(name, kStateSuffix) || EndsWith(name, kLockSuffix) ||
                 EndsWith(name, kJournalSuffix))) {
                names.emplace_back(name);
            }
        }
        ::closedir(dir);
    }
    std::optional<LeftoverBatch> newest;
    struct timespec newestTime {};
    for (const std::string& name : names) {
        const bool isState = EndsWith(name, kStateSuffix);
        const std::string_view suffix = isState                       ? kStateSuffix
                                        : EndsWith(name, kLockSuffix) ? kLockSuffix
                                                                      : kJournalSuffix;
        const std::string stem = folder + name.substr(0, name.size() - suffix.size());
        const std::string statePath = stem + std::string(kStateSuffix);
        const std::string lockPath = stem + std::string(kLockSuffix);
        if (!isState) {
            // A lock file or journal whose program is gone and that has no state left is
            // removed.
            struct stat info {};
            if (::stat(statePath.c_str(), &info) != 0) {
                const int fd = LockFile(lockPath);
                if (fd >= 0) {
                    if (::stat(statePath.c_str(), &info) != 0) {
                        ::unlink((stem + std::string(kJournalSuffix)).c_str());
                        ::unlink(lockPath.c_str());
                    }
                    ::close(fd);
                }
            }
            continue;
        }
        const int fd = LockFile(lockPath);
        if (fd < 0) {
            continue; // a running program's batch
        }
        struct stat info {};
        const std::optional<std::string> text = ReadSmallFile(statePath);
        std::optional<BatchState> state;
        if (text && ::stat(statePath.c_str(), &info) == 0) {
            state = ParseBatchState(*text);
        }
        if (state) {
            // Whatever the journal holds past its last whole line is the write a power cut or
            // crash interrupted; everything before it counts.
            if (const std::optional<std::string> journal =
                    ReadSmallFile(JournalPathOf(statePath))) {
                ApplyJournal(*state, *journal);
            }
        }
        LeftoverBatch leftover(statePath, lockPath, fd, state ? std::move(*state) : BatchState{});
        if (!state) {
            if (text) {
                leftover.Discard();
            }
            continue;
        }
        const bool isNewer =
            !newest || info.st_mtim.tv_sec > newestTime.tv_sec ||
            (info.st_mtim.tv_sec == newestTime.tv_sec && info.st_mtim.tv_nsec > newestTime.tv_nsec);
        if (isNewer) {
            newest.emplace(std::move(leftover));
            newestTime = info.st_mtim;
        }
    }
    return newest;
}
