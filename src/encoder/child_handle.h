// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A handle on one child process, for ending that child and no other. When several encoders run
// side by side, a job that must end its encoder cannot end them by name: that would take its
// neighbours with it. A process id alone is not safe either, since once the child has been
// reaped the same id may belong to an unrelated process. The handle is a pidfd, opened while the
// child is known to be unreaped; signals through it can only ever reach that child.

#include "encoder/unique_fd.h"

#include <mutex>
#include <sys/types.h>

class ChildHandle {
public:
    ChildHandle() = default;
    ChildHandle(const ChildHandle&) = delete;
    ChildHandle& operator=(const ChildHandle&) = delete;

    // Takes hold of `pid`, which must be a child of ours that nobody has waited for yet.
    // Returns false when no handle could be had (then Kill does nothing).
    bool Attach(pid_t pid);
    // Lets go of the child; Kill does nothing from then on. Safe to call more than once.
    void Detach();
    // Sends SIGKILL to the child if it is still attached and still exists. Any thread.
    // Returns whether a signal was sent.
    bool Kill();

private:
    std::mutex m_mutex;
    UniqueFd m_fd;
};
