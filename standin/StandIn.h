#pragma once

#include "Accounts.h"
#include "base/Result.h"
#include "base/Value.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mirel::standin {

class HostPage;

/// Where the build has put the baked content.
std::string bakedContentRoot();

/// How long a connection may take over its request and its answer, and how many may wait for their requests.
/// None of them holds a worker until its request is there whole, so a slow peer delays only itself.
struct ConnectionLimits {
    /// From connecting to the request's first byte. The game connects in one frame and sends in a later one,
    /// and a frame of a loaded machine can take over a second: a shorter wait hangs up on it, and the game
    /// reads "Server returned nothing".
    std::chrono::milliseconds silence{15'000};
    /// From the request's first byte to its last, headers and body.
    std::chrono::milliseconds request{10'000};
    /// From the answer being ready to its last byte going out.
    std::chrono::milliseconds answer{30'000};
    /// The connections of one address that may wait for their requests at once; a new one beyond them ends
    /// the one of that address that has sent the least of its request, the oldest of those.
    std::size_t perPeer = 512;
    /// What the connections may hold in all, requests and answers. Beyond it, the one that holds the most of
    /// those whose peers have moved no byte for a second is closed, and those that hold a megabyte or more
    /// are read no further; beyond twice as much, none is.
    std::size_t held = 256 << 20;
};

struct Options {
    /// The baked content: "manifest.json" and the files that it lists.
    std::string contentRoot;

    /// Where accounts and their snapshots are kept between runs.
    std::string accountsFolder;

    /// 0 takes any free port.
    int port = 0;

    /// The public key (base64 of DER) under which the device's store signs purchases; without one every
    /// receipt is refused.
    std::string storePublicKey;
    /// The store's catalogue, which names each product's reward; by default the application's beside the
    /// content root.
    std::string storeCatalogue;

    /// The push service's applications: key → secret.
    std::map<std::string, std::string> pushApplications;
    /// The offer wall's applications: id → secret.
    std::map<std::string, std::string> offerWallApplications;

    ConnectionLimits connections;
};

/// How a test can spoil an answer.
enum class Fault {
    LATE,      ///< held back until `clearFaults`
    CUT_OFF,   ///< the connection ends halfway through the body
    MALFORMED, ///< the body is rubbish
    EMPTY,     ///< there is no body
    REFUSED,   ///< status 503
    FAILED,    ///< in a batch, the calls that it names answer with a server error, and the rest as usual
};

/// Stands in, on the loopback, for all that lies outside the game: the remote game server, the content
/// network, the analytics endpoint and the host page. It holds no game rules. It serves from threads of its
/// own, and every method may be called while it does.
class StandIn {
public:
    static constexpr int ALWAYS = -1;

    explicit StandIn(Options options);
    ~StandIn();

    /// Returns once the port takes connections.
    Result<void> start();

    /// The header that carries the owner's key, and the file of the accounts folder that holds it.
    static constexpr const char* OWNER_HEADER = "X-Owner-Key";
    static constexpr const char* OWNER_KEY_FILE = "owner.key";

    /// The key of this run, which the routes that speak for the page's scripts and for the residents ask for
    /// (see docs/standin.md). `start` makes it anew and writes it to OWNER_KEY_FILE of the accounts folder,
    /// readable by its owner only.
    std::string ownerKey() const;

    /// "127.0.0.1:PORT", for "cdn_root".
    std::string host() const;

    /// "http://127.0.0.1:PORT", for "serverUrl".
    std::string url() const;
    /// Where the social network answers, for "KPLXServerURL".
    std::string socialUrl() const { return url() + "/social"; }

    /// Makes the server's clock stand at this time. Until the first call it is the machine's.
    void setTime(double epochMs);

    /// Serves one more content patch, after those that are there. Call it before the game starts.
    Result<void> addPatch(const std::string& file);
    /// Serves these bytes for a file of the content, such as a place's layout, in place of the baked one.
    void serveFile(const std::string& path, std::string bytes);

    /// Spoils the next `times` answers to requests whose path or batch of commands contains `match`.
    void addFault(std::string match, Fault fault, int times = ALWAYS);
    void clearFaults();

    /// A device account of the game server, as a game on another device is given at its first login.
    Accounts::Account newAccount();
    /// Answers a call of the social network as if it came over HTTP: "resident/send" speaks for a resident.
    Value askSocial(const std::string& call, const Value& body);
    /// What the games posted to the social network's feeds, oldest first: {from, network, activity, time}.
    Value socialActivities();

    /// The web page that desktop games are attached to, at "/page" (see `HostPage`).
    HostPage& page();
    /// The devices registered with the push service: "device_tokens/ID" or "apids/ID" → their settings.
    std::map<std::string, Value> pushRegistrations();

    /// The latest requests, oldest first: paths with their queries, and after a batch's path its actions.
    std::vector<std::string> takeRequests();

private:
    class Server;
    std::unique_ptr<Server> _server;
};

} // namespace mirel::standin
