// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/batch_state_files.h"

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
// A state file larger than this is not one of ours (a thousand rows take about 200 kB).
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

} // namespace

OwnBatchStateFile::OwnBatchStateFile(std::string folder) : m_folder(std::move(folder)) {
    // The process id alone could be a dead program's, whose files may still be waiting.
    const auto startMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    const std::string stem = m_folder + std::string(kPrefix) + std::to_string(::getpid()) + "-" +
                             std::to_string(startMs);
    m_statePath = stem + std::string(kStateSuffix);
    m_lockPath = stem + std::string(kLockSuffix);
}

OwnBatchStateFile::~OwnBatchStateFile() {
    Remove();
    if (m_lockFd >= 0) {
        ::unlink(m_lockPath.c_str());
        ::close(m_lockFd);
    }
}

bool OwnBatchStateFile::Write(const BatchState& state) {
    if (m_lockFd < 0) {
        // Taken with the first write: a program that never runs a batch leaves nothing behind.
        MakeFolders(m_folder);
        m_lockFd = LockFile(m_lockPath);
        if (m_lockFd < 0) {
            return false;
        }
    }
    const std::string fresh = m_statePath + ".new";
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteWhole(fd, FormatBatchState(state));
    ::close(fd);
    if (!written || ::rename(fresh.c_str(), m_statePath.c_str()) != 0) {
        ::unlink(fresh.c_str());
        return false;
    }
    return true;
}

void OwnBatchStateFile::Remove() {
    ::unlink(m_statePath.c_str());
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
    // The lock file goes while it is still locked, so no other program takes it in between.
    ::unlink(m_lockPath.c_str());
}

std::optional<LeftoverBatch> TakeLeftoverBatch(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name.substr(0, kPrefix.size()) == kPrefix &&
                (EndsWith(name, kStateSuffix) || EndsWith(name, kLockSuffix))) {
                names.emplace_back(name);
            }
        }
        ::closedir(dir);
    }
    std::optional<LeftoverBatch> newest;
    struct timespec newestTime {};
    for (const std::string& name : names) {
        const bool isState = EndsWith(name, kStateSuffix);
        const std::string stem =
            folder + name.substr(0, name.size() - (isState ? kStateSuffix : kLockSuffix).size());
        const std::string statePath = stem + std::string(kStateSuffix);
        const std::string lockPath = stem + std::string(kLockSuffix);
        if (!isState) {
            // A lock file whose program is gone and that has no state left is removed.
            struct stat info {};
            if (::stat(statePath.c_str(), &info) != 0) {
                const int fd = LockFile(lockPath);
                if (fd >= 0) {
                    if (::stat(statePath.c_str(), &info) != 0) {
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
