#include "ChildProcess.h"
#include "platform/Codecs.h"
#include "platform/Files.h"
#include "support/GameTest.h"

#include <fmt/format.h>
#include <httplib.h>
#undef REFUSED

#include <csignal>
#include <sys/wait.h>

namespace mirel::standin {
namespace {

using namespace std::chrono_literals;

/// A game that the driver plays on a phone, in a process of its own, with the configuration that a shared
/// stand-in wrote.
class PhoneGame {
public:
    PhoneGame(const std::string& folder, const std::string& configuration)
        : _process({MIREL_DRIVE, "--data-dir=" + folder, "--config=" + configuration, "-"},
                   folder + ".errors"),
          _errors(folder + ".errors") {}

    /// Plays the lines, and answers what the console's `social` says then.
    std::string play(std::string_view lines) {
        _process.write(fmt::format("{}\nconsole social\n", lines));
        while (const auto said = _process.readLine(120s)) {
            if (said->starts_with("\"handle: "))
                return *said;
        }
        ADD_FAILURE() << "the game stopped: " << platform::readFile(_errors).valueOr("").substr(0, 4000);
        return {};
    }

    /// Ends the script: the driver ends well only when no line failed and the game logged no error.
    bool endsWell() {
        const int status = _process.finish();
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    ChildProcess _process;
    std::string _errors;
};

/// The push service's answer to a registration of the device again, with the settings that it keeps: 200
/// when it knows the device, 201 when it is new to it.
int registerAgain(int port, const Value& configs, const std::string& device, const Value& settings) {
    const char* block = device.starts_with("apids/") ? "urbanAirship-android" : "urbanAirship-ios";
    httplib::Client client("127.0.0.1", port);
    client.set_basic_auth(configs[block]["urbanAirshipAppKey"].toText(),
                          configs[block]["urbanAirshipAppSecret"].toText());
    const auto answer = client.Put(fmt::format("/api/{}/", device), toJson(settings), "application/json");
    return answer ? answer->status : 0;
}

class SharedRestartTest : public GameTest {};

TEST_F(SharedRestartTest, GamesPlayOnAcrossAKillAndRestartOfTheirStandIn) {
    const std::string accounts = tempDir() + "/valley";
    auto standIn = std::make_unique<SharedStandIn>(accounts);
    ASSERT_NE(standIn->port, 0) << "mirel-standin did not start";
    const std::string configuration = accounts + "/installation/config-games.json";
    const Value configs = json(platform::readFile(configuration).valueOr("{}"))["configs"];

    PhoneGame anna(tempDir() + "/anna", configuration);
    PhoneGame bram(tempDir() + "/bram", configuration);
    const char* joining =
        "device {}\nconfig KPLXEnabled \"true\"\nstart\nexpect window NotificationsConsentPopup\n"
        "tap ok_btn\nconsole social handle {}\nwait 500";
    anna.play(fmt::format(fmt::runtime(joining), "ios", "Anna"));
    bram.play(fmt::format(fmt::runtime(joining), "android", "Bram"));
    EXPECT_THAT(anna.play("console social refresh\nwait 500"), testing::HasSubstr("Bram"));
    const Value devices = json(platform::readFile(accounts + "/push/devices.json").valueOr("{}"));
    ASSERT_EQ(devices.size(), 2U);

    // Killed as a machine going down kills it, and started again by hand.
    standIn->process.stop(SIGKILL);
    const int port = standIn->port;
    standIn = std::make_unique<SharedStandIn>(accounts);
    ASSERT_EQ(standIn->port, port) << "any free port is the one that the games know, while it is free";

    // The games go on with the sessions that they had: a gift goes, and the letterbox holds it and the
    // welcome.
    anna.play("console social gift gift_honey Bram\nwait 500");
    const std::string letterbox = bram.play("console social refresh\nwait 500");
    EXPECT_THAT(letterbox, testing::HasSubstr("REQUEST_TYPE_GIFT gift_honey from Anna"));
    EXPECT_THAT(letterbox, testing::HasSubstr("REQUEST_TYPE_INVITE  from IdaOfTheFens"));
    for (const auto& [device, settings] : devices.members())
        EXPECT_EQ(registerAgain(port, configs, device, settings), 200) << device << " is known still";
    for (const std::string& name : platform::listFiles(accounts))
        EXPECT_FALSE(platform::fileNameOf(name).starts_with(platform::DRAFT_PREFIX)) << name;
    EXPECT_TRUE(anna.endsWell());
    EXPECT_TRUE(bram.endsWell());
}

} // namespace
} // namespace mirel::standin
