// SPDX-License-Identifier: GPL-3.0-or-later
#include "confinement/keeper_program.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "confinement/confinement.h"
#include "confinement/keeper_protocol.h"

namespace {

// Opens the folder read-only and retries fsync while it is interrupted; returns true only when
// fsync succeeded, false also when the folder cannot be opened.
bool SyncFolder(const char* folder) {
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

// Sends the two-byte reply, the request's capital and the status, in one message. With fd >= 0 the
// descriptor rides along as SCM_RIGHTS, so the receiver gets its own copy and the caller may close
// this one. MSG_NOSIGNAL keeps a gone converter from raising SIGPIPE.
void Answer(int socket, char request, int status, int fd) {
    char reply[2] = {KeeperAnswerTo(request), static_cast<char>(status)};
    iovec part{reply, sizeof reply};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (fd >= 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &fd, sizeof fd);
    }
    while (::sendmsg(socket, &message, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
}

// Serves one-byte requests until the socket closes. `created` is true only while the file being
// written is this keeper's own, so a remove after a successful put-in-place deletes nothing.
// Unknown letters get no answer.
[[noreturn]] void Keep(int socket, const char* writePath, const char* outputPath,
                       const char* folder) {
    bool created = false;
    for (;;) {
        char request = 0;
        const ssize_t got = ::recv(socket, &request, 1, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero bytes means the peer closed the socket.
        if (got <= 0) {
            ::_exit(0); // the converter has ended
        }
        if (request == kKeeperCreate) {
            const int fd = ::open(writePath, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            // Once a create has succeeded, a later failed create still leaves the file marked as
            // created.
            created = created || fd >= 0;
            Answer(socket, request, fd >= 0 ? 0 : 1, fd);
            if (fd >= 0) {
                ::close(fd);
            }
        } else if (request == kKeeperPutInPlace) {
            bool done = true;
            // Identical names need no rename and count as done.
            if (std::strcmp(writePath, outputPath) != 0) {
                done = ::rename(writePath, outputPath) == 0;
                if (done) {
                    // The new name survives a power cut only once its folder is on the disk.
                    SyncFolder(folder);
                }
            }
            if (done) {
                created = false; // from here on the file is the user's
            }
            Answer(socket, request, done ? 0 : 1, -1);
        } else if (request == kKeeperRemove) {
            if (created) {
                ::unlink(writePath);
                created = false;
            }
            Answer(socket, request, 0, -1);
        }
    }
}

} // namespace

// Five arguments: program name, socket descriptor, file being written, output name and the
// parent's process id as text.
int RunOutputKeeper(int argc, char** argv) {
    if (argc != 5) {
        return 2;
    }
    const int socket = std::atoi(argv[1]);
    const std::string writePath = argv[2];
    const std::string outputPath = argv[3];
    const std::string folder = FolderOf(outputPath);
    // The keeper ends with the converter that started it, which may have ended before the
    // keeper could ask for that.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the starting converter has already ended, the parent id no longer matches, and the keeper
    // quits before touching anything.
    if (std::to_string(::getppid()) != argv[4]) {
        return 1;
    }
    Confinement confinement;
    confinement.calls = Confinement::Calls::OutputKeeper;
    // Only the output's folder is writable, e.g. "out/a.mp4" gives "out".
    confinement.writableFolder = folder;
    confinement.messageSocket = socket;
    Confine(confinement);
    Keep(socket, writePath.c_str(), outputPath.c_str(), folder.c_str());
}
