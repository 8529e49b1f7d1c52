/*
 * Starts a program with its standard input and output on pipes, talks to it by lines, and ends it.
 * `_pid` above 0 means a child that has not been waited for yet; `finish` and `stop` both reset it
 * as they wait, so that no later call signals or waits for a number that the system may have given
 * to another process. `SharedStandIn` uses this to start the server and learn its port.
 */
#include "ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace mirel::standin {

ChildProcess::ChildProcess(Strings arguments, const std::string& errorFile) {
    int input[2];
    int output[2];
    // Close-on-exec keeps these ends out of every program started later; a stray copy of the write
    // end would keep the child's input open after `finish` closes ours. The copies that `adddup2`
    // makes for the child don't carry the flag. On failure the members keep their -1 and `running`
    // is false.
    if (::pipe2(input, O_CLOEXEC) != 0)
        return;
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    // The pointers lead into `arguments`, which is the constructor's own copy and lives until the
    // spawn is done.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // `posix_spawn` doesn't search `PATH`, so the first argument has to be a path to the program.
    if (::posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        _pid = -1;
    // The child's ends are closed here too: while this process held the write end of the output,
    // `readLine` would never see it end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    _input = input[1];
    _output = output[0];
}

ChildProcess::~ChildProcess() {
    stop(SIGTERM);
    for (const int fd : {_input, _output}) {
        if (fd >= 0)
            ::close(fd);
    }
}

void ChildProcess::write(std::string_view text) {
    while (!text.empty() && _input >= 0) {
        const auto written = ::write(_input, text.data(), text.size());
        if (written < 0 && errno != EINTR)
            return;
        // An interrupted write returns -1, which counts as 0 bytes, and the loop tries again; any
        // other error drops the rest of the text.
        text.remove_prefix(std::max<ssize_t>(written, 0));
    }
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds patience) {
    // One deadline for the whole line, so output that trickles in without a newline can't extend
    // it.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // Looked for before waiting: one read may bring several lines, and the later ones are
        // returned from `_read` without touching the pipe.
        if (const auto end = _read.find('\n'); end != std::string::npos) {
            std::string line = _read.substr(0, end);
            _read.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd said{_output, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&said, 1, static_cast<int>(left.count())) <= 0)
            return std::nullopt;
        char bytes[4096];
        const auto count = ::read(_output, bytes, sizeof bytes);
        if (count <= 0)
            return std::nullopt;
        _read.append(bytes, static_cast<std::size_t>(count));
    }
}

int ChildProcess::finish() {
    // Closed before the wait, since a child that reads to the end of its input would otherwise
    // never finish. Without a child left to wait for, the result is -1.
    if (_input >= 0)
        ::close(std::exchange(_input, -1));
    int status = -1;
    if (_pid > 0 && ::waitpid(std::exchange(_pid, -1), &status, 0) < 0)
        status = -1;
    return status;
}

void ChildProcess::stop(int signal) {
    if (_pid <= 0)
        return;
    ::kill(_pid, signal);
    ::waitpid(std::exchange(_pid, -1), nullptr, 0);
}

SharedStandIn::SharedStandIn(const std::string& accounts)
    : process({MIREL_STANDIN, "--accounts=" + accounts, "--port=0"}, accounts + ".errors") {
    // "Serving at http://127.0.0.1:PORT" once it takes connections.
    const auto said = process.readLine(std::chrono::seconds(30));
    // `sscanf` returns the number of fields it filled, so 1 means that the port was read.
    if (!said || std::sscanf(said->c_str(), "Serving at http://127.0.0.1:%d", &port) != 1)
        port = 0;
}

} // namespace mirel::standin
