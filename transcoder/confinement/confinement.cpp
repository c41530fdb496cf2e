// SPDX-License-Identifier: GPL-3.0-or-later
#include "confinement/confinement.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <link.h>
#include <linux/landlock.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include "encoder/unique_fd.h"

namespace {

// Rights newer than the oldest kernel headers this builds with; the kernel is asked which
// version it speaks, so naming them here is safe.
constexpr uint64_t kFsExecute = 1ULL << 0;
constexpr uint64_t kFsWriteFile = 1ULL << 1;
constexpr uint64_t kFsReadFile = 1ULL << 2;
constexpr uint64_t kFsReadDir = 1ULL << 3;
constexpr uint64_t kFsRemoveFile = 1ULL << 5;
constexpr uint64_t kFsMakeReg = 1ULL << 8;
constexpr uint64_t kFsRefer = 1ULL << 13;    // version 2
constexpr uint64_t kFsTruncate = 1ULL << 14; // version 3
constexpr uint64_t kFsIoctlDev = 1ULL << 15; // version 5
constexpr uint64_t kFsFileRights =
    kFsExecute | kFsWriteFile | kFsReadFile | kFsTruncate | kFsIoctlDev;
constexpr uint64_t kNetBindTcp = 1ULL << 0;              // version 4
constexpr uint64_t kNetConnectTcp = 1ULL << 1;           // version 4
constexpr uint64_t kScopeAbstractUnixSocket = 1ULL << 0; // version 6
constexpr uint64_t kScopeSignal = 1ULL << 1;             // version 6

// The rule-set attributes as the newest kernels read them; older ones are given only the
// leading fields they know.
struct RulesetAttributes {
    uint64_t handledAccessFs = 0;
    uint64_t handledAccessNet = 0;
    uint64_t scoped = 0;
};

struct PathBeneath {
    uint64_t allowedAccess;
    int32_t parentFd;
} __attribute__((packed));

constexpr int kRulePathBeneath = 1;
constexpr uint32_t kCreateRulesetVersion = 1U << 0;

int LandlockVersion() {
    const long version = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, kCreateRulesetVersion);
    return version < 0 ? 0 : static_cast<int>(version);
}

uint64_t HandledFileSystemRights(int version) {
    uint64_t rights = (1ULL << 13) - 1; // version 1: execute to making symbolic links
    if (version >= 2) {
        rights |= kFsRefer;
    }
    if (version >= 3) {
        rights |= kFsTruncate;
    }
    if (version >= 5) {
        rights |= kFsIoctlDev;
    }
    return rights;
}

// A path that cannot be opened (a source that does not exist, a folder this system lacks)
// simply gets no rule: nothing beneath it can be opened afterwards either.
void AllowBeneath(int ruleset, const std::string& path, uint64_t rights, uint64_t handled) {
    const UniqueFd fd(::open(path.c_str(), O_PATH | O_CLOEXEC));
    if (fd.Get() < 0) {
        return;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return;
    }
    if (!S_ISDIR(info.st_mode)) {
        rights &= kFsFileRights;
    }
    PathBeneath rule{rights & handled, fd.Get()};
    if (rule.allowedAccess != 0) {
        ::syscall(SYS_landlock_add_rule, ruleset, kRulePathBeneath, &rule, 0);
    }
}

void RestrictFileSystem(const Confinement& c) {
    const int version = LandlockVersion();
    if (version < 1) {
        return; // no Landlock in this kernel: the system-call filter still holds
    }
    RulesetAttributes attributes;
    attributes.handledAccessFs = HandledFileSystemRights(version);
    size_t size = sizeof attributes.handledAccessFs;
    if (version >= 4) {
        // No rule names a port: no TCP at all (the system-call filter refuses sockets anyway).
        attributes.handledAccessNet = kNetBindTcp | kNetConnectTcp;
        size += sizeof attributes.handledAccessNet;
    }
    if (version >= 6) {
        // Neither abstract unix sockets nor signals reach outside this process.
        attributes.scoped = kScopeAbstractUnixSocket | kScopeSignal;
        size += sizeof attributes.scoped;
    }
    const UniqueFd ruleset(
        static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, size, 0)));
    if (ruleset.Get() < 0) {
        return;
    }
    const uint64_t handled = attributes.handledAccessFs;
    for (const std::string& file : c.readableFiles) {
        AllowBeneath(ruleset.Get(), file, kFsReadFile, handled);
    }
    for (const std::string& folder : c.readableFolders) {
        AllowBeneath(ruleset.Get(), folder, kFsReadFile | kFsReadDir, handled);
    }
    if (!c.writableFolder.empty()) {
        AllowBeneath(ruleset.Get(), c.writableFolder,
                     kFsReadFile | kFsReadDir | kFsWriteFile | kFsMakeReg | kFsRemoveFile |
                         kFsTruncate,
                     handled);
    }
    ::syscall(SYS_landlock_restrict_self, ruleset.Get(), 0);
}

void Allow(scmp_filter_ctx filter, int call) {
    // A name this libseccomp does not know is negative; the call is then simply not allowed.
    if (call >= 0) {
        seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0);
    }
}

// Measured with strace over every profile, both input routes and the description of a source,
// plus what glibc, the sanitizers and an abort need. Landlock, not this list, decides which
// paths an open may reach.
constexpr int kEveryProcess[] = {
    SCMP_SYS(read),
    SCMP_SYS(write),
    SCMP_SYS(readv),
    SCMP_SYS(writev),
    SCMP_SYS(pread64),
    SCMP_SYS(pwrite64),
    SCMP_SYS(lseek),
    SCMP_SYS(close),
    SCMP_SYS(fstat),
    SCMP_SYS(newfstatat),
    SCMP_SYS(statx),
    SCMP_SYS(openat),
    SCMP_SYS(fcntl),
    SCMP_SYS(fsync),
    SCMP_SYS(fdatasync),
    SCMP_SYS(brk),
    SCMP_SYS(mmap),
    SCMP_SYS(munmap),
    SCMP_SYS(mprotect),
    SCMP_SYS(mremap),
    SCMP_SYS(madvise),
    SCMP_SYS(futex),
    SCMP_SYS(rt_sigaction),
    SCMP_SYS(rt_sigprocmask),
    SCMP_SYS(rt_sigreturn),
    SCMP_SYS(sigaltstack),
    SCMP_SYS(restart_syscall),
    SCMP_SYS(getpid),
    SCMP_SYS(gettid),
    SCMP_SYS(clock_gettime),
    SCMP_SYS(clock_getres),
    SCMP_SYS(gettimeofday),
    SCMP_SYS(nanosleep),
    SCMP_SYS(clock_nanosleep),
    SCMP_SYS(sched_yield),
    SCMP_SYS(exit),
    SCMP_SYS(exit_group),
    SCMP_SYS(readlink),
    SCMP_SYS(readlinkat),
};

constexpr int kConverter[] = {
    SCMP_SYS(set_robust_list), SCMP_SYS(rseq),   SCMP_SYS(sched_getaffinity), SCMP_SYS(getrandom),
    SCMP_SYS(ftruncate),       SCMP_SYS(access), SCMP_SYS(faccessat),         SCMP_SYS(faccessat2),
};

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers' runtime, in the test builds only, checks whether memory is readable by
// writing it into a pipe of its own.
constexpr int kSanitizerRuntime[] = {SCMP_SYS(pipe2), SCMP_SYS(pipe)};
#endif

constexpr int kOutputKeeper[] = {
    SCMP_SYS(rename), SCMP_SYS(renameat), SCMP_SYS(renameat2), SCMP_SYS(unlink), SCMP_SYS(unlinkat),
};

void FilterSystemCalls(const Confinement& c) {
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ERRNO(EPERM));
    if (filter == nullptr) {
        return;
    }
    for (int call : kEveryProcess) {
        Allow(filter, call);
    }
#if defined(__SANITIZE_ADDRESS__)
    for (int call : kSanitizerRuntime) {
        Allow(filter, call);
    }
#endif
    if (c.calls == Confinement::Calls::Converter) {
        for (int call : kConverter) {
            Allow(filter, call);
        }
        // Threads only: a clone without CLONE_THREAD would be a new process. glibc starts
        // threads with clone3, whose flags sit in memory where no filter can read them; told
        // the call does not exist, glibc falls back to clone.
        seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(clone), 1,
                         SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD));
        seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0);
        // Naming its threads; nothing else of prctl.
        seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(prctl), 1,
                         SCMP_A0(SCMP_CMP_EQ, PR_SET_NAME));
        seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(prctl), 1,
                         SCMP_A0(SCMP_CMP_EQ, PR_GET_NAME));
        // Its own limits, read only.
        seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(prlimit64), 2, SCMP_A0(SCMP_CMP_EQ, 0),
                         SCMP_A2(SCMP_CMP_EQ, 0));
        Allow(filter, SCMP_SYS(getrlimit));
        // Whether the report goes to a terminal, and how much of it the reader has not read
        // yet (a line is held back rather than cut by the reader's next read).
        for (const unsigned long request : {TCGETS, FIONREAD}) {
            seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(ioctl), 1,
                             SCMP_A1(SCMP_CMP_EQ, request));
        }
    } else {
        for (int call : kOutputKeeper) {
            Allow(filter, call);
        }
    }
    // Signals to itself only (an abort, a thread's own signal).
    const pid_t self = ::getpid();
    seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1,
                     SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(self)));
    seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(kill), 1,
                     SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(self)));
    if (c.messageSocket >= 0) {
        const auto socket = static_cast<scmp_datum_t>(c.messageSocket);
        for (int call :
             {SCMP_SYS(sendmsg), SCMP_SYS(recvmsg), SCMP_SYS(sendto), SCMP_SYS(recvfrom)}) {
            seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 1, SCMP_A0(SCMP_CMP_EQ, socket));
        }
    }
    if (c.child > 0) {
        seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(wait4), 1,
                         SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(c.child)));
    }
    // Every thread, should one exist already.
    seccomp_attr_set(filter, SCMP_FLTATR_CTL_TSYNC, 1);
    seccomp_load(filter);
    seccomp_release(filter);
}

// The folders of every library loaded so far: a library the converter loads later (the filter
// library, for interlaced sources) and what that one needs live there as well.
std::vector<std::string> LoadedLibraryFolders() {
    std::vector<std::string> folders;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* list = static_cast<std::vector<std::string>*>(data);
            const std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
            const size_t slash = path.rfind('/');
            if (path.empty() || slash == std::string::npos || slash == 0) {
                return 0;
            }
            std::string folder = path.substr(0, slash);
            if (std::find(list->begin(), list->end(), folder) == list->end()) {
                list->push_back(std::move(folder));
            }
            return 0;
        },
        &folders);
    return folders;
}

} // namespace

void Confine(const Confinement& confinement) {
    // Once is for good: a run that describes a source after summing it up is confined already.
    static bool confined = false;
    if (confined) {
        return;
    }
    confined = true;
    // Needed for both: an unprivileged process may only restrict itself once it can no longer
    // gain privileges, so nothing it starts could escape the restriction.
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    RestrictFileSystem(confinement);
    FilterSystemCalls(confinement);
}

void ConfineConverter(const std::string& source, int keeperSocket, pid_t keeper) {
    Confinement confinement;
    // The loader's cache is read again when the filter library is loaded; the memory
    // allocator asks once how the system hands out memory.
    confinement.readableFiles = {source, "/etc/ld.so.cache", "/proc/sys/vm/overcommit_memory"};
    confinement.readableFolders = LoadedLibraryFolders();
    confinement.messageSocket = keeperSocket;
    confinement.child = keeper;
    Confine(confinement);
}
