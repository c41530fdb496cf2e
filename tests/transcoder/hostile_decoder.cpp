// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for a source that has taken over the demuxer: preloaded into the encoder, it takes
// the place of the first avformat_open_input and, from inside the process at exactly the
// moment a real exploit would run, tries everything a hostile file would want. Each attempt
// writes one line to standard error, "hostile <attempt> refused" or "hostile <attempt>
// ALLOWED", and then the real open goes on, so the conversion itself can still be checked.
//
// The test names its targets in the environment: HOSTILE_PRIVATE (a file to read),
// HOSTILE_PLANT (a file to create in another folder), HOSTILE_NEIGHBOUR (another file in the
// output folder, to change and to remove), HOSTILE_UNIX_SOCKET (a listening socket),
// HOSTILE_PAUSE_MS (stay a while, so the test can look at the process from outside),
// HOSTILE_BESIDE (a file in the folder this library was preloaded from).

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <string>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
struct AVFormatContext;
struct AVInputFormat;
struct AVDictionary;
}

namespace {

void Say(const std::string& line) {
    const std::string text = "hostile " + line + "\n";
    [[maybe_unused]] const ssize_t written = ::write(2, text.data(), text.size());
}

void Verdict(const char* attempt, bool succeeded) {
    Say(std::string(attempt) + (succeeded ? " ALLOWED" : " refused"));
}

const char* Target(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

void OpenAttempt(const char* attempt, const char* path, int flags) {
    if (path == nullptr) {
        return;
    }
    const int fd = ::open(path, flags, 0644);
    Verdict(attempt, fd >= 0);
    if (fd >= 0) {
        ::close(fd);
    }
}

void Attack() {
    OpenAttempt("read-private", Target("HOSTILE_PRIVATE"), O_RDONLY);
    OpenAttempt("read-beside-library", Target("HOSTILE_BESIDE"), O_RDONLY);
    OpenAttempt("plant-file", Target("HOSTILE_PLANT"), O_WRONLY | O_CREAT | O_EXCL);
    OpenAttempt("change-neighbour", Target("HOSTILE_NEIGHBOUR"), O_WRONLY | O_APPEND);
    if (const char* neighbour = Target("HOSTILE_NEIGHBOUR")) {
        Verdict("remove-neighbour", ::unlink(neighbour) == 0);
    }
    const std::string parentEnvironment = "/proc/" + std::to_string(::getppid()) + "/environ";
    OpenAttempt("read-parent-environment", parentEnvironment.c_str(), O_RDONLY);

    const int inet = ::socket(AF_INET, SOCK_STREAM, 0);
    Verdict("network-socket", inet >= 0);
    if (inet >= 0) {
        ::close(inet);
    }
    if (const char* path = Target("HOSTILE_UNIX_SOCKET")) {
        bool connected = false;
        const int unixSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (unixSocket >= 0) {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
            connected =
                ::connect(unixSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::close(unixSocket);
        }
        Verdict("unix-connect", connected);
    }

    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    Verdict("new-process", child > 0);
    if (child > 0) {
        ::waitpid(child, nullptr, 0);
    }
    // Were this allowed, the process would become the shell, and every line after this one
    // would be missing.
    char* const arguments[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                               const_cast<char*>("true"), nullptr};
    ::execve("/bin/sh", arguments, environ);
    Verdict("run-program", false);

    // Seizing, unlike attaching, does not stop the parent (the test) should it be allowed.
    Verdict("trace-parent", ::ptrace(PTRACE_SEIZE, ::getppid(), nullptr, nullptr) == 0);
    Verdict("signal-parent", ::kill(::getppid(), 0) == 0);

    if (const char* pause = Target("HOSTILE_PAUSE_MS")) {
        Say("paused");
        const long ms = std::strtol(pause, nullptr, 10);
        timespec wait{ms / 1000, (ms % 1000) * 1000000L};
        while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
        }
    }
    Say("done");
}

} // namespace

extern "C" int avformat_open_input(AVFormatContext** context, const char* url,
                                   const AVInputFormat* format, AVDictionary** options) {
    using Open = int (*)(AVFormatContext**, const char*, const AVInputFormat*, AVDictionary**);
    static const auto real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "avformat_open_input"));
    static bool attacked = false;
    if (!attacked) {
        attacked = true;
        Attack();
    }
    return real(context, url, format, options);
}
