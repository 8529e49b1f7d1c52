#include "StandIn.h"

#include "Connections.h"
#include "ContentNetwork.h"
#include "GameServer.h"
#include "HostPage.h"
#include "OwnerKey.h"
#include "PageScripts.h"
#include "PushService.h"
#include "RequestRecord.h"
#include "SocialNetwork.h"
#include "platform/Application.h"
#include "platform/Codecs.h"
#include "platform/Files.h"

#include <fmt/format.h>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

namespace mirel::standin {
namespace {

constexpr const char* LOOPBACK = "127.0.0.1";
constexpr const char* BATCH_PATH = "/tessark/batch/json";
constexpr const char* JSON = "application/json";
constexpr const char* BINARY = "application/octet-stream";

/// More than the game has under way at once, so that late answers cannot starve the others. Only requests
/// that are there whole reach them.
constexpr std::size_t WORKERS = 24;
constexpr std::size_t MAX_BATCH_BYTES = 32 << 20;
constexpr std::size_t REMEMBERED_REQUESTS = 2000;
constexpr int UNAUTHORIZED = 401;

std::string formField(std::string_view form, std::string_view name) {
    for (const auto& field : split(form, "&")) {
        if (before(field, "=") == name)
            return percentDecode(replaceAll(after(field, "="), "+", " "));
    }
    return {};
}

void spoil(httplib::Response& response, Fault fault) {
    switch (fault) {
    case Fault::LATE:
        break;
    case Fault::CUT_OFF: {
        const auto body = std::exchange(response.body, {});
        response.set_content_provider(body.size() + 2, BINARY,
                                      [body](std::size_t, std::size_t, httplib::DataSink& sink) {
                                          sink.write(body.data(), body.size() / 2);
                                          return false;
                                      });
        break;
    }
    case Fault::MALFORMED:
        response.body = "<html>\x01\xfe rubbish";
        break;
    case Fault::EMPTY:
        response.body.clear();
        break;
    case Fault::REFUSED:
        response.status = 503;
        response.body.clear();
        break;
    case Fault::FAILED:
        break;
    }
}

} // namespace

/// One lock guards all of its state: the answers are quick, and only one game asks.
class StandIn::Server {
public:
    struct PlannedFault {
        std::string match;
        Fault fault;
        int times;
    };

    explicit Server(const Options& options)
        : port(options.port),
          content(options.contentRoot),
          _accounts(_disk, options.accountsFolder),
          page([this](const std::string& authKey) { return playerOf(authKey); }, _disk, options.accountsFolder),
          social(_disk, options.accountsFolder, _accounts),
          push(_disk, options.accountsFolder, options.pushApplications),
          offers(_disk, options.accountsFolder, options.offerWallApplications,
                 [this](const std::string& userId) { return _accounts.exists(userId); }),
          _scripts(_disk, options.accountsFolder, content, _accounts, [this] { return now(); }),
          _game(_disk, _accounts, options.accountsFolder, content,
                Receipts(_disk, options.accountsFolder, options.storePublicKey,
                         options.storeCatalogue.empty() ? options.contentRoot + "/../app/store-catalogue.json"
                                                        : options.storeCatalogue)),
          _accountsFolder(options.accountsFolder),
          _ownerKeyFile(options.accountsFolder + "/" + OWNER_KEY_FILE),
          _http(options.connections, WORKERS) {
        _game.setPage(page);
        // A record made anew by a device that kept its secret ends the sessions that the old one opened.
        _accounts.onRemade([this](const std::string& userId) { social.endSessionsOf(userId); });
        page.runScripts([this](const std::string& viewer, const std::string& session, bool newRun,
                               const Value& calls) {
            auto told = _scripts.visit(viewer, session, newRun, calls);
            return std::pair(std::move(told.thisRun), std::move(told.anyRun));
        });
        // The page's exchanges run under `mutex`, as the game server's batches do.
        page.addTextScript([this](const std::string& viewer, const std::string& text, const Value& page) {
            return _game.pvp().answer(viewer, text, page["people"], now());
        });
        page.addTextScript([this](const std::string& viewer, const std::string& text, const Value& page) {
            return _game.blitz().answer(viewer, text, page, now());
        });
    }

    ~Server() {
        clearFaults();
        _http.stop();
        if (_listener.joinable())
            _listener.join();
    }

    std::string ownerKey() const {
        const std::lock_guard lock(mutex);
        return _ownerKey;
    }

    Result<void> start() {
        // Nothing else writes in the accounts folder: a draft there is a write of a stand-in that was killed.
        if (!_accountsFolder.empty())
            platform::removeDrafts(_accountsFolder);
        if (auto refreshed = content.refresh(); !refreshed)
            return refreshed;
        configure();
        route();
        auto bound = _http.listenOn(LOOPBACK, port);
        if (!bound)
            return Failure{bound.error()};
        port = *bound;
        _game.blitz().setPhotos(fmt::format("http://{}:{}/social/photo/", LOOPBACK, port));
        {
            const std::lock_guard lock(mutex);
            _ownerKey = makeOwnerKey(_ownerKeyFile);
        }

        _listener = std::thread([this] { _http.serve(); });
        return {};
    }

    void clearFaults() {
        const std::lock_guard lock(mutex);
        faults.clear();
        ++_faultsCleared;
        _released.notify_all();
    }

    mutable std::mutex mutex;
    int port;
    ContentNetwork content;
    std::optional<EpochMs> time;
    std::vector<PlannedFault> faults;
    RequestRecord requests{REMEMBERED_REQUESTS};

    Accounts::Account newAccount() { return _accounts.generate(); }

private:
    /// Before every service that keeps files on it, so that it writes what it holds once they are gone.
    Disk _disk;
    Accounts _accounts;

public:
    HostPage page;
    SocialNetwork social;
    PushService push;
    OfferNetwork offers;

private:
    PageScripts _scripts;

public:

private:
    /// Runs under `mutex`, since the page is asked from `serve`.
    std::optional<std::string> playerOf(const std::string& authKey) const {
        const auto account = _accounts.byAuthKey(authKey);
        return account ? std::optional(account->userId) : std::nullopt;
    }

    void configure() {
        std::signal(SIGPIPE, SIG_IGN); // the game may hang up on a late answer
        _http.set_payload_max_length(MAX_BATCH_BYTES);
    }

    /// Whether a request carries the key of this run, which only the stand-in's owner can read. The page's
    /// scripts and the residents are the owner's to speak for; no player's key speaks for them.
    bool fromOwner(const httplib::Request& request) const {
        const std::lock_guard lock(mutex);
        return !_ownerKey.empty() &&
               platform::secretsEqual(request.get_header_value(OWNER_HEADER), _ownerKey);
    }

    void route() {
        using httplib::Request;
        using httplib::Response;

        // The library refuses forms above 8 KB unless the handler reads the body itself.
        _http.Post(
            BATCH_PATH, [this](const Request&, Response& response, const httplib::ContentReader& read) {
                std::string form;
                read([&](const char* bytes, std::size_t size) { return !form.append(bytes, size).empty(); });
                const Value batch = parseJson(formField(form, "batch")).valueOr({});
                serveBatch(batch, response);
                // The player's snapshot is written outside the lock, before its answer goes.
                _accounts.writeSnapshot(before(batch["authKey"].toText(), ":"));
            });
        _http.Post("/social/(.+)", [this](const Request& request, Response& response) {
            if (request.matches[1] == "resident/send" && !fromOwner(request)) {
                response.status = UNAUTHORIZED;
                return;
            }
            // Read before the lock, which a large body would hold for every other player.
            const Value body = parseJson(request.body).valueOr({});
            serve({request.path}, response, [&] {
                response.set_content(toJson(social.answer(request.matches[1], body, now())), JSON);
            });
        });
        _http.Get("/social/photo/([A-Za-z0-9]+)", [this](const Request& request, Response& response) {
            serve({request.path}, response, [&] {
                auto png = social.photo(request.matches[1]);
                response.status = png ? 200 : 404;
                response.set_content(std::move(png).value_or(""), "image/png");
            });
        });
        routePage();
        const auto device = [this](const Request& request, Response& response) {
            serve({request.path}, response, [&] {
                const auto answer = push.answer(request.method, request.matches[1], percentDecode(request.matches[2].str()),
                                                request.get_header_value("Authorization"), request.body);
                response.status = answer.status;
                response.set_content(answer.body, "text/plain");
            });
        };
        for (const char* path : {R"(/api/(device_tokens|apids)/([^/]+)/)"}) {
            _http.Put(path, device);
            _http.Delete(path, device);
        }
        _http.Post("/offers/complete", [this](const Request& request, Response& response) {
            serve({request.path}, response, [&] {
                response.status = offers.complete(request.get_header_value("Authorization"), request.body, now());
            });
        });
        _http.Get("/flash_log", [this](const Request& request, Response& response) {
            serve({request.target}, response, [&] { response.set_content("ok", BINARY); });
        });
        _http.Get(R"(/manifest/[^/]+/[^/]+/\w+\.json)", [this](const Request& request, Response& response) {
            serve({request.path}, response, [&] {
                response.status = content.refresh() ? 200 : 500;
                response.set_content(toJson(content.manifest()), JSON);
            });
        });
        _http.Get("/content/([0-9a-f]+)/(.+)", [this](const Request& request, Response& response) {
            serve({request.path}, response, [&] {
                auto bytes = content.read(request.matches[1], request.matches[2]);
                response.status = bytes ? 200 : 404;
                // The file's bytes become the body as they are: `set_content` would copy each sheet once more.
                response.body = std::move(bytes).valueOr({});
                response.set_header("Content-Type", BINARY);
            });
        });
    }

    /// The host page: the games' exchanges, and a way in for the page's scripts that run elsewhere.
    void routePage() {
        using httplib::Request;
        using httplib::Response;

        _http.Post("/page/exchange", [this](const Request& request, Response& response) {
            const Value exchange = parseJson(request.body).valueOr({});
            // Refused before the lock, which running and keeping a huge number of calls would hold for every
            // other player, and before the page keeps a huge name to show them.
            if (!HostPage::admits(exchange)) {
                response.status = 400;
                return;
            }
            // Faults go by the calls that the exchange carries, such as "PVP_doAction".
            Strings names{request.path};
            for (const auto& call : exchange["calls"].items())
                names.push_back(fmt::format("{} {}", call["function"].toText(), call["arguments"][0].toText()));
            // Not in the record of requests, which the frequent exchanges would flood.
            serve(names, response, Record::NO, [&] {
                const Value answer = page.exchange(exchange);
                response.status = answer.isNull() ? 403 : 200;
                response.set_content(toJson(answer), JSON);
            });
        });
        _http.Post("/page/event", [this](const Request& request, Response& response) {
            const Value event = parseJson(request.body).valueOr({});
            if (!fromOwner(request))
                response.status = UNAUTHORIZED;
            else if (!event["event"].isText())
                response.status = 400;
            else
                page.sendEvent(event["viewer"].toText(), event["event"].text());
        });
        _http.Get("/page/received", [this](const Request& request, Response& response) {
            if (!fromOwner(request)) {
                response.status = UNAUTHORIZED;
                return;
            }
            Value calls = Value::list();
            for (const auto& call : page.received())
                calls.push(Value::map(
                    {{"viewer", call.viewer}, {"function", call.function}, {"arguments", call.arguments}}));
            response.set_content(toJson(calls), JSON);
        });
    }

    void serveBatch(const Value& batch, httplib::Response& response) {
        // Refused before the lock, which a batch of a huge number of commands would hold for every other
        // player while it was recorded, run and answered.
        if (const auto refusal = GameServer::refused(batch)) {
            response.status = 400;
            response.set_content(toJson(*refusal), JSON);
            return;
        }
        Strings names{BATCH_PATH};
        for (const auto& command : batch["commands"].items())
            names.push_back(command["action"].toText());
        serve(names, response, [&] {
            response.status = batch["commands"].isList() ? 200 : 400;
            Value answer = _game.answer(batch, now());
            failNamedCalls(batch, answer);
            response.set_content(toJson(answer), JSON);
        });
    }

    void failNamedCalls(const Value& batch, Value& answer) {
        const auto& commands = batch["commands"];
        for (std::size_t index = 0; index < commands.size(); ++index) {
            if (takeFault(commands[index]["action"].toText(), Fault::FAILED)) {
                answer.slot("data")
                    .editItems()
                    .at(index)
                    .set("status", 700)
                    .set("result", nullptr)
                    .set("messages", Value::map({{"reason", "failed as planned"}}));
            }
        }
    }

    enum class Record { YES, NO };

    void serve(const Strings& names, httplib::Response& response, const std::function<void()>& answer) {
        serve(names, response, Record::YES, answer);
    }

    /// Answers one request, which goes by `names` in the record and for the faults.
    void serve(const Strings& names, httplib::Response& response, Record record,
               const std::function<void()>& answer) {
        std::unique_lock lock(mutex);
        if (record == Record::YES) {
            for (const auto& name : names)
                requests.add(name);
        }

        const auto fault = takeFault(join(names, " "), std::nullopt);
        if (fault == Fault::LATE)
            _released.wait(lock, [this, seen = _faultsCleared] { return _faultsCleared != seen; });
        if (fault != Fault::REFUSED)
            answer();
        if (fault)
            spoil(response, *fault);
    }

    /// Only faults of that kind, or of any kind but `FAILED`.
    std::optional<Fault> takeFault(const std::string& request, std::optional<Fault> kind) {
        for (auto& planned : faults) {
            if (planned.times == 0 || !contains(request, planned.match))
                continue;
            if (kind ? planned.fault != *kind : planned.fault == Fault::FAILED)
                continue;
            if (planned.times != ALWAYS)
                --planned.times;
            return planned.fault;
        }
        return std::nullopt;
    }

public:
    EpochMs now() const {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        return time.value_or(std::chrono::duration<EpochMs, std::milli>(sinceEpoch).count());
    }

private:
    GameServer _game;
    std::condition_variable _released;
    int _faultsCleared = 0;
    const std::string _accountsFolder;
    const std::string _ownerKeyFile;
    /// Under `mutex`.
    std::string _ownerKey;
    Connections _http;
    std::thread _listener;
};

std::string bakedContentRoot() {
    return platform::Application::bakedFolder() + "/content";
}

StandIn::StandIn(Options options) : _server(std::make_unique<Server>(options)) {}

StandIn::~StandIn() = default;

Result<void> StandIn::start() {
    return _server->start();
}

std::string StandIn::ownerKey() const {
    return _server->ownerKey();
}

std::string StandIn::host() const {
    return fmt::format("{}:{}", LOOPBACK, _server->port);
}

std::string StandIn::url() const {
    return "http://" + host();
}

void StandIn::setTime(double epochMs) {
    const std::lock_guard lock(_server->mutex);
    _server->time = epochMs;
}

Result<void> StandIn::addPatch(const std::string& file) {
    const std::lock_guard lock(_server->mutex);
    return _server->content.addPatch(file);
}

void StandIn::serveFile(const std::string& path, std::string bytes) {
    const std::lock_guard lock(_server->mutex);
    _server->content.addFile(path, std::move(bytes));
}

void StandIn::addFault(std::string match, Fault fault, int times) {
    const std::lock_guard lock(_server->mutex);
    _server->faults.push_back({std::move(match), fault, times});
}

void StandIn::clearFaults() {
    _server->clearFaults();
}

Accounts::Account StandIn::newAccount() {
    const std::lock_guard lock(_server->mutex);
    return _server->newAccount();
}

Value StandIn::askSocial(const std::string& call, const Value& body) {
    const std::lock_guard lock(_server->mutex);
    return _server->social.answer(call, body, _server->now());
}

Value StandIn::socialActivities() {
    const std::lock_guard lock(_server->mutex);
    return _server->social.activities();
}

HostPage& StandIn::page() {
    return _server->page;
}

std::map<std::string, Value> StandIn::pushRegistrations() {
    const std::lock_guard lock(_server->mutex);
    return _server->push.registrations();
}

std::vector<std::string> StandIn::takeRequests() {
    const std::lock_guard lock(_server->mutex);
    return _server->requests.take();
}

} // namespace mirel::standin
