#pragma once

#include "base/Callback.h"
#include "base/Value.h"
#include "platform/Device.h"
#include "platform/Time.h"
#include "standin/StandIn.h"

#include <functional>
#include <map>

namespace mirel::platform {
class DataFolder;
class Http;
class TemporaryFolder;
} // namespace mirel::platform
namespace mirel::shell {
struct Reply;
}

namespace mirel::drive {

struct Options {
    /// A temporary folder when empty.
    std::string dataDir;
    /// Another player of the same stand-in, whose game keeps its data in a folder of its own inside
    /// `dataDir`; the first player's when empty.
    std::string player;
    std::uint64_t seed = 1;
    /// The device's clock at the start.
    EpochMs epoch = 1'700'000'000'000;
    /// How far the device's clock runs ahead of the game server's, which the player may have set.
    double deviceClockAheadMs = 0;
    int width = 1024;
    int height = 768;
    /// Files served after the sample's patches.
    Strings patches;
    /// Whether a new game begins with the tutorial and its quests. Counts until the first launch.
    bool story = false;
    /// Members that replace those of the shipped configuration.
    Value config = Value::map();
    /// Without a window nothing needs a GPU, and screenshots lack the world.
    bool window = false;
    /// With `window`, whether it is drawn in memory; a window on the desktop needs a display server.
    bool offscreen = true;
    /// What the game runs as: the phones bring the stand-ins of their native halves.
    platform::DeviceKind device = platform::Device::startingKind();
    /// The device's language, as the system gives it: "en", "de-DE".
    std::string language = "en";
    /// Whether the next launch is a second copy of the game, started while another copy plays the folder.
    bool secondCopy = false;
};

/// How far a start has come.
enum class Milestone { LOGIN, CONTENT, PLAYER, PLAY };

/// The real game and the stand-in, on a stepped clock. The game is launched when the first frame is asked
/// for. It takes over the process's instances, so there is one session at a time. What goes wrong is thrown.
class Session : public Tracked {
public:
    static constexpr Millis PATIENCE = 5s;

    /// From now on SIGTERM and SIGINT stop the run at its next frame, which throws, so that the driver ends
    /// as a failed run does and takes its temporary folders with it. Before the window opens, or the window's
    /// library takes the signals for a quit that the driver would never read.
    static void stopOnSignals();

    explicit Session(Options options = {});
    ~Session() override;

    /// The content patch that takes the story out of a new game, which the session's own stand-in serves
    /// unless the options ask for the story; a stand-in that a test starts itself may serve it too.
    static const char* noStoryPatch();

    /// Changes take effect at the next launch.
    Options& options() { return _options; }
    /// The data folder of the player that the next launch plays.
    std::string playerFolder() const;
    /// The stand-in once it has answered what the game has sent it, so that what it holds, and what it does
    /// with what it is told, never hang on how far its threads have come with a request.
    standin::StandIn& standIn();

    /// Spoils the stand-in's answers to the requests that the game sends from now on; see
    /// `StandIn::addFault`.
    void addFault(const std::string& match, standin::Fault fault, int times = standin::StandIn::ALWAYS);
    void clearFaults();

    /// Runs frames until the start has come that far.
    void start(Milestone milestone = Milestone::PLAY);
    /// Quits as a player would. The next frame launches the game anew, on the same data and clock.
    void quit();
    /// The game's files in its data folder as they are on the disk now: path → bytes.
    using DiskImage = std::map<std::string, std::string>;
    DiskImage diskImage() const;
    /// Stops the game as a kill would have when the image was taken: its files are put back as they were
    /// then, and nothing that it wrote since, or that quitting or closing writes, is kept. The stand-in, a
    /// server of its own, goes on. The next frame launches the game anew, on the same data and clock.
    void kill(const DiskImage& asOnDisk);
    void kill() { kill(diskImage()); }
    /// The player's disk fills up, or has room again: while it is full no file of the process can grow, the
    /// driver's own output to a file among them, and the errors that the game logs of the writes that found
    /// no room are taken. It stays full across quits and kills.
    void fillDisk(bool full);

    void launch();
    /// Runs a frame, drawn only when asked.
    void step(bool draw = false);
    void runFor(Millis duration);
    [[nodiscard]] bool runUntil(const std::function<bool()>& condition, Millis limit = PATIENCE);
    /// Jumps the clocks ahead, then runs a frame.
    void skip(Millis duration);
    /// Sets the device's wall clock forward, or back, as a player does. The game server's clock and the
    /// device's uptime go on as they were, and a restart keeps the device's clock where it was set.
    void moveDeviceClock(Millis by);
    /// Puts the device's clock back on the game server's.
    void resetDeviceClock() { moveDeviceClock(-_options.deviceClockAheadMs * 1ms); }

    /// Sends a named command with the player's id and waits for its reply. A failure is claimed. An action
    /// that the device has no command for goes to the game server.
    shell::Reply call(const std::string& action, const Value& args = {});

    /// The errors logged so far that nobody has taken.
    const Strings& errors() const { return _errors; }
    /// Takes every error that contains the text, and answers whether there was one.
    bool takeErrors(std::string_view text);
    bool isDesynced() const;

private:
    void openWindow();
    /// Launches the copy that finds the folder held by another, as the game's start does.
    void launchBesideAnotherCopy();
    static Value shippedConfiguration();
    Value configuration() const;
    void servePatches();
    bool hasReached(Milestone milestone) const;
    void onLogEntry();
    void onWorldLoaded() { _playing = true; }
    /// Waits until the stand-in has answered every request in flight but those that it holds back. Game time
    /// stands still meanwhile, and the game hears of the answers at its next frame, as it would have anyway.
    void awaitAnswers(platform::Http& http) const;
    /// The same, once the game has a network of its own.
    void settleNetwork();

    Options _options;
    std::unique_ptr<platform::TemporaryFolder> _temporaryData;
    /// The copy that plays the folder while a second copy starts.
    std::unique_ptr<platform::DataFolder> _otherCopy;
    std::unique_ptr<standin::StandIn> _standIn;
    Strings _errors;
    /// The keys of the stand-ins, which the configuration and the stand-in share.
    Value _installation;
    bool _patched = false;
    bool _launched = false;
    bool _playing = false;
    bool _answersHeldBack = false;
    bool _diskFull = false;
    const platform::DeviceKind _programsDevice = platform::Device::startingKind();
};

} // namespace mirel::drive
