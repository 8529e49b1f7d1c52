#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mirel {

/// While it lives, environment variables set or unset as a test asks; each is as it was again after.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (auto kept = _kept.rbegin(); kept != _kept.rend(); ++kept) {
            if (kept->second)
                ::setenv(kept->first.c_str(), kept->second->c_str(), 1);
            else
                ::unsetenv(kept->first.c_str());
        }
    }

    /// `value` null unsets it.
    void set(const std::string& name, const char* value) {
        const char* was = std::getenv(name.c_str());
        _kept.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _kept;
};

/// While it lives, a window opened by this process, or by a program that it starts, goes to a display server:
/// the one that `DISPLAY` names, or else an X server in memory (Xvfb) of its own, started if one is
/// installed. None is `available()` when neither is.
class DisplayServer {
public:
    struct Options {
        /// Of the screen of a server of its own.
        int width = 1280;
        int height = 800;
        /// A server of its own even where `DISPLAY` names one, whose screen may be of another size and whose
        /// desktop holds windows of its own.
        bool ofItsOwn = false;
    };

    DisplayServer() : DisplayServer(Options{}) {}
    explicit DisplayServer(const Options& options) : _options(options) {
        if (const char* display = std::getenv("DISPLAY"); display && *display && !options.ofItsOwn) {
            _available = true;
            return;
        }
        const auto server = findProgram("Xvfb");
        if (!server)
            return;
        for (int number = 90 + int(::getpid() % 50); number < 200 && !_pid; ++number)
            if (isFree(number))
                start(*server, number);
    }
    ~DisplayServer() {
        if (!_pid)
            return;
        if (_formerDisplay)
            ::setenv("DISPLAY", _formerDisplay->c_str(), 1);
        else
            ::unsetenv("DISPLAY");
        ::kill(_pid, SIGTERM);
        ::waitpid(_pid, nullptr, 0);
    }
    DisplayServer(const DisplayServer&) = delete;
    DisplayServer& operator=(const DisplayServer&) = delete;

    bool available() const { return _available; }

    /// The name of a display that no server of this machine holds, as ":4711".
    static std::string unheld() {
        int number = 4000 + int(::getpid() % 1000);
        while (!isFree(number))
            ++number;
        return ":" + std::to_string(number);
    }

    /// The program of that name in a folder of `PATH`.
    static std::optional<std::string> findProgram(const std::string& name) {
        const char* path = std::getenv("PATH");
        std::string folders = path ? path : "/usr/bin";
        for (std::size_t start = 0; start <= folders.size();) {
            const std::size_t end = std::min(folders.find(':', start), folders.size());
            const std::string candidate = folders.substr(start, end - start) + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
            start = end + 1;
        }
        return std::nullopt;
    }

private:
    static std::string socketOf(int number) { return "/tmp/.X11-unix/X" + std::to_string(number); }

    /// Whether no other server of this machine holds the number.
    static bool isFree(int number) {
        return !std::filesystem::exists(socketOf(number)) &&
               !std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock");
    }

    void start(const std::string& server, int number) {
        const std::string display = ":" + std::to_string(number);
        const std::string screen =
            std::to_string(_options.width) + "x" + std::to_string(_options.height) + "x24";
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
            ::execl(server.c_str(), server.c_str(), display.c_str(), "-screen", "0", screen.c_str(),
                    "-nolisten", "tcp", static_cast<char*>(nullptr));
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
        if (const char* former = std::getenv("DISPLAY"))
            _formerDisplay = former;
        ::setenv("DISPLAY", display.c_str(), 1);
        _available = std::filesystem::exists(socketOf(number));
    }

    Options _options;
    std::optional<std::string> _formerDisplay;
    pid_t _pid = 0;
    bool _available = false;
};

} // namespace mirel
