#include "OfferNetwork.h"
#include "PushService.h"
#include "StandIn.h"
#include "platform/Application.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <csignal>
#include <optional>
#include <vector>

int main(int argc, char** argv) {
    mirel::standin::Options options{.contentRoot = mirel::standin::bakedContentRoot(), .port = 8642};
    CLI::App app(
        "Stands in for Mirel's game server, content network and analytics endpoint, on the loopback.");
    app.add_option("--accounts", options.accountsFolder, "Where accounts and snapshots are kept")->required();
    app.add_option("--content", options.contentRoot, "The baked content root")->capture_default_str();
    app.add_option("--port", options.port, "0 takes any free port")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    // Blocked before the server's threads start, so that only `sigwait` sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Its games share its keys, which it makes once in its accounts folder.
    namespace standin = mirel::standin;
    const auto installation = standin::SharedInstallation::open(
        options.accountsFolder, mirel::platform::Application::bakedFolder() + "/app/config-app.json");
    if (!installation) {
        fmt::print(stderr, "{}\n", installation.error());
        return 1;
    }
    options.storePublicKey = installation->settings["googleLicenseKey"].toText();
    options.pushApplications = standin::pushApplications(installation->configs);
    options.offerWallApplications = standin::OfferNetwork::applicationsOf(installation->configs);

    // Any free port is the one of the last run while it is free, so that games that play on find it again.
    std::vector<int> ports{options.port};
    // With port 0 and a last port of 9000 the list is 9000, 0; a port that was asked for stands
    // alone, with no fallback.
    if (const int kept = installation->servedPort(); options.port == 0 && kept > 0)
        ports.insert(ports.begin(), kept);
    std::optional<standin::StandIn> standIn;
    mirel::Result<void> started = mirel::Failure{"no port to serve at"};
    for (const int port : ports) {
        options.port = port;
        if (started = standIn.emplace(options).start(); started)
            break;
    }
    if (!started) {
        fmt::print(stderr, "{}\n", started.error());
        return 1;
    }
    // With port 0 the real port is settled only by starting, so this comes after the loop.
    if (const auto written = installation->writeGamesConfiguration(standIn->host()); !written) {
        fmt::print(stderr, "{}\n", written.error());
        return 1;
    }
    fmt::print("Serving at {}\nGames play with --config {}\n", standIn->url(), installation->configFile);
    // Output to a pipe is buffered, and the wait below would hold the address back.
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
}
