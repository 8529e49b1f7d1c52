#include "base/Value.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace mirel {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

/// The game's own program, built beside the benchmarks, or another build's (MIREL_START_PROGRAM) to compare
/// by turns.
fs::path gameProgram() {
    if (const char* other = std::getenv("MIREL_START_PROGRAM"))
        return other;
    return fs::read_symlink("/proc/self/exe").parent_path() / "mirel";
}

/// The shipped configuration, logging when play begins.
std::string talkativeConfig(const platform::TemporaryFolder& folder) {
    const auto shipped = platform::readFile((gameProgram().parent_path() / "baked/app/config-app.json").string());
    if (!shipped)
        throw std::runtime_error("the game's configuration is not built: build baked-content");
    Value config = *parseJson(*shipped);
    config.slot("configs").set("logLevel", "INFO");
    const std::string path = folder.path("config-app.json");
    std::ofstream(path) << toJson(config);
    return path;
}

/// A field of a process's status, in megabytes.
std::optional<double> statusMegabytes(pid_t process, std::string_view field) {
    std::ifstream status(fmt::format("/proc/{}/status", process));
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field))
            return std::stod(line.substr(field.size() + 1)) / 1024;
    return std::nullopt;
}

struct Start {
    /// The resident peak once play shows, and after the game idled at what it shows then.
    double startPeakMB = 0;
    double peakMB = 0;
    double ms = 0;
};

/// The game as a player launches it, in a window at 1280 x 720 on the saved game in `data`: its own program,
/// clock and frame loop, the story's first conversation as a new player meets it. Quit as a player would.
Start launchGame(const std::string& config, const std::string& data, std::chrono::seconds idle) {
    const std::string log = data + "/start.log";
    const std::string program = gameProgram().string();
    // Lest the last start's line be read before the game writes its own.
    std::filesystem::remove(log);
    const pid_t game = fork();
    if (game < 0)
        throw std::runtime_error("cannot start the game");
    if (game == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            close(out);
        }
        // Without a sound card, as on this machine, unless MIREL_START_SOUND_CARD names SDL's driver of one:
        // "dummy" takes the mix as a card would and plays it into nothing.
        if (const char* card = std::getenv("MIREL_START_SOUND_CARD"))
            setenv("SDL_AUDIODRIVER", card, 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        execl(program.c_str(), program.c_str(), "--developer", "--size", "1280x720", "--config", config.c_str(),
              "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto stop = [&] {
        kill(game, SIGTERM);
        int status = 0;
        waitpid(game, &status, 0);
    };
    const auto launched = std::chrono::steady_clock::now();
    Start start;
    // Play begins at the line that says so; read as it is written, every few milliseconds.
    for (;;) {
        if (const auto text = platform::readFile(log)) {
            if (const auto at = text->find("Playing, "); at != std::string::npos) {
                start.startPeakMB = statusMegabytes(game, "VmHWM:").value_or(0);
                start.ms = std::atof(text->c_str() + at + 9);
                break;
            }
        }
        if (waitpid(game, nullptr, WNOHANG) == game)
            throw std::runtime_error("the game ended before it played; see " + log);
        if (std::chrono::steady_clock::now() - launched > 60s) {
            stop();
            throw std::runtime_error("the game did not begin to play; see " + log);
        }
        std::this_thread::sleep_for(5ms);
    }
    std::this_thread::sleep_for(idle);
    start.peakMB = statusMegabytes(game, "VmHWM:").value_or(0);
    stop();
    return start;
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

/// The resident peak of a player's start in a real window at 1280 x 720: the game's own program launched on
/// a fresh folder, then again warm on the save that it made, several times, each idling 10 s (or
/// MIREL_START_IDLE_SECONDS) at the tutorial's first conversation, with no sound card unless
/// MIREL_START_SOUND_CARD names one. Unlike the `play` benchmarks, which start a session without the story in
/// the benchmark's own process on a stepped clock, this is the start that a player's process makes. Needs a
/// display server, such as Xvfb.
void playerStart(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display server: run it under Xvfb");
        return;
    }
    const char* idleSetting = std::getenv("MIREL_START_IDLE_SECONDS");
    const std::chrono::seconds idle{idleSetting ? std::max(1, std::atoi(idleSetting)) : 10};
    try {
        platform::TemporaryFolder folder;
        const std::string config = talkativeConfig(folder);
        const std::string data = folder.path("data");
        fs::create_directories(data);
        const Start cold = launchGame(config, data, idle);
        std::vector<double> startPeaks, peaks, times;
        for (auto _ : state)
            for (int i = 0; i < state.range(0); ++i) {
                const Start warm = launchGame(config, data, idle);
                startPeaks.push_back(warm.startPeakMB);
                peaks.push_back(warm.peakMB);
                times.push_back(warm.ms);
            }
        state.counters["coldStartPeakMB"] = cold.startPeakMB;
        state.counters["coldPeakMB"] = cold.peakMB;
        state.counters["warmStartPeakMB"] = median(startPeaks);
        state.counters["warmStartPeakMaxMB"] = std::ranges::max(startPeaks);
        state.counters["warmPeakMB"] = median(peaks);
        state.counters["warmPeakMaxMB"] = std::ranges::max(peaks);
        state.counters["warmStartMs"] = median(times);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

BENCHMARK(playerStart)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace mirel
