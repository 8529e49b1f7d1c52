/*
 * Carries the game's social calls to a server as JSON and gives the answers back in the SDK's
 * record shapes. A call returns a status at once, while its outcome travels apart: `post` or
 * `start` fetches it, `finish` keeps it under the call's id and raises an event, and the game then
 * collects it with `retrieveResult`. The calls share `_token`, the `_loggedIn` mask and
 * `_communityLogin`, from which a session the server has forgotten is opened again.
 * `initializeLibrary` has to give the server first, since without one a posted call ends as a
 * network error.
 */
#include "platform/native/KPLXHalf.h"

#include "platform/LocalStorage.h"

#include <fmt/format.h>

namespace mirel::platform::native {
namespace {

// Networks are single bits, so one number can name several: 5 is Facebook and Game Center
// together. The values must stay equal to those in `NETWORKS`, which gives them their names.
constexpr std::int32_t FACEBOOK = 1;
constexpr std::int32_t GAMECENTER = 4;
constexpr std::int32_t COMMUNITY = 8;

// How a call ended. These are apart from the session states below, where the same 2 means not
// logged in and not an invalid argument.
constexpr std::int32_t SUCCESS = 0;
constexpr std::int32_t INVALID_ARGUMENT = 2;
constexpr std::int32_t NO_DATA_AVAILABLE = 5;
constexpr std::int32_t INVALID_STATE = 11;
constexpr std::int32_t NETWORK_ERROR = 18;

// Bits of a session's state. `getSessionState` joins one of the first two with one of the last
// two: 36 is logged in and authorized (4 | 32), 18 is neither (2 | 16).
constexpr std::int32_t NOT_LOGGED_IN = 2;
constexpr std::int32_t LOGGED_IN_LOCAL_CACHED = 4;
constexpr std::int32_t APP_NOT_AUTHORIZED = 16;
constexpr std::int32_t APP_AUTHORIZED = 32;

constexpr std::int32_t REQUEST_TYPES = 5;
// A request's type number is its index here, so reordering the names would relabel the requests
// the server holds. Type 1 is "REQUEST_TYPE_GIFT". A new name also needs `REQUEST_TYPES` raised,
// because `requests` drops numbers from that count up.
constexpr const char* REQUEST_TYPE_NAMES[REQUEST_TYPES] = {"REQUEST_TYPE_INVITE", "REQUEST_TYPE_GIFT",
                                                           "REQUEST_TYPE_STAFFING", "REQUEST_TYPE_MATERIALS",
                                                           "REQUEST_TYPE_GENERIC"};

struct Network {
    std::int32_t value;
    const char* name;
};
constexpr Network NETWORKS[] = {
    {1, "SN_FACEBOOK"}, {2, "SN_ADDRESSBOOK"}, {4, "SN_GAMECENTER"}, {8, "SN_COMMUNITY"}, {16, "SN_GOOGLEPLUS"}};

// Joins the names in the order of the table: 5 gives "SN_FACEBOOK | SN_GAMECENTER", and 0 gives an
// empty text. For a single bit the result is the very key that `aggregate` uses, which lets a
// caller pick that network's status with it.
std::string networkName(std::int32_t mask) {
    Strings names;
    for (const auto& network : NETWORKS) {
        if (mask & network.value)
            names.push_back(network.name);
    }
    return join(names, " | ");
}

// Gives the same status to each network in the mask. A bit that the table lacks leaves no entry,
// so 0 yields a record with its type alone.
Value aggregate(std::int32_t mask, std::int32_t status) {
    Value statuses = Value::map({{"type", "KPLXAggregateStatus"}});
    for (const auto& network : NETWORKS) {
        if (mask & network.value)
            statuses.set(network.name, status);
    }
    return statuses;
}

Value dictionary(Value members = Value::map()) {
    // Set after the members are in, so "type" is taken and cannot serve as a key for data.
    members.set("type", "KPLXDictionary");
    return members;
}

// The outcome in the SDK's form: the mask as a number, the status spelled out for each of its
// networks, and the data. On a failure the dictionary is still there, with no data in it.
Value result(std::int32_t mask, std::int32_t status, Value data = Value::map()) {
    return Value::map({{"type", "KPLXResult"},
                       {"snMask", mask},
                       {"status", aggregate(mask, status)},
                       {"dictionary", dictionary(std::move(data))}});
}

/// A person of the social network in the SDK's form: a record for each network they are known on.
Value user(const Value& person) {
    // The community record is made for everyone, from the person's own id and handle. The other
    // two are added only when the server sent a map for them, so a missing key means that the
    // person is not known on that network.
    Value made = Value::map({{"type", "KPLXUser"},
                             {"kplxID", person["kplxID"]},
                             {"gameAccountID", person["gameAccountID"]},
                             {"SN_COMMUNITY", Value::map({{"user_id", person["kplxID"]},
                                                          {"name", person["handle"]},
                                                          {"installed", person["installed"]}})}});
    if (const Value& facebook = person["facebook"]; facebook.isMap()) {
        // The server keeps `installed` on the person and not on the network's record, so it is put
        // in here.
        Value record = facebook;
        made.set("SN_FACEBOOK", record.set("installed", person["installed"]));
    }
    if (const Value& gameCenter = person["gamecenter"]; gameCenter.isMap())
        made.set("SN_GAMECENTER", gameCenter);
    return made;
}

// The elements sit under "data", and the methods that take such an array from the game unwrap it
// from there.
Value array(Value::List elements) {
    return Value::map({{"type", "KPLXArray"}, {"data", Value(std::move(elements))}});
}

Value users(const Value& people) {
    Value::List made;
    for (const auto& person : people.items())
        made.push_back(user(person));
    return array(std::move(made));
}

Value request(const Value& stored) {
    // The server's "type" becomes "requestType", because in the SDK's form "type" names the kind
    // of record. `sendRequest` makes the change the other way.
    Value made = Value::map({{"type", "KPLXRequest"},
                             {"requestType", stored["type"]},
                             {"sender", user(stored["sender"])},
                             {"timestamp", stored["timestamp"]}});
    for (const char* field : {"message", "title", "gameData", "requestID", "requestTypeSpecificID", "requestTypeUID",
                              "trackingCode"})
        made.set(field, stored[field].toText());
    return made;
}

/// Escapes what a whole URI may not hold, so that decoding it as one gives the text back.
std::string encodeUri(std::string_view text) {
    // The percent sign is not among these, so it is escaped too and "50%" becomes "50%25"; left
    // alone, it would be read as the start of an escape. Characters of several bytes are escaped
    // byte by byte: a UTF-8 "é" becomes "%C3%A9".
    constexpr std::string_view KEPT = "-_.!~*'();/?:@&=+$,#";
    std::string encoded;
    for (const char byte : text) {
        // `isalnum` is undefined for negative values, which a plain char may have for bytes above
        // 127.
        const auto code = static_cast<unsigned char>(byte);
        if (std::isalnum(code) || KEPT.find(byte) != std::string_view::npos)
            encoded += byte;
        else
            encoded += fmt::format("%{:02X}", code);
    }
    return encoded;
}

// Null both when there are too few arguments and when the one there is not a function. The pointer
// leads into `arguments` and is good only as long as they are.
const NativeCallback* callbackAt(const NativeArguments& arguments, std::size_t index) {
    return index < arguments.size() ? std::get_if<NativeCallback>(&arguments[index]) : nullptr;
}

std::string idOf(const NativeArguments& arguments) {
    return nativeValue(arguments, 0).toText();
}

// A null answer is how `send` says that nothing usable came back, so it counts as a network error;
// otherwise the server's own status stands.
std::int32_t statusOf(const Value& answer) {
    return answer.isNull() ? NETWORK_ERROR : answer["status"].toInt();
}

} // namespace

NativeMethods KPLXHalf::methods() {
    const std::pair<const char*, Method> TABLE[] = {
        {"initializeLibrary", &KPLXHalf::initializeLibrary},
        {"openSession", &KPLXHalf::openSession},
        {"openFacebookSession", &KPLXHalf::openFacebookSession},
        {"openGameCenterSession", &KPLXHalf::openGameCenterSession},
        {"closeSession", &KPLXHalf::closeSession},
        {"closeFacebookSession", &KPLXHalf::closeFacebookSession},
        {"closeGameCenterSession", &KPLXHalf::closeGameCenterSession},
        {"getSessionState", &KPLXHalf::getSessionState},
        {"isSNAuthorized", &KPLXHalf::isSNAuthorized},
        {"isSNLoggedIn", &KPLXHalf::isSNLoggedIn},
        {"publishActivity", &KPLXHalf::publishActivity},
        {"getStrangers", &KPLXHalf::getStrangers},
        {"getFriends", &KPLXHalf::getFriends},
        {"getFacebookFriends", &KPLXHalf::getFacebookFriends},
        {"getGameCenterFriends", &KPLXHalf::getGameCenterFriends},
        {"getNeighbors", &KPLXHalf::getNeighbors},
        {"getUsersByIDs", &KPLXHalf::getUsersByIDs},
        {"getCurrentUser", &KPLXHalf::getCurrentUser},
        {"setLeaderboardScore", &KPLXHalf::setLeaderboardScore},
        {"getUserPhotoThumbnail", &KPLXHalf::getUserPhotoThumbnail},
        {"changePlayerHandle", &KPLXHalf::changePlayerHandle},
        {"getPlayerHandle", &KPLXHalf::getPlayerHandle},
        {"getRequests", &KPLXHalf::getRequests},
        {"getRequestsByType", &KPLXHalf::getRequestsByType},
        {"replyRequests", &KPLXHalf::replyRequests},
        {"sendRequest", &KPLXHalf::sendRequest},
        {"setIDMappingConflictResolution", &KPLXHalf::setIDMappingConflictResolution},
        {"setRunFrameInterval", &KPLXHalf::setRunFrameInterval},
        {"handleOpenURL", &KPLXHalf::handleOpenURL},
        {"retrieveResult", &KPLXHalf::retrieveResult},
    };
    NativeMethods made;
    for (const auto& [name, method] : TABLE) {
        // The weak reference is tested on each call, because the table can outlive the half.
        // Unlike a failed request, a call on a half that is gone throws. The name is copied into a
        // string of its own, to be noted in `calls` before the method runs.
        made.emplace(name, [half = Weak<KPLXHalf>(this), method, name = std::string(name)](
                               ExtensionContext& context, const NativeArguments& arguments) {
            if (!half)
                throw std::logic_error("The native half of this extension is gone");
            half->calls.push_back(name);
            return (half.get()->*method)(context, arguments);
        });
    }
    return made;
}

bool KPLXHalf::loggedIn(std::int32_t network) const {
    // One shared bit is enough: a mask of several networks counts as logged in when one of them
    // is.
    return (_loggedIn & network) != 0;
}

bool KPLXHalf::authorized(std::int32_t network) const {
    // Read from storage each time, so the permission outlasts the run, unlike `_loggedIn`. With
    // nothing stored no network is authorized.
    const auto stored = LocalStorage::read(AUTHORIZED_STORAGE);
    return stored && (toInt((*stored).toNumber()) & network) != 0;
}

void KPLXHalf::setAuthorized(std::int32_t network, bool allowed) {
    const auto stored = LocalStorage::read(AUTHORIZED_STORAGE);
    std::int32_t mask = stored ? toInt((*stored).toNumber()) : 0;
    // Changes only the bits of this network: 1 with 4 allowed becomes 5, and 5 with 1 refused
    // becomes 4.
    mask = allowed ? mask | network : mask & ~network;
    (void)LocalStorage::write(AUTHORIZED_STORAGE, mask);
}

void KPLXHalf::post(const std::string& call, Value body, std::function<void(const Value&)> then) {
    // The answer passes straight on unless the server calls the session unknown and there is a
    // community login to open a new one with. `then` is called once on each path, so the game's
    // call is not left without an outcome.
    send(call, body, [this, call, body, then](const Value& answer) {
        if (answer["session"] != Value("unknown") || _communityLogin.isNull())
            return then(answer);
        // The network no longer knows the session, as after a restart that forgot it: the call goes again,
        // once, in a new one.
        reopenSession([this, call, body, then, answer](bool reopened) {
            if (!reopened)
                return then(answer);
            // The body still holds the old token, so the new one replaces it. This goes through
            // `send` and not `post`, so that a second "unknown" is handed on and does not start
            // another round.
            Value again = body;
            send(call, again.set("token", _token), then);
        });
    });
}

void KPLXHalf::reopenSession(std::function<void(bool)> then) {
    // Several calls may find the session gone at once. The first to wait sends the login and the
    // later ones only join the list, so that one new session serves them all.
    _awaitingSession.push_back(std::move(then));
    if (_awaitingSession.size() > 1)
        return;
    // The stored login is sent as it was when the community session was opened. It does not go
    // through `post`, which could come back here.
    send("session", _communityLogin, [this](const Value& answer) {
        const bool reopened = statusOf(answer) == SUCCESS && answer["token"].isText();
        if (reopened)
            _token = answer["token"].text();
        // The list is emptied before the waiting calls run, so one that needs a session again
        // starts a new login and does not add to the list being walked.
        for (const auto& waiting : std::exchange(_awaitingSession, {}))
            waiting(reopened);
    });
}

void KPLXHalf::send(const std::string& call, const Value& body, std::function<void(const Value&)> then) {
    // Here `then` runs before `send` returns. The outcome may thus be finished, and the game told,
    // before the method that asked has given back its own status.
    if (serverUrl.empty())
        return then(Value());
    HttpRequest request(serverUrl + "/" + call);
    request.method = "POST";
    request.contentType = "application/json";
    request.body = toJson(body);
    start(std::move(request), [then](HttpResponse& response) {
        // A failed transfer, an error response and a body that is not JSON all become the same
        // null answer.
        auto parsed = response.ok() ? parseJson(response.body) : Result<Value>(Failure{"no answer"});
        then(parsed ? *parsed : Value());
    });
}

void KPLXHalf::postUntilAnswered(const std::string& call, Value body, std::function<void(const Value&)> then,
                                 int attempt) {
    post(call, body, [this, call, body, then, attempt](const Value& answer) {
        // Only a null answer is tried again. A refusal from the server is an answer and ends the
        // tries, and after the last try the null itself goes to `then`, so the call still
        // finishes.
        if (!answer.isNull() || attempt >= REPLY_TRIES)
            return then(answer);
        std::erase_if(_retries, [](const auto& retry) { return !retry->running(); });
        // The wait doubles with each try: 1 second after the first, 2 after the second, 4 after
        // the third. `attempt` must count from 1, since a shift by a negative number is undefined.
        const Millis wait{1000.0 * (1 << (attempt - 1))};
        auto& retry = *_retries.emplace_back(std::make_unique<Timer>(
            Callback<>{this, [this, call, body, then, attempt] { postUntilAnswered(call, body, then, attempt + 1); }},
            wait, 1));
        retry.start();
    });
}

void KPLXHalf::start(HttpRequest request, std::function<void(HttpResponse&)> then) {
    // A finished transfer is dropped when the next one starts, not in its own callback, which
    // would destroy it while it runs. The shared flag is how the callback marks it: it is set
    // after `then`, so a `then` that starts another request leaves this transfer in place.
    std::erase_if(_transfers, [](const auto& transfer) { return *transfer.second; });
    auto done = std::make_shared<bool>(false);
    auto transfer = Http::instance().start(std::move(request), {this, [done, then](HttpResponse& response) {
                                                                     // Not pruned while it runs.
                                                                     then(response);
                                                                     *done = true;
                                                                 }});
    _transfers.emplace_back(std::move(transfer), std::move(done));
}

void KPLXHalf::finish(const std::string& id, std::vector<Value> outcome, const std::string& completion,
                      const std::string& completionLevel) {
    // Stored before the events go out, because the game may ask for it with `retrieveResult` as
    // soon as it hears the id. A second outcome under the same id replaces the first.
    _outcomes[id] = std::move(outcome);
    reportToAll("executeAsyncCallback", id);
    if (!completion.empty())
        reportToAll(completion, completionLevel);
}

Value KPLXHalf::retrieveResult(ExtensionContext&, const NativeArguments& arguments) {
    const auto found = _outcomes.find(idOf(arguments));
    if (found == _outcomes.end())
        return {};
    // Taken out of the map before the function is called, since the function may make calls that
    // finish at once and change the map. An outcome can therefore be collected once; a second
    // request for the id gets nothing.
    std::vector<Value> outcome = std::move(found->second);
    _outcomes.erase(found);
    if (const auto* function = callbackAt(arguments, 1)) {
        // A photo's function also takes the request it was asked with.
        if (const Value& photo = nativeValue(arguments, 2); !photo.isNull())
            outcome.push_back(photo);
        (*function)(outcome);
    }
    return {};
}

Value KPLXHalf::initializeLibrary(ExtensionContext&, const NativeArguments& arguments) {
    const Value& settings = nativeValue(arguments, 1);
    serverUrl = settings["kplxServerURL"].toText();
    // `send` puts its own slash before the call's name, so "host//" is cut to "host".
    while (serverUrl.ends_with('/'))
        serverUrl.pop_back();
    finish(idOf(arguments), {SUCCESS});
    return serverUrl.empty() ? INVALID_ARGUMENT : SUCCESS;
}

// Opens or closes a session for all the networks in the mask. The arguments are the id, the mask
// and, for opening, the settings. What it returns only says that the request was taken up; how it
// went comes later through `answered`, both as the stored outcome and as JSON in the completion
// event.
Value KPLXHalf::session(const NativeArguments& arguments, std::int32_t network, bool opening) {
    const std::string id = idOf(arguments);
    const std::string completion = opening ? "openSessionComplete" : "closeSessionComplete";
    const auto answered = [this, id, network, completion](std::int32_t status, Value data) {
        const Value outcome = result(network, status, std::move(data));
        finish(id, {outcome}, completion, toJson(Value::map({{"status", status}, {"result", outcome}})));
    };

    if (!opening) {
        // Closing what is not open asks the server nothing: the outcome is finished here, before
        // the method returns.
        if (!loggedIn(network)) {
            answered(INVALID_STATE, Value::map());
            return aggregate(network, INVALID_STATE);
        }
        // The login ends here whatever the server answers.
        _loggedIn &= ~network;
        // Forgetting the login keeps `post` from reopening a session the player has closed. The
        // other networks have no login of their own to forget, only a stored permission.
        if (network == COMMUNITY) {
            _token.clear();
            _communityLogin = Value();
        } else {
            setAuthorized(network, false);
        }
        post("close", Value::map({{"token", _token}, {"network", network}}),
             [answered](const Value& answer) { answered(statusOf(answer), Value::map()); });
        return aggregate(network, SUCCESS);
    }

    const Value& settings = nativeValue(arguments, 2);
    Value body = Value::map({{"network", network}, {"token", _token}});
    // Only the community login carries an account. This same body is kept later as
    // `_communityLogin`, so what a reopened session needs has to be in it.
    if (network == COMMUNITY) {
        const Value& community = settings["SN_COMMUNITY"];
        body.set("gameAccountID", community["gameAccountID"])
            .set("authKey", community["authKey"])
            .set("lang", community["userLang"]);
    }
    post("session", body, [this, network, answered, body](const Value& answer) {
        const std::int32_t status = statusOf(answer);
        Value data = Value::map();
        // Nothing is changed until the server accepts, so a failed opening leaves the login, the
        // token and the stored permission as they were.
        if (status == SUCCESS) {
            _loggedIn |= network;
            // The current handle is the fallback for an answer that brings none.
            handle = answer["handle"].toText(handle);
            if (network == COMMUNITY) {
                _communityLogin = body;
                _token = answer["token"].toText();
                kplxID = answer["kplxID"].toText();
                // The account travels as JSON text escaped as a URI: {"a":1} becomes
                // %7B%22a%22:1%7D, which the reader decodes before parsing.
                data.set("SN_COMMUNITY",
                         dictionary(Value::map({{"uaiJsonString", encodeUri(toJson(answer["account"]))}})));
            } else {
                setAuthorized(network, true);
            }
        }
        answered(status, std::move(data));
    });
    return aggregate(network, SUCCESS);
}

Value KPLXHalf::openSession(ExtensionContext&, const NativeArguments& arguments) {
    return session(arguments, nativeValue(arguments, 1).toInt(), true);
}

Value KPLXHalf::openFacebookSession(ExtensionContext&, const NativeArguments& arguments) {
    NativeArguments shifted = arguments;
    // The game leaves out the network in this call, so it is put in at index 1, which moves the
    // settings to index 2 where `session` looks for them. The id must be there, or the insertion
    // would start past the end.
    shifted.insert(shifted.begin() + 1, Value(FACEBOOK));
    return session(shifted, FACEBOOK, true)[networkName(FACEBOOK)];
}

Value KPLXHalf::openGameCenterSession(ExtensionContext&, const NativeArguments& arguments) {
    NativeArguments shifted = arguments;
    shifted.insert(shifted.begin() + 1, Value(GAMECENTER));
    // `session` returns a record by network, from which the one status is picked by name.
    return session(shifted, GAMECENTER, true)[networkName(GAMECENTER)];
}

Value KPLXHalf::closeSession(ExtensionContext&, const NativeArguments& arguments) {
    return session(arguments, nativeValue(arguments, 1).toInt(), false);
}

// No shift is needed here, since closing reads nothing past the id.
Value KPLXHalf::closeFacebookSession(ExtensionContext&, const NativeArguments& arguments) {
    return session(arguments, FACEBOOK, false)[networkName(FACEBOOK)];
}

Value KPLXHalf::closeGameCenterSession(ExtensionContext&, const NativeArguments& arguments) {
    return session(arguments, GAMECENTER, false)[networkName(GAMECENTER)];
}

Value KPLXHalf::getSessionState(ExtensionContext&, const NativeArguments& arguments) {
    const std::int32_t network = nativeValue(arguments, 1).toInt();
    const std::int32_t login = loggedIn(network) ? LOGGED_IN_LOCAL_CACHED : NOT_LOGGED_IN;
    return login | (authorized(network) ? APP_AUTHORIZED : APP_NOT_AUTHORIZED);
}

Value KPLXHalf::isSNAuthorized(ExtensionContext&, const NativeArguments& arguments) {
    const std::int32_t network = nativeValue(arguments, 1).toInt();
    // The community has no separate permission to store, so being logged in counts as one.
    return network == COMMUNITY ? loggedIn(COMMUNITY) : authorized(network);
}

Value KPLXHalf::isSNLoggedIn(ExtensionContext&, const NativeArguments& arguments) {
    return loggedIn(nativeValue(arguments, 1).toInt());
}

Value KPLXHalf::publishActivity(ExtensionContext&, const NativeArguments& arguments) {
    const std::string id = idOf(arguments);
    const std::int32_t network = nativeValue(arguments, 1).toInt();
    // The outcome is still kept under the id, so the game's function is called even though nothing
    // was sent.
    if (!loggedIn(network)) {
        finish(id, {result(network, INVALID_STATE)});
        return aggregate(network, INVALID_STATE);
    }
    post("activity", Value::map({{"token", _token}, {"network", network}, {"activity", nativeValue(arguments, 2)}}),
         [this, id, network](const Value& answer) {
             const Value outcome = result(network, statusOf(answer));
             finish(id, {outcome}, "publishActivityComplete",
                    toJson(Value::map({{"status", statusOf(answer)}, {"result", outcome}})));
         });
    return aggregate(network, SUCCESS);
}

Value KPLXHalf::friends(const std::string& id, std::int32_t network, std::int32_t resultNetwork,
                        const std::string& completion) {
    // Network 0 asks for strangers. `network` is what the server is asked about, while
    // `resultNetwork` names the key and the mask the people come back under; the two differ for
    // strangers and can differ for neighbors.
    post(network == 0 ? "strangers" : "friends", Value::map({{"token", _token}, {"network", network}, {"max", 32}}),
         [this, id, resultNetwork, completion](const Value& answer) {
             const std::int32_t status = statusOf(answer);
             Value data = Value::map();
             if (status == SUCCESS)
                 data.set(networkName(resultNetwork), users(answer["users"]));
             const Value outcome = result(resultNetwork, status, std::move(data));
             finish(id, {outcome}, completion, toJson(Value::map({{"status", status}, {"result", outcome}})));
         });
    // This tells whether the community login is there, but the request has gone out either way and
    // its outcome follows the server's answer.
    return aggregate(resultNetwork, loggedIn(COMMUNITY) ? SUCCESS : INVALID_STATE);
}

Value KPLXHalf::getStrangers(ExtensionContext&, const NativeArguments& arguments) {
    // Strangers belong to no network, so they are reported as people of the community.
    return friends(idOf(arguments), 0, COMMUNITY, "getStrangersComplete")["SN_COMMUNITY"];
}

Value KPLXHalf::getFriends(ExtensionContext&, const NativeArguments& arguments) {
    const std::int32_t network = nativeValue(arguments, 1).toInt();
    // The mask is the game's and may name several networks, so the whole record of statuses is
    // returned and not one of them.
    return friends(idOf(arguments), network, network, "getFriendsComplete");
}

Value KPLXHalf::getFacebookFriends(ExtensionContext&, const NativeArguments& arguments) {
    return friends(idOf(arguments), FACEBOOK, FACEBOOK, "getFacebookFriendsComplete")["SN_FACEBOOK"];
}

Value KPLXHalf::getGameCenterFriends(ExtensionContext&, const NativeArguments& arguments) {
    return friends(idOf(arguments), GAMECENTER, GAMECENTER, "getGameCenterFriendsComplete")["SN_GAMECENTER"];
}

Value KPLXHalf::getNeighbors(ExtensionContext&, const NativeArguments& arguments) {
    const std::int32_t network = nativeValue(arguments, 1).toInt();
    // Neighbors are the community's friends, filed under the network the game asked for.
    return friends(idOf(arguments), COMMUNITY, network, "getNeighborsComplete");
}

Value KPLXHalf::getUsersByIDs(ExtensionContext&, const NativeArguments& arguments) {
    const std::string id = idOf(arguments);
    const std::int32_t network = nativeValue(arguments, 1).toInt();
    // Unwraps the SDK's array into the plain list that the server takes.
    Value ids = Value::list();
    for (const auto& element : nativeValue(arguments, 2)["data"].items())
        ids.push(element);
    post("users", Value::map({{"token", _token}, {"ids", ids}}), [this, id, network](const Value& answer) {
        const std::int32_t status = statusOf(answer);
        Value data = Value::map();
        if (status == SUCCESS)
            data.set(networkName(network), users(answer["users"]));
        const Value outcome = result(network, status, std::move(data));
        finish(id, {outcome}, "getUsersByIDsComplete", toJson(Value::map({{"status", status}, {"result", outcome}})));
    });
    return SUCCESS;
}

Value KPLXHalf::getCurrentUser(ExtensionContext&, const NativeArguments& arguments) {
    const std::string id = idOf(arguments);
    const std::int32_t network = nativeValue(arguments, 1).toInt();
    post("users", Value::map({{"token", _token}, {"ids", Value::list({kplxID})}}),
         [this, id, network](const Value& answer) {
             const std::int32_t status = statusOf(answer);
             // The SDK names the current user under Facebook, whichever network was asked.
             Value data = Value::map();
             if (status == SUCCESS)
                 data.set("SN_FACEBOOK", users(answer["users"]));
             // The mask gains Facebook to match the key above: asked for 8, the outcome carries 9
             // and a status for both networks. The value returned at once keeps the game's own
             // mask.
             const Value outcome = result(network | FACEBOOK, status, std::move(data));
             finish(id, {outcome}, "getCurrentUserComplete",
                    toJson(Value::map({{"status", status}, {"result", outcome}})));
         });
    return aggregate(network, SUCCESS);
}

Value KPLXHalf::setLeaderboardScore(ExtensionContext&, const NativeArguments& arguments) {
    const std::int32_t network = nativeValue(arguments, 1).toInt();
    // The score is only kept here. Nothing is sent, so the call finishes before it returns.
    leaderboardScore = nativeValue(arguments, 2).toNumber();
    const Value outcome = result(network, SUCCESS);
    finish(idOf(arguments), {outcome}, "setLeaderboardScoreComplete",
           toJson(Value::map({{"status", SUCCESS}, {"result", outcome}})));
    return aggregate(network, SUCCESS);
}

Value KPLXHalf::getUserPhotoThumbnail(ExtensionContext&, const NativeArguments& arguments) {
    const std::string id = idOf(arguments);
    const std::string person = nativeValue(arguments, 3)["kplxID"].toText();
    // Without a person or a server there is no picture to ask for. The outcome keeps its two
    // parts, status and picture, so that the game's function gets the same number of arguments.
    if (person.empty() || serverUrl.empty()) {
        finish(id, {INVALID_ARGUMENT, ""});
        return INVALID_ARGUMENT;
    }
    HttpRequest request(serverUrl + "/photo/" + percentEncode(person));
    // Goes through `start` and not `post`, because the answer is the picture's bytes and not JSON.
    // A failure is thus reported as no data and not as a network error.
    start(std::move(request), [this, id](HttpResponse& response) {
        const std::int32_t status = response.ok() ? SUCCESS : NO_DATA_AVAILABLE;
        finish(id, {status, response.ok() ? response.body : ""});
    });
    return SUCCESS;
}

Value KPLXHalf::changePlayerHandle(ExtensionContext&, const NativeArguments& arguments) {
    const std::string id = idOf(arguments);
    const std::string wanted = nativeValue(arguments, 1).toText();
    post("handle", Value::map({{"token", _token}, {"handle", wanted}}), [this, id, wanted](const Value& answer) {
        const std::int32_t status = statusOf(answer);
        // The local handle follows only once the server has accepted the new one, so
        // `getPlayerHandle` keeps giving the old one until then.
        if (status == SUCCESS)
            handle = wanted;
        finish(id, {status}, "changePlayerHandleComplete", toJson(Value::map({{"status", status}})));
    });
    return SUCCESS;
}

Value KPLXHalf::getPlayerHandle(ExtensionContext&, const NativeArguments&) {
    return handle;
}

Value KPLXHalf::requests(const std::string& id, std::optional<std::int32_t> onlyType) {
    post("requests", Value::map({{"token", _token}}), [this, id, onlyType](const Value& answer) {
        const std::int32_t status = statusOf(answer);
        // Sorts the requests by type, keeping the server's order within each. The server sends
        // them all, and `onlyType` filters them here. A type outside 0 to 4 is left out, since it
        // would reach past this array and the names.
        Value::List byType[REQUEST_TYPES];
        for (const auto& stored : answer["requests"].items()) {
            const std::int32_t type = stored["type"].toInt();
            if (type >= 0 && type < REQUEST_TYPES && (!onlyType || type == *onlyType))
                byType[type].push_back(request(stored));
        }
        Value::List types;
        Value data = Value::map();
        for (std::int32_t type = 0; type < REQUEST_TYPES; ++type) {
            // A type without requests gets no key and is not listed. Stored types 1, 4 and 1 give
            // two gifts, one generic request and a "requestTypes" of 1 and 4.
            if (byType[type].empty())
                continue;
            types.push_back(type);
            data.set(REQUEST_TYPE_NAMES[type], array(std::move(byType[type])));
        }
        data.set("requestTypes", array(std::move(types)));
        const Value found = dictionary(std::move(data));
        finish(id, {status, found}, "getRequestsComplete", toJson(Value::map({{"status", status}, {"result", found}})));
    });
    return SUCCESS;
}

Value KPLXHalf::getRequests(ExtensionContext&, const NativeArguments& arguments) {
    return requests(idOf(arguments), std::nullopt);
}

Value KPLXHalf::getRequestsByType(ExtensionContext&, const NativeArguments& arguments) {
    return requests(idOf(arguments), nativeValue(arguments, 1).toInt());
}

Value KPLXHalf::replyRequests(ExtensionContext&, const NativeArguments& arguments) {
    const std::string id = idOf(arguments);
    Value ids = Value::list();
    // The reply itself is at index 1 and the ids it answers are at index 2, wrapped in the SDK's
    // array.
    for (const auto& element : nativeValue(arguments, 2)["data"].items())
        ids.push(element);
    // The network takes an answered request away: an answer lost on the way would lose it, gift and all, so the
    // reply goes again until one comes back.
    postUntilAnswered("reply", Value::map({{"token", _token}, {"reply", nativeValue(arguments, 1)}, {"ids", ids}}),
         [this, id](const Value& answer) {
             const std::int32_t status = statusOf(answer);
             Value data = Value::map();
             // All four lists are set, even when empty, so the game can read each without testing
             // for it.
             for (const char* outcome : {"complete", "error", "notFound", "limit"})
                 data.set(outcome, array(answer[outcome].items()));
             const Value replied = dictionary(std::move(data));
             finish(id, {status, replied}, "replyRequestsComplete",
                    toJson(Value::map({{"status", status}, {"result", replied}})));
         });
    return SUCCESS;
}

Value KPLXHalf::sendRequest(ExtensionContext&, const NativeArguments& arguments) {
    const std::string id = idOf(arguments);
    const std::int32_t networks = nativeValue(arguments, 1).toInt();
    Value sent = nativeValue(arguments, 2);
    Value recipients = Value::list();
    // The game passes whole people, but the server needs only their ids.
    for (const auto& recipient : sent["recipients"]["data"].items())
        recipients.push(recipient["kplxID"]);
    // The server's name for the kind of request is "type", the one `request` reads back. This
    // overwrites the SDK's record mark there.
    sent.set("recipients", recipients).set("type", sent["requestType"]);
    post("send", Value::map({{"token", _token}, {"network", networks}, {"request", sent}}),
         [this, id, networks](const Value& answer) {
             const Value outcome = result(networks, statusOf(answer));
             // Unlike the other completions, this one has no status beside the result; it is found
             // only inside it.
             finish(id, {outcome}, "sendRequestComplete", toJson(Value::map({{"result", outcome}})));
         });
    return aggregate(networks, loggedIn(COMMUNITY) ? SUCCESS : INVALID_STATE);
}

Value KPLXHalf::setIDMappingConflictResolution(ExtensionContext&, const NativeArguments& arguments) {
    // Reports success without reading the game's choice.
    finish(idOf(arguments), {SUCCESS}, "setIDMappingConflictResolutionComplete",
           toJson(Value::map({{"status", SUCCESS}})));
    return SUCCESS;
}

Value KPLXHalf::setRunFrameInterval(ExtensionContext&, const NativeArguments&) {
    return SUCCESS;
}

Value KPLXHalf::handleOpenURL(ExtensionContext&, const NativeArguments& arguments) {
    // The first argument is the address and not an id, so nothing is finished under it and no
    // event follows.
    openedUrl = nativeValue(arguments, 0).toText();
    return {};
}

} // namespace mirel::platform::native
