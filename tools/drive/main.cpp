/*
 * Plays a script against a game session line by line, and at each `restart` replaces this process
 * with a fresh run of the same program. `main` fills a `Run` from the command line, and `play`
 * carries it through the configuration, the lines and, if need be, the restart. The script is
 * moved onto standard input, whose read position survives `execv`, so the next process goes on at
 * the following line. Everything else that must outlive a restart travels as command-line
 * arguments or stays in the data folder.
 */
#include "Script.h"
#include "platform/Files.h"
#include "platform/GameThread.h"
#include "shell/LowerFolders.h"

#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <fmt/format.h>
#include <iostream>
#include <unistd.h>

using namespace mirel;

namespace {

// Whatever here must survive a `restart` needs both an argument in `continueInFreshProcess` and an
// option of the same name in `main`.
struct Run {
    drive::Options options{.window = true};
    std::string script;
    /// Above 0 in a process that goes on after a `restart`. The script is then its standard input already.
    int linesDone = 0;
    // Passed on because after a restart the folder arrives as a plain `--data-dir`, like one that
    // the user chose to keep.
    bool dataIsTemporary = false;
    /// A configuration whose members replace the shipped one's, such as the one that a shared stand-in
    /// writes.
    std::string configFile;
};

void readConfiguration(Run& run) {
    if (run.configFile.empty())
        return;
    const auto text = platform::readFile(run.configFile);
    const auto document = text ? parseJson(*text) : text.failure();
    if (!document || !(*document)["configs"].isMap())
        throw std::runtime_error(fmt::format("the configuration {} cannot be used: {}", run.configFile,
                                             document ? "it has no \"configs\"" : document.error()));
    for (const auto& [key, value] : (*document)["configs"].members())
        run.options.config.set(key, value);
}

/// Reads no further than the line's end, so that a process that takes over finds the rest.
std::optional<std::string> readLine() {
    std::string line;
    char character = 0;
    // One byte a time, since a buffer would swallow the lines after a `restart` and be lost in
    // `execv`.
    while (read(STDIN_FILENO, &character, 1) == 1) {
        if (character == '\n')
            return line;
        line += character;
    }
    // A blank line has returned "" above, so nothing is returned only at the end: "a\n\nb" gives
    // "a", "", "b", then nothing.
    return line.empty() ? std::nullopt : std::optional(line);
}

void openScript(const std::string& path) {
    // `O_CLOEXEC` closes this descriptor at a restart, while the copy that `dup2` makes lacks the
    // flag and stays open.
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0 || dup2(file, STDIN_FILENO) < 0)
        throw std::runtime_error("cannot read the script");
}

/// Answers whether it stopped at a `restart`.
bool playLines(Run& run) {
    // Both are destroyed on return, before `continueInFreshProcess` runs; `execv` itself would run
    // no destructors.
    drive::Session session(run.options);
    drive::Script script(session, std::cout);
    while (const auto line = readLine()) {
        ++run.linesDone;
        try {
            script.run(*line);
        } catch (const std::exception& error) {
            throw std::runtime_error(fmt::format("{}: {}", trim(*line), error.what()));
        }
        // The session's values are copied back while it still exists, for the next process to
        // start from.
        if (trim(*line) == "restart") {
            run.options.epoch = session.options().epoch;
            run.options.deviceClockAheadMs = session.options().deviceClockAheadMs;
            run.options.device = session.options().device;
            run.options.language = session.options().language;
            run.options.player = session.options().player;
            return true;
        }
    }
    session.quit();
    script.finish();
    return false;
}

[[noreturn]] void continueInFreshProcess(const Run& run) {
    const auto& options = run.options;
    Strings arguments{"mirel-drive",
                      "--data-dir=" + options.dataDir,
                      fmt::format("--seed={}", options.seed),
                      "--epoch=" + toText(options.epoch),
                      "--device-clock-ahead=" + toText(options.deviceClockAheadMs),
                      fmt::format("--size={}x{}", options.width, options.height),
                      fmt::format("--device={}", platform::nameOf(options.device)),
                      "--language=" + options.language,
                      fmt::format("--lines-done={}", run.linesDone),
                      fmt::format("--temporary={}", run.dataIsTemporary)};
    for (const std::string& patch : options.patches)
        arguments.push_back("--patch=" + patch);
    if (!options.player.empty())
        arguments.push_back("--player=" + options.player);
    if (!run.configFile.empty())
        arguments.push_back("--config=" + run.configFile);
    // After "--" a script whose name begins with a dash is not taken for an option.
    arguments.insert(arguments.end(), {"--", run.script});

    std::vector<char*> argv;
    // The pointers lead into the strings themselves, so `arguments` must not change from here on.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    // Reached only when `execv` fails, as it does not return otherwise.
    throw std::runtime_error("cannot start a fresh process");
}

int play(Run& run) {
    try {
        // After a restart the count is at least 1, and opening the script again would play it from
        // its first line.
        if (run.linesDone == 0 && run.script != "-")
            openScript(run.script);
        readConfiguration(run);
        if (playLines(run))
            continueInFreshProcess(run);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}:{}: {}\n", run.script, run.linesDone, error.what());
        return EXIT_FAILURE;
    }
}

} // namespace

int main(int argc, char** argv) {
    drive::Session::stopOnSignals();
    shell::connectLowerFolders();
    Run run;
    auto& options = run.options;
    // Parsed apart from the options, which keep width and height separately and the device as an
    // enumeration; `--size=800x600` gives the pair 800 and 600.
    std::pair size{options.width, options.height};
    std::string device(platform::nameOf(options.device));

    CLI::App commandLine{"Plays Mirel by script, offscreen and on a stepped clock. See docs/driver.md."};
    commandLine.add_option("script", run.script, "The script, or - for standard input")->required();
    commandLine.add_option("--data-dir", options.dataDir,
                           "The folder of the saved game; else a temporary one");
    commandLine.add_option("--seed", options.seed, "Seeds the game's chance and the monkey's");
    commandLine.add_option("--epoch", options.epoch, "The time at the start, in milliseconds since 1970");
    commandLine.add_option("--size", size, "The size of the stage")
        ->option_text("WxH")
        ->delimiter('x')
        ->allow_extra_args(false)
        ->check(CLI::Range(320, 8192));
    commandLine.add_option("--patch", options.patches, "A content patch to serve after the sample's")
        ->allow_extra_args(false);
    commandLine.add_option("--device", device, "What the game runs as")
        ->check(CLI::IsMember({"desktop", "ios", "android"}))
        ->capture_default_str();
    commandLine.add_option("--language", options.language, "The device's language, such as de-DE")
        ->capture_default_str();
    commandLine
        .add_option("--config", run.configFile,
                    "A configuration whose settings replace the shipped ones, such as a shared "
                    "stand-in's")
        ->type_name("FILE");
    // The empty group hides these four from the help: they are what a restarting process passes
    // on.
    commandLine.add_option("--lines-done", run.linesDone)->group("");
    commandLine.add_option("--player", options.player)->group("");
    commandLine.add_option("--device-clock-ahead", options.deviceClockAheadMs)->group("");
    commandLine.add_option("--temporary", run.dataIsTemporary)->group("");
    CLI11_PARSE(commandLine, argc, argv);
    std::tie(options.width, options.height) = size;
    // Dereferenced unchecked, so each name in the `IsMember` list above must be one that
    // `deviceKindNamed` knows.
    options.device = *platform::deviceKindNamed(device);

    std::optional<platform::TemporaryFolder> temporary;
    if (options.dataDir.empty()) {
        options.dataDir = temporary.emplace().path();
        run.dataIsTemporary = true;
    }

    const int exitCode = platform::runOnGameThread([&run] { return play(run); });
    // After a restart `temporary` is empty, and the flag alone tells the last process to remove
    // the folder that the first one made.
    if (run.dataIsTemporary && !platform::removePath(options.dataDir))
        fmt::print(stderr, "cannot remove {}\n", options.dataDir);
    return exitCode;
}
