// SPDX-License-Identifier: GPL-3.0-or-later
// What the encoder's confinement costs a job, piece by piece, each the median of many runs:
//  - confining: a forked child that confines itself as the encoder does, against one that
//    does not (the Landlock rule set and the compiled system-call filter);
//  - the output keeper: starting it, having it create the output and put it in place, against
//    creating and flushing the file directly as an unconfined encoder would;
//  - the filter on every system call: allowed calls timed in a confined child against an
//    unconfined one, times the calls of a short job (measured with strace: about 3,000).
// Usage: confinement_bench [runs]   (default 200)

#include "confinement/confinement.h"
#include "output/output_keeper.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCallsPerJob = 3000;
constexpr int kCallsTimed = 200000;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double TimeMs(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void RunChild(const std::function<void()>& inChild) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        inChild();
        ::_exit(0);
    }
    ::waitpid(pid, nullptr, 0);
}

// Nanoseconds per allowed system call, in a child confined or not; the child reports through
// a pipe.
double NanosecondsPerCall(bool confined, const std::string& source) {
    int ends[2];
    if (::pipe(ends) != 0) {
        return -1;
    }
    RunChild([&] {
        if (confined) {
            ConfineConverter(source);
        }
        const auto start = Clock::now();
        for (int i = 0; i < kCallsTimed; ++i) {
            ::syscall(SYS_getpid);
        }
        const double ns =
            std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kCallsTimed;
        [[maybe_unused]] const ssize_t written = ::write(ends[1], &ns, sizeof ns);
    });
    double ns = -1;
    [[maybe_unused]] const ssize_t got = ::read(ends[0], &ns, sizeof ns);
    ::close(ends[0]);
    ::close(ends[1]);
    return ns;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    char folderTemplate[] = "/tmp/rc-confinement-bench-XXXXXX";
    const char* folder = ::mkdtemp(folderTemplate);
    if (folder == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string source = std::string(folder) + "/source";
    const std::string output = std::string(folder) + "/output";
    ::close(::open(source.c_str(), O_CREAT | O_WRONLY, 0644));

    std::vector<double> plainFork;
    std::vector<double> confinedFork;
    std::vector<double> direct;
    std::vector<double> kept;
    for (int i = 0; i < runs; ++i) {
        plainFork.push_back(TimeMs([] { RunChild([] {}); }));
        confinedFork.push_back(TimeMs([&] { RunChild([&] { ConfineConverter(source); }); }));
        direct.push_back(TimeMs([&] {
            const int fd = ::open(output.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            ::fsync(fd);
            ::close(fd);
            ::unlink(output.c_str());
        }));
        kept.push_back(TimeMs([&] {
            OutputKeeper keeper;
            keeper.Start(output, output, RC_APPDIR);
            const int fd = keeper.Create();
            ::fsync(fd);
            keeper.PutInPlace();
            ::close(fd);
            ::unlink(output.c_str());
        }));
    }
    const double confining = Median(confinedFork) - Median(plainFork);
    const double keeping = Median(kept) - Median(direct);
    const double plainCall = NanosecondsPerCall(false, source);
    const double filteredCall = NanosecondsPerCall(true, source);
    const double filtering = (filteredCall - plainCall) * kCallsPerJob / 1e6;
    std::printf("runs %d\n", runs);
    std::printf(
        "confining                %6.2f ms  (fork alone %.2f ms, fork and confine %.2f ms)\n",
        confining, Median(plainFork), Median(confinedFork));
    std::printf("output keeper            %6.2f ms  (direct %.2f ms, through the keeper %.2f ms)\n",
                keeping, Median(direct), Median(kept));
    std::printf("filter on %d calls     %6.2f ms  (%.0f ns a call unfiltered, %.0f filtered)\n",
                kCallsPerJob, filtering, plainCall, filteredCall);
    std::printf("confinement per job      %6.2f ms  (target 5)\n", confining + keeping + filtering);
    ::unlink(source.c_str());
    ::rmdir(folder);
    return 0;
}
