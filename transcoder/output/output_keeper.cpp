// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/output_keeper.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "confinement/keeper_protocol.h"

namespace {

bool Receive(int socket, char expected, int* status, int* receivedFd) {
    for (;;) {
        char reply[2] = {};
        iovec part{reply, sizeof reply};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t got = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 2) {
            return false;
        }
        int fd = -1;
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
             header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS) {
                std::memcpy(&fd, CMSG_DATA(header), sizeof fd);
            }
        }
        if (reply[0] != expected) {
            // The answer to a request made before a signal handler asked for its own.
            if (fd >= 0) {
                ::close(fd);
            }
            continue;
        }
        *status = reply[1];
        if (receivedFd != nullptr) {
            *receivedFd = fd;
        } else if (fd >= 0) {
            ::close(fd);
        }
        return true;
    }
}

bool Send(int socket, char request) {
    for (;;) {
        const ssize_t sent = ::send(socket, &request, 1, MSG_NOSIGNAL);
        if (sent == 1) {
            return true;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        return false;
    }
}

} // namespace

OutputKeeper::~OutputKeeper() {
    if (m_socket >= 0) {
        ::close(m_socket);
    }
    if (m_pid > 0) {
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

bool OutputKeeper::Start(const std::string& writePath, const std::string& outputPath,
                         const std::string& programFolder) {
    // The keeper is a program of its own beside this one, so that nothing that looks for
    // encoders by their program file (ending them by name, counting them) mistakes it for one.
    std::string folder = programFolder;
    if (folder.empty()) {
        char self[4096];
        const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
        if (length <= 0) {
            return false;
        }
        folder = FolderOf(std::string(self, static_cast<size_t>(length)));
    }
    const std::string program = folder + "/" + std::string(kOutputKeeperFileName);
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sockets) != 0) {
        return false;
    }
    // The keeper's end is inherited; the process has a single thread, so no other program
    // started meanwhile can inherit it too.
    ::fcntl(sockets[1], F_SETFD, 0);
    const std::string socketText = std::to_string(sockets[1]);
    const std::string converterText = std::to_string(::getpid());
    const char* const argv[] = {program.c_str(),    socketText.c_str(),    writePath.c_str(),
                                outputPath.c_str(), converterText.c_str(), nullptr};
    // The report's pipe must reach its end when the converter ends, keeper or not. Spawning
    // (not forking) spares copying this large process's memory map.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    }
    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(sockets[1]);
    if (spawned != 0) {
        ::close(sockets[0]);
        return false;
    }
    m_socket = sockets[0];
    m_pid = pid;
    return true;
}

bool OutputKeeper::Ask(char request, int* receivedFd) {
    int status = 1;
    if (m_socket < 0 || !Send(m_socket, request) ||
        !Receive(m_socket, KeeperAnswerTo(request), &status, receivedFd)) {
        return false;
    }
    return status == 0;
}

int OutputKeeper::Create() {
    int fd = -1;
    if (!Ask(kKeeperCreate, &fd)) {
        if (fd >= 0) {
            ::close(fd);
        }
        return -1;
    }
    return fd;
}

bool OutputKeeper::PutInPlace() {
    return Ask(kKeeperPutInPlace, nullptr);
}

bool OutputKeeper::Remove() {
    return Ask(kKeeperRemove, nullptr);
}

void OutputKeeper::RemoveFromSignalHandler(int socket) {
    int status = 0;
    if (socket >= 0 && Send(socket, kKeeperRemove)) {
        Receive(socket, KeeperAnswerTo(kKeeperRemove), &status, nullptr);
    }
}
