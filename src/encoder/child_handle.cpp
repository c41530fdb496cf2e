// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoder/child_handle.h"

#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Through the system calls themselves: the C library's wrappers are not declared for C++ in
// every version that has them.
int OpenProcessFd(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

int SendSignal(int processFd, int signal) {
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, processFd, signal, nullptr, 0));
}

} // namespace

bool ChildHandle::Attach(pid_t pid) {
    std::lock_guard lock(m_mutex);
    m_fd.Reset(pid > 0 ? OpenProcessFd(pid) : -1);
    return m_fd.Valid();
}

void ChildHandle::Detach() {
    std::lock_guard lock(m_mutex);
    m_fd.Reset();
}

bool ChildHandle::Kill() {
    std::lock_guard lock(m_mutex);
    // A child that has already ended answers ESRCH, which is just what "still there" means.
    return m_fd.Valid() && SendSignal(m_fd.Get(), SIGKILL) == 0;
}
