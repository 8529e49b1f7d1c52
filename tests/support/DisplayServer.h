#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mirel {

/// While it lives, a window opened by this process goes to a display server: the one that `DISPLAY` names,
/// or else an X server in memory (Xvfb) of its own, started if one is installed. None is `available()` when
/// neither is.
class DisplayServer {
public:
    DisplayServer() {
        if (const char* display = std::getenv("DISPLAY"); display && *display) {
            _available = true;
            return;
        }
        const auto server = findServer();
        if (!server)
            return;
        // A number that no other server of this machine holds.
        for (int number = 90 + int(::getpid() % 50); number < 200 && !_pid; ++number)
            if (!std::filesystem::exists(socketOf(number)) &&
                !std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
                start(*server, number);
    }
    ~DisplayServer() {
        if (!_pid)
            return;
        ::unsetenv("DISPLAY");
        ::kill(_pid, SIGTERM);
        ::waitpid(_pid, nullptr, 0);
    }
    DisplayServer(const DisplayServer&) = delete;
    DisplayServer& operator=(const DisplayServer&) = delete;

    bool available() const { return _available; }

private:
    static std::string socketOf(int number) { return "/tmp/.X11-unix/X" + std::to_string(number); }

    static std::optional<std::string> findServer() {
        const char* path = std::getenv("PATH");
        std::string folders = path ? path : "/usr/bin";
        for (std::size_t start = 0; start <= folders.size();) {
            const std::size_t end = std::min(folders.find(':', start), folders.size());
            const std::string candidate = folders.substr(start, end - start) + "/Xvfb";
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
            start = end + 1;
        }
        return std::nullopt;
    }

    void start(const std::string& server, int number) {
        const std::string display = ":" + std::to_string(number);
        const pid_t child = ::fork();
        if (child < 0)
            return;
        if (child == 0) {
            // It goes with the test, and holds none of the pipes that the test's runner waits on.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int nothing = ::open("/dev/null", O_RDWR);
            for (int descriptor = 0; descriptor < 3; ++descriptor)
                ::dup2(nothing, descriptor);
            for (int descriptor = 3; descriptor < 1024; ++descriptor)
                ::close(descriptor);
            ::execl(server.c_str(), server.c_str(), display.c_str(), "-screen", "0", "1280x800x24", "-nolisten",
                    "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        _pid = child;
        using namespace std::chrono_literals;
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!std::filesystem::exists(socketOf(number)) && std::chrono::steady_clock::now() < until) {
            if (::waitpid(_pid, nullptr, WNOHANG) == _pid) {
                // Another server took the number meanwhile: the next one is tried.
                _pid = 0;
                return;
            }
            std::this_thread::sleep_for(20ms);
        }
        ::setenv("DISPLAY", display.c_str(), 1);
        _available = std::filesystem::exists(socketOf(number));
    }

    pid_t _pid = 0;
    bool _available = false;
};

} // namespace mirel
