#include "GameServer.h"

#include "ContentNetwork.h"
#include "HostPage.h"
#include "SocialNetwork.h"
#include "ValueBytes.h"

#include <fmt/format.h>

#include <algorithm>

namespace mirel::standin {
namespace {

constexpr int LIVENESS_SECONDS = 600;
constexpr std::size_t NEIGHBOURS_TOLD = 200;
/// The ids of one call that are looked at: more than a game has neighbours.
constexpr std::size_t NEIGHBOURS_ASKED = 1000;
/// What one snapshot holds. A village at the end of the story sends 61 KB, and a home place
/// covered tile by tile with objects would send about 5 MB.
constexpr std::size_t SNAPSHOT_BYTES = 8 << 20;
/// What a play's start or finish names: its scene, its name, its score and times, and the quests' steps that
/// wait for it, some hundred bytes. The ledger keeps them, and every other player's play reads it.
constexpr std::size_t PLAY_BYTES = 8 << 10;

enum Status {
    SUCCESS = 0,
    UNAUTHORIZED = 401,
    /// The record of the user that a login names is damaged or gone; the user may have it made anew.
    ACCOUNT_LOST = 410,
    UNKNOWN_ACTION = 404,
    RECEIPT_REFUSED = 600,
    SERVER_ERROR = 700,
    BAD_INPUT = 701
};

Value entry(Status status, Value result, Value messages) {
    return Value::map({{"status", static_cast<int>(status)}, {"result", result}, {"messages", messages}});
}

Value success(Value result = Value::map(), Value messages = Value::map()) {
    return entry(SUCCESS, std::move(result), std::move(messages));
}

Value refusal(Status status, std::string_view reason) {
    return entry(status, nullptr, Value::map({{"reason", reason}}));
}

/// Whether a value holds more than `limit` bytes in memory.
bool holdsMore(const Value& value, std::size_t limit) {
    return bytesHeld(value, limit) > limit;
}

} // namespace

std::optional<Value> GameServer::refused(const Value& batch) {
    if (batch["commands"].size() <= MAX_COMMANDS)
        return std::nullopt;
    return refusal(BAD_INPUT, fmt::format("a batch holds at most {} commands", MAX_COMMANDS));
}

Value GameServer::answer(const Value& batch, EpochMs now) {
    _now = now;
    const auto& authKey = batch["authKey"].text();
    auto caller = _accounts.byAuthKey(authKey);
    Value entries = Value::list();
    for (const auto& command : batch["commands"].items())
        entries.push(run(command, authKey, caller).set("token", command["token"]));
    return Value::map({{"serverTimestamp", toInt64(now / 1000)}, {"protocolVersion", 1}, {"data", entries}});
}

/// A request token that has been accepted also speaks for the rest of its batch.
Value GameServer::run(const Value& command, const std::string& authKey, Caller& caller) {
    const auto& action = command["action"].text();
    if (action == "auth.preauth.generateUser")
        return generateUser();
    if (action == "auth.getAuthToken") {
        caller = _accounts.byRequestToken(authKey);
        if (caller)
            return success(caller->authKey);
        if (const std::string lost = _accounts.lostRecord(before(authKey, ":")); !lost.empty())
            return refusal(ACCOUNT_LOST, lost);
        return refusal(UNAUTHORIZED, "the request token is not valid");
    }
    // The device that kept the user's secret gives it back, and keeps its village.
    if (action == "auth.preauth.remakeUser") {
        const auto& args = command["args"];
        const auto remade = _accounts.remake(args["userId"].toText(), args["secret"].toText());
        return remade ? success(Value::map({{"userId", remade->userId}}))
                      : refusal(UNAUTHORIZED, "that user's record is whole, or there is no such user");
    }

    const auto& args = command["args"];
    if (!caller || args["playerId"].toText(caller->userId) != caller->userId)
        return refusal(UNAUTHORIZED, "the auth key is not that player's");
    return runAs(*caller, action, args);
}

Value GameServer::runAs(const Accounts::Account& account, const std::string& action, const Value& args) {
    if (action == "player.login") {
        const auto delta = Value::map({{"scalars.livenessInterval", LIVENESS_SECONDS}});
        return success(Value::map(), Value::map({{"delta", delta}, {"keepAlive", true}}));
    }
    if (action == "player.manifestVersion") {
        const auto refreshed = _content.refresh();
        return refreshed ? success(_content.manifest()["version"]) : refusal(SERVER_ERROR, refreshed.error());
    }
    if (action == "sync.player") {
        if (!args["playerJson"].isText() || !args["place1Json"].isText())
            return refusal(BAD_INPUT, "a snapshot needs playerJson and place1Json");
        if (holdsMore(args, SNAPSHOT_BYTES))
            return refusal(BAD_INPUT, fmt::format("a snapshot is at most {} bytes", SNAPSHOT_BYTES));
        _accounts.keepSnapshot(account, args);
        return success();
    }
    if (action == "player.abtest") {
        // Another game code plays on a base patch of its own, when the content has one.
        const std::string own = fmt::format("patches/{}.json", args["appCode"].toText());
        if (args["appCode"].isText() && _content.manifest()["files"].contains(own))
            return success(Value::map({{"patches", Value::list({own})}}));
        return success(Value::map({{"patches", _content.manifest()["patches"]}}));
    }
    if (action == "player.qorvmonetization.get")
        return success(Value::map(
            {{"qorvRecords", grants(account)}, {"monetizationTokens", _offers.tokens(account.userId)}}));
    if (action == "player.minigame.hog.start" || action == "player.minigame.hog.finish") {
        if (holdsMore(args, PLAY_BYTES))
            return refusal(BAD_INPUT, fmt::format("a play's start or finish is at most {} bytes", PLAY_BYTES));
        const auto result = action.ends_with("start") ? _hog.start(account, args) : _hog.finish(account, args);
        if (!result)
            return refusal(BAD_INPUT, result.error());
        if (_page && action.ends_with("finish")) {
            const Value news = _blitz.finished(account.userId, args["scalar"].toText(),
                                               args["finalScore"].toNumber(), _page->people(), _now);
            for (const auto& message : news.items()) {
                if (message.contains("callback"))
                    _page->sendCallback(message["viewer"].toText(), message["callback"].text(), message["arguments"]);
                else
                    _page->sendEvent(message["viewer"].toText(), message["event"].text());
            }
        }
        tellLeaderboard(account, args["scalar"].toText());
        return success(*result);
    }
    if (action == "player.minigame.hog.acknowledgeUnlock") {
        _hog.acknowledgeUnlock(account.userId, args["scalar"].toText());
        return success();
    }
    if (action == "player.moneyReceipt.verify") {
        const auto refused = _receipts.verify(account.userId, args);
        return refused ? refusal(RECEIPT_REFUSED, *refused)
                       : success(Value::map({{"transactionId", args["transactionId"]}}));
    }
    if (action == "player.purchaseHistory.get")
        return success(_receipts.history(account.userId));
    if (action == "uatracker.record.create")
        return success();
    if (action == "player.neighbors.get")
        return neighbours(args["gameAccountIds"]);
    if (_page && (action == "player.staffing.show" || action == "player.place.buildable.staffing.finish"))
        return staffing(account, action, args);
    return refusal(UNKNOWN_ACTION, "no such action");
}

/// The building's staff goes into `pending` while places are free and into `full` once none is; finishing
/// forgets it. The player's save holds the building, so the reply changes nothing but the page.
Value GameServer::staffing(const Accounts::Account& account, const std::string& action, const Value& args) {
    if (action == "player.place.buildable.staffing.finish") {
        _page->forgetStaff(account.userId, args["buildableId"].toText());
        return success();
    }
    const std::string building = args["objectId"].toText();
    const Strings staff = _page->staffOf(account.userId, building);
    Value result = Value::map({{"pending", Value::list()}, {"full", Value::list()}});
    if (!staff.empty()) {
        const bool full = std::ssize(staff) >= _page->staffSizeOf(account.userId, building);
        result.slot(full ? "full" : "pending").push(Value::map({{"_id", building}, {"staff", Value(staff)}}));
    }
    return success(Value::map({{"result", result}}));
}

/// What the server knows of other players, for a list of neighbours: by game account id, the id of their world,
/// the world to open, and their level. The social network's residents have a level and no world that a game
/// can open; ids that nobody has are left out.
Value GameServer::neighbours(const Value& gameAccountIds) const {
    const double start = _content.sheet("PlayerScalar")["LEVEL"]["default"].toNumber(1);
    Value known = Value::map();
    const auto& ids = gameAccountIds.items();
    // Each id is looked up once, and a list longer than any game's is read no further than its start.
    for (std::size_t index = 0; index < std::min(ids.size(), NEIGHBOURS_ASKED); ++index) {
        if (known.size() >= NEIGHBOURS_TOLD)
            break;
        const std::string account = ids[index].toText();
        if (known.contains(account))
            continue;
        if (const auto level = SocialNetwork::residentLevel(account))
            known.set(account, Value::map({{"uid", account}, {"level", *level}}));
        else if (_accounts.exists(account))
            known.set(account, Value::map({{"uid", account}, {"worldName", account}, {"level", levelOf(account, start)}}));
    }
    return success(Value::map({{"neighbors", known}}));
}

/// As the player's latest snapshot has it; a player who has sent none is where every player starts.
double GameServer::levelOf(const std::string& userId, double start) const {
    // A new snapshot moves the count; the one read from the disk at this run's first look counts 0.
    const std::uint64_t snapshot = _accounts.snapshotsKept(userId);
    if (const auto known = _levels.find(userId); known != _levels.end() && known->second.snapshot == snapshot)
        return known->second.level;
    const Value scalars = parseJson(_accounts.snapshot(userId)["playerJson"].toText()).valueOr({})["scalars"];
    return (_levels[userId] = {snapshot, scalars["LEVEL"].toNumber(start)}).level;
}

Value GameServer::grants(const Accounts::Account& account) const {
    Value totals = Value::map();
    for (const Value& records : {_hog.grants(account), _pvp.grants(account.userId)})
        for (const auto& record : records.items())
            totals.set(record["uid"].toText(), totals[record["uid"].toText()].toNumber() + record["quantity"].toNumber());
    Value records = Value::list();
    for (const auto& [uid, quantity] : totals.members())
        records.push(Value::map({{"uid", uid}, {"quantity", quantity}}));
    return records;
}

/// The page tells the player the best scores in the scene of the other players it knows, best first, as the UI
/// client event "setHogSceneLeaderboard,SCENE_highScore,id/score,...".
void GameServer::tellLeaderboard(const Accounts::Account& account, const std::string& sceneUid) {
    if (!_page || sceneUid.empty())
        return;
    std::vector<std::pair<double, std::string>> scores;
    const Value people = _page->people();
    for (const auto& person : people.items()) {
        const std::string id = person["jastrel_user_id"].toText();
        if (id == account.userId)
            continue;
        if (const auto best = _hog.best(id, sceneUid))
            scores.emplace_back(*best, id);
    }
    std::ranges::stable_sort(scores, std::greater{}, &std::pair<double, std::string>::first);
    std::string event = fmt::format("setHogSceneLeaderboard,{}_highScore", sceneUid);
    for (const auto& [score, id] : scores)
        event += fmt::format(",{}/{}", id, toText(score));
    _page->sendEvent(account.userId, event);
}

Value GameServer::generateUser() {
    const auto account = _accounts.generate();
    return success(Value::map({{"userId", account.userId}, {"secret", account.secret}}));
}

} // namespace mirel::standin
