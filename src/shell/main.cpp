#include "engine/loading/ExternalLoadingScreenMovie.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/DataFolder.h"
#include "platform/Device.h"
#include "platform/FrameLoop.h"
#include "platform/FrameRate.h"
#include "platform/Http.h"
#include "platform/Window.h"
#include "platform/display/TextLayout.h"
#include "shell/LowerFolders.h"
#include "shell/Mirel_Mobile.h"
#include "standin/OfferNetwork.h"
#include "standin/PushService.h"
#include "standin/StandIn.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <cmath>
#include <future>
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
    std::string device = "desktop";
};

/// Wakes the main loop when there is something to do: the next frame that falls due, and no sooner than the
/// pace of drawing allows. The frames that fall due meanwhile run undrawn, so the game keeps its pace.
class FramePacer {
public:
    /// `nextDueMs` is on the uptime clock, which counts whole milliseconds. With `forAnswers`, an answer that
    /// is there, or that comes meanwhile, is not kept waiting: its frame runs at once, the clock moved on to it.
    void waitForNext(double nextDueMs, Millis drawTime, bool drew, bool forAnswers) {
        using namespace std::chrono;
        const auto now = Clock::now();
        const auto due =
            now + duration_cast<Clock::duration>(Millis(nextDueMs + 1 - platform::Time::uptimeMs()));
        // A draw that ran a little over is made up for; a long stall is not.
        if (drew)
            _drawDue = std::max(_drawDue + duration_cast<Clock::duration>(drawTime), now - 1ms);
        const auto until = std::max(due, _drawDue);
        // An answer that comes while the loop waits is read at once, and so delivered in the next frame.
        if (auto* http = platform::Http::existing()) {
            do {
                if (forAnswers && http->hasAnswerToDeliver())
                    return hurryToNext(nextDueMs);
            } while (http->moveTransfersOn(until));
        }
        std::this_thread::sleep_until(until);
    }

    /// Runs the next frame at once, its time passed: for a while that nobody sees, which takes no longer than
    /// the frames' own work, the game's clock keeping the pace of every frame.
    void hurryToNext(double nextDueMs) {
        if (auto* http = platform::Http::existing())
            http->moveTransfersOn(Clock::now());
        if (const double ahead = std::ceil(nextDueMs) - platform::Time::uptimeMs(); ahead > 0)
            platform::Time::advance(Millis(ahead));
        _drawDue = Clock::now();
    }

    void sleepFor(Millis time) {
        std::this_thread::sleep_for(time);
        _drawDue = Clock::now();
    }

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point _drawDue = Clock::now();
};

void printNewLogEntry() {
    const LogEntry& entry = *Log::getLastLog();
    if (entry.type == Log::ERROR || Properties::instance().developer)
        fmt::print(stderr, "{}\n", entry.toString());
}

void runFrames() {
    const auto& application = Application::instance();
    auto& frames = FrameLoop::instance();
    FramePacer pacer;
    while (!application.exitRequested()) {
        if (application.active()) {
            const bool drew = frames.runDue() > 0;
            // The shell's settling shows nothing, and the first loading screen, once the place is in, only
            // runs out its progress: their frames run one after the other rather than at their pace, and
            // the work that they wait for goes on beside them. Before the place is in, the screen's frames
            // wait for their time only while no answer is there for them.
            if (Mirel_Mobile::settling() || engine::ExternalLoadingScreenMovie::playsOut())
                pacer.hurryToNext(frames.nextDueMs());
            else
                pacer.waitForNext(frames.nextDueMs(), platform::FrameRate::frameTime(), drew,
                                  engine::ExternalLoadingScreenMovie::showsFirstLoad());
        } else {
            // Unseen, the game only looks at its timers and its window, and does not hurry back.
            frames.step(false);
            pacer.sleepFor(IDLE_FRAME_TIME);
            frames.restartPace();
        }
    }

    const double deadline = platform::Time::uptimeMs() + SAVING_LIMIT.count();
    while (Mirel_Mobile::hasUnsavedWork() && platform::Time::uptimeMs() < deadline) {
        pacer.sleepFor(FrameLoop::FRAME_TIME);
        frames.step(false);
    }
    Mirel_Mobile::saveWhatIsLeft();
}

/// Starts the stand-ins of the servers with the installation's settings, and points the configuration at them;
/// a social network that the configuration names stays its own.
Result<void> startStandIn(std::optional<standin::StandIn>& standIn, Value& configs, const Value& settings) {
    standin::mergeSettings(configs, settings);
    standIn.emplace(standin::Options{.contentRoot = MIREL_BAKED_DIR "/content",
                                     .accountsFolder = platform::DataFolder::instance().path("standin"),
                                     .storePublicKey = settings["googleLicenseKey"].toText(),
                                     .pushApplications = standin::pushApplications(configs),
                                     .offerWallApplications = standin::OfferNetwork::applicationsOf(configs)});
    if (const auto started = standIn->start(); !started)
        return started.failure();
    standin::pointAt(configs, standIn->host());
    return {};
}

/// Tells, in the game's own window and look, that another copy plays the folder, until the player has read
/// it. A desktop that nobody sees, such as an offscreen one, is told on the standard error alone.
Result<int> playBesideAnotherCopy(const Options& options, const std::string& refusal) {
    fmt::print(stderr, "mirel: {}\n", refusal);
    Application::instance().connectToDesktop();
    platform::Window::instance().open({.width = options.size.first, .height = options.size.second});
    if (!platform::Window::instance().isSeen())
        return EXIT_FAILURE;
    if (const auto launched = Mirel_Mobile::launchBesideAnotherCopy(options.dataDir); !launched)
        return launched.failure();
    runFrames();
    const int exitCode = Application::instance().exitCode();
    Instances::clear();
    return exitCode;
}

Result<int> play(const Options& options) {
    auto configs = Properties::readConfig(options.config);
    if (!configs)
        return configs.failure();
    Application::instance().setFolder(APPLICATION_FOLDER);
    // While the window opens.
    display::readFontSettingsAhead();
    // Another copy that plays this save may hold it.
    if (const auto opened = platform::DataFolder::instance().open(options.dataDir); !opened) {
        if (!platform::DataFolder::instance().unusableReason().empty())
            return opened.failure();
        return playBesideAnotherCopy(options, opened.error());
    }

    // The stand-ins' keys belong to this installation; the game and the stand-in share them. A new
    // installation makes them, a tenth of a second, while the window opens.
    const bool standingIn = !(*configs)["serverUrl"].truthy();
    auto settingsMade = standingIn ? std::async(std::launch::async, standin::installationSettings,
                                                platform::DataFolder::instance().path())
                                   : std::future<Result<Value>>();
    Application::instance().connectToDesktop();
    platform::Window::instance().open({.width = options.size.first, .height = options.size.second});

    std::optional<standin::StandIn> standIn;
    if (standingIn) {
        const auto settings = settingsMade.get();
        if (!settings)
            return settings.failure();
        if (const auto started = startStandIn(standIn, *configs, *settings); !started)
            return started.failure();
    }

    Properties::instance().developer = options.developer;
    Log::events().addEventListener(Event::CHANGE, Listener::unowned(printNewLogEntry));
    platform::Audio::instance().openDeviceAside(
        Callback<void(const Result<void>&)>::unowned([](const Result<void>& audio) {
            if (!audio)
                Log::warn("Playing without sound: " + audio.error());
        }));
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
    shell::connectLowerFolders();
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
    commandLine
        .add_option("--device", options.device, "Play as a phone, with stand-ins for its store and services")
        ->check(CLI::IsMember({"desktop", "ios", "android"}))
        ->capture_default_str();
    CLI11_PARSE(commandLine, argc, argv);
    platform::Device::setStartingKind(*platform::deviceKindNamed(options.device));

    const auto exitCode = playGuarded(options);
    if (!exitCode) {
        const std::string& unusable = platform::DataFolder::instance().unusableReason();
        const auto message = unusable.empty() ? platform::Message{exitCode.error()}
                                              : Mirel_Mobile::unusableFolderMessage(options.dataDir, unusable);
        fmt::print(stderr, "mirel: {}\n", message.text);
        // The player may have started the game from a menu, and never see the console.
        (void)platform::Window::instance().showMessage(message);
    }
    Instances::clear();
    return exitCode ? *exitCode : EXIT_FAILURE;
}
