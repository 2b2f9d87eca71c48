#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A virtual X server for the tests that drive the game's real window, and the few process helpers
// they share.

namespace real_window {

namespace fs = std::filesystem;

/// Ends a program that the test started and answers its exit status; -1 for no program (a failed
/// fork's -1 must never reach kill, which would signal every process).
inline int finish(pid_t pid) {
    if (pid <= 0) return -1;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

/// True once a program that the test started has ended; its status is then in `status`.
inline bool ended(pid_t pid, int* status) {
    return pid > 0 && waitpid(pid, status, WNOHANG) == pid;
}

/// The last lines of a log, for a failure's message.
inline std::string tail(const fs::path& log) {
    std::ifstream in(log, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    constexpr size_t kKeep = 1500;
    return text.size() > kKeep ? text.substr(text.size() - kKeep) : text;
}

/// A virtual X server on a display number of its own choosing.
///
/// It is told never to reset. By default an X server resets whenever its last client leaves, and
/// each reset compiles the keyboard map again in a child program; while the test waits for the
/// game's window, every poll is a client that comes and goes, so the server would reset many times
/// a second, and under a heavy load one of those compilations fails and takes the server down,
/// with the game still starting. A server that exits before it names its display (another one took
/// the number in the meantime, or a lock left by a dead one names a live process) is started again.
class VirtualDisplay {
public:
    explicit VirtualDisplay(fs::path log) : log_(std::move(log)) {
        for (int attempt = 0; attempt < kAttempts && name_.empty(); ++attempt) start();
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay() {
        if (pid_ > 0 && !gone_) finish(pid_);
    }
    /// ":N", or empty when the server did not start.
    const std::string& name() const { return name_; }
    /// Whether the server is still running; once it has ended, why, from its log.
    bool running() {
        int status = 0;
        if (!gone_ && ended(pid_, &status)) {
            gone_ = true;
            status_ = status;
        }
        return !gone_;
    }
    /// The server's exit status, who holds its display's lock now, and the end of its log.
    std::string whyEnded() const {
        std::string holder = "none";
        if (!name_.empty()) {
            const std::string lock = tail("/tmp/.X" + name_.substr(1) + "-lock");
            const int pid = std::atoi(lock.c_str());
            if (pid > 0)
                holder = std::to_string(pid) + " " + tail("/proc/" + std::to_string(pid) + "/cmdline");
        }
        for (char& c : holder)
            if (c == '\0') c = ' ';
        return "status " + std::to_string(status_) + ", own pid " + std::to_string(pid_) + ", lock of " +
               name_ + " held by " + holder + ", log:\n" + tail(log_);
    }

private:
    static constexpr int kAttempts = 3;

    void start() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ < 0) {
            close(fds[0]);
            close(fds[1]);
            return;
        }
        if (pid_ == 0) {
            close(fds[0]);
            const int out = open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes the number once it accepts clients; an early end closes the pipe empty.
        char number[16] = {};
        ssize_t got = 0;
        while ((got = read(fds[0], number, sizeof number - 1)) < 0 && errno == EINTR) {
        }
        close(fds[0]);
        if (got > 0) {
            name_ = ":" + std::string(number, number + got - (number[got - 1] == '\n'));
            gone_ = false;
            return;
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = status;
        gone_ = true;
    }

    fs::path log_;
    pid_t pid_ = -1;
    bool gone_ = true;
    int status_ = 0;
    std::string name_;
};

}  // namespace real_window
