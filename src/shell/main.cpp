#include "foundation/Log.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/DataFolder.h"
#include "platform/FrameLoop.h"
#include "platform/FrameRate.h"
#include "platform/Window.h"
#include "shell/Mirel_Mobile.h"
#include "shell/Properties.h"
#include "standin/StandIn.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <thread>

using namespace mirel;
using platform::Application;
using platform::FrameLoop;
using shell::Mirel_Mobile;
using shell::Properties;

namespace {

const std::string APPLICATION_FOLDER = MIREL_BAKED_DIR "/app";

/// How often a minimised game looks at its timers and its window.
constexpr Millis IDLE_FRAME_TIME = 200ms;
/// The longest that quitting waits for commands to reach the save.
constexpr Millis SAVING_LIMIT = 3s;

struct Options {
    std::string dataDir = platform::DataFolder::defaultPath();
    std::string config = APPLICATION_FOLDER + "/" + Properties::CONFIG_FILE;
    std::pair<int, int> size{platform::WindowOptions{}.width, platform::WindowOptions{}.height};
    bool developer = false;
};

/// Spaces frames evenly. Animation counts frames, so the pace must not follow a faster display's.
class FramePacer {
public:
    void waitForNext(Millis frameTime) {
        const auto period = std::chrono::duration_cast<Clock::duration>(frameTime);
        // A frame that ran a little over is made up for; a long stall is not.
        _due = std::max(_due + period, Clock::now() - period);
        std::this_thread::sleep_until(_due);
    }

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point _due = Clock::now();
};

void printNewLogEntry() {
    const LogEntry& entry = *Log::getLastLog();
    if (entry.type == Log::ERROR || Properties::instance().developer)
        fmt::print(stderr, "{}\n", entry.toString());
}

void runFrames() {
    const auto& application = Application::instance();
    FramePacer pacer;
    while (!application.exitRequested()) {
        const bool watched = application.active();
        FrameLoop::instance().step(watched);
        pacer.waitForNext(watched ? platform::FrameRate::frameTime() : IDLE_FRAME_TIME);
    }

    const double deadline = platform::Time::uptimeMs() + SAVING_LIMIT.count();
    while (Mirel_Mobile::hasUnsavedWork() && platform::Time::uptimeMs() < deadline) {
        pacer.waitForNext(FrameLoop::FRAME_TIME);
        FrameLoop::instance().step(false);
    }
}

Result<int> play(const Options& options) {
    auto configs = Properties::readConfig(options.config);
    if (!configs)
        return configs.failure();
    // Another copy that plays this save may hold it. The player may have started this one from a menu, and
    // never see the console.
    if (const auto opened = platform::DataFolder::instance().open(options.dataDir); !opened) {
        (void)platform::Window::instance().showMessage(opened.error());
        return opened.failure();
    }

    std::optional<standin::StandIn> standIn;
    if (!(*configs)["serverUrl"].truthy()) {
        standIn.emplace(standin::Options{.contentRoot = MIREL_BAKED_DIR "/content",
                                         .accountsFolder = platform::DataFolder::instance().path("standin")});
        if (const auto started = standIn->start(); !started)
            return started.failure();
        configs->set("serverUrl", standIn->url()).set("cdn_root", standIn->host());
    }

    Properties::instance().developer = options.developer;
    Log::events().addEventListener(Event::CHANGE, Listener::unowned(printNewLogEntry));
    Application::instance().setFolder(APPLICATION_FOLDER);
    Application::instance().connectToDesktop();
    platform::Window::instance().open({.width = options.size.first, .height = options.size.second});
    if (const auto audio = platform::Audio::instance().openDevice(); !audio)
        Log::warn("Playing without sound: " + audio.error());
    if (const auto launched = Mirel_Mobile::launch(*configs); !launched)
        return launched.failure();

    runFrames();
    const int exitCode = Application::instance().exitCode();
    // The game hangs up before its server goes.
    Instances::clear();
    return exitCode;
}

Result<int> playGuarded(const Options& options) {
    try {
        return play(options);
    } catch (const std::exception& error) {
        return Failure{error.what()};
    }
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App commandLine{"Mirel: build a village, and follow its stories."};
    commandLine.add_option("--data-dir", options.dataDir, "The folder of the saved game")
        ->type_name("FOLDER")
        ->capture_default_str();
    commandLine.add_option("--config", options.config, "A configuration in place of config-app.json")
        ->type_name("FILE");
    commandLine.add_option("--size", options.size, "The size of the window, such as 1280x800")
        ->option_text("WxH")
        ->delimiter('x')
        ->check(CLI::Range(320, 8192));
    commandLine.add_flag("--developer", options.developer,
                         "Open the console and the cheats, and print the log");
    CLI11_PARSE(commandLine, argc, argv);

    const auto exitCode = playGuarded(options);
    Instances::clear();
    if (!exitCode)
        fmt::print(stderr, "mirel: {}\n", exitCode.error());
    return exitCode ? *exitCode : EXIT_FAILURE;
}
