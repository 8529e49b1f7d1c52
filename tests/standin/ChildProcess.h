#pragma once

#include "base/Text.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace mirel::standin {

/// A program in a process of its own, such as a shared stand-in or a game that the driver plays, whose
/// standard input and output the test holds; what it says on standard error goes to a file. It is ended
/// with the test.
class ChildProcess {
public:
    ChildProcess(Strings arguments, const std::string& errorFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool running() const { return _pid > 0; }
    void write(std::string_view text);
    /// Its next line of output; none once it has ended, or when it says nothing for that long.
    std::optional<std::string> readLine(std::chrono::milliseconds patience);
    /// Closes its standard input, and waits for it to end: its exit status as `waitpid` gives it.
    int finish();
    /// Ends it with that signal, and waits.
    void stop(int signal);

private:
    pid_t _pid = -1;
    int _input = -1;
    int _output = -1;
    std::string _read;
};

/// `mirel-standin` on that accounts folder, as a shared stand-in is started, at any free port.
struct SharedStandIn {
    explicit SharedStandIn(const std::string& accounts);

    ChildProcess process;
    /// 0 when it did not start.
    int port = 0;
};

} // namespace mirel::standin
