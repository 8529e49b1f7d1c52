#include "HogServer.h"

#include "ContentNetwork.h"

#include <fmt/format.h>

#include <cmath>

namespace mirel::standin {
namespace {

constexpr auto total = &Ledger::total;
constexpr auto add = &Ledger::add;

/// "3*GOLD" as its amount and uid; a bare uid counts one.
std::pair<double, std::string> amountOf(const std::string& entry) {
    if (!contains(entry, "*"))
        return {1, entry};
    return {toNumber(before(entry, "*")), after(entry, "*")};
}

/// How many thresholds past the first the total has reached.
double masteryOf(const std::string& schedule, double score) {
    const Strings thresholds = split(schedule, " ");
    double level = 0;
    for (std::size_t i = 1; i < thresholds.size(); ++i)
        if (score >= toNumber(thresholds[i]))
            level = double(i);
    return level;
}

/// The best final score that a play of the scene can reach, as the client computes it.
double maxFinalScore(const Value& scene) {
    const double b = scene["base_max_score"].toNumber();
    const double n = scene["num_to_find"].toNumber(100);
    const double k = n == 0 ? 0 : std::floor(b / n / 2);
    return b + std::floor(0.3 * b) * 10 + std::floor(0.5 * b) + k * n * (n + 1) / 2;
}

/// The scene of the same chapter that sorts next and is not hidden; null after the chapter's last.
const Value* nextInChapter(const Value& scenes, const Value& scene) {
    const std::string chapter = scene["chapter@CHAPTER"].toText();
    const double order = scene["sort_order"].toNumber();
    const Value* next = nullptr;
    for (const auto& [uid, other] : scenes.members())
        if (other["chapter@CHAPTER"].toText() == chapter && !contains(other["tags"].toStrings(), "@HIDE") &&
            other["sort_order"].toNumber() > order &&
            (!next || other["sort_order"].toNumber() < (*next)["sort_order"].toNumber()))
            next = &other;
    return next;
}

} // namespace

void HogServer::completeStepsWaitingFor(Value& ledger, const std::string& sceneUid,
                                        const Value& named) const {
    const Value conditions = sheet("Condition");
    // A game that names none is one from before the steps were named.
    const auto waits = [&](const std::string& uid) {
        return !named.isList() ||
               std::ranges::any_of(named.items(), [&](const Value& step) { return step.toText() == uid; });
    };
    for (const auto& [conditionUid, condition] : conditions.members())
        if (condition["type"].toText() == "HOG_END" && condition["key"].toText() == sceneUid &&
            waits(conditionUid))
            add(ledger, conditionUid, condition["count"].toNumber(1) - total(ledger, conditionUid));
}

Value HogServer::sheet(std::string_view name) const {
    return _content.sheet(name);
}

Value HogServer::ledgerOf(const Accounts::Account& account) const {
    return _ledgers.read(account.userId);
}

void HogServer::keep(const Accounts::Account& account, const Value& ledger) const {
    _ledgers.keep(account.userId, ledger);
}

Result<Value> HogServer::start(const Accounts::Account& account, const Value& args) {
    const std::string uid = args["scalar"].toText();
    const Value scenes = sheet("SCENE");
    const Value& scene = scenes[uid];
    if (!scene.isMap())
        return Failure{"no such scene " + uid};

    Value ledger = ledgerOf(account);
    // A game whose answer was lost sends the start of its play again: that play is started already.
    const std::string play = args["play"].toText();
    if (!play.empty() && ledger["started"][uid].toText() == play)
        return Value::map({{"scalar", uid}});
    for (const auto& entry : scene["cost"].items()) {
        const auto [amount, scalar] = amountOf(entry.toText());
        add(ledger, scalar, -amount);
    }
    // 1 is a scene newly unlocked; from 3 on it counts the plays, two less.
    const double state = total(ledger, uid);
    add(ledger, uid, std::max(state, 2.0) + 1 - state);
    ledger.slot("started").set(uid, play.empty() ? Value(true) : Value(play));
    keep(account, ledger);
    return Value::map({{"scalar", uid}});
}

Result<Value> HogServer::finish(const Accounts::Account& account, const Value& args) {
    const std::string uid = args["scalar"].toText();
    const Value scenes = sheet("SCENE");
    const Value& scene = scenes[uid];
    if (!scene.isMap())
        return Failure{"no such scene " + uid};
    Value ledger = ledgerOf(account);
    // A play is paid for at its start, so a finish needs one; but a game whose answer was lost on the way
    // sends the same finish again, and is answered as it was then.
    if (!ledger["started"][uid].truthy()) {
        const Value& last = ledger["finished"][uid];
        if (last.isMap() && last["args"] == args)
            return last["answer"];
        return Failure{"no play of " + uid + " was started"};
    }
    const double score = args["finalScore"].toNumber(NOT_A_NUMBER);
    const double items = args["numHiddenItems"].toNumber(NOT_A_NUMBER);
    if (!(score >= 0 && score <= maxFinalScore(scene)))
        return Failure{fmt::format("a final score of {} cannot be reached in {}", toText(score), uid)};
    if (!(items >= 0 && items <= scene["num_to_find"].toNumber(100)))
        return Failure{"the number of hidden items is out of range"};
    ledger.slot("started").erase(uid);

    const double before = masteryOf(scene["mastery_schedule"].toText(), total(ledger, uid + "_totalScore"));
    add(ledger, uid + "_totalScore", score);
    const std::string chapter = scene["chapter@CHAPTER"].toText();
    if (!chapter.empty())
        add(ledger, chapter + "_totalScore", score);
    const double mastery = masteryOf(scene["mastery_schedule"].toText(), total(ledger, uid + "_totalScore"));
    add(ledger, uid + "_mastery", mastery - total(ledger, uid + "_mastery"));
    const double best = std::max(score, ledger["best"][uid].toNumber());
    ledger.slot("best").set(uid, best);

    Value rewards = Value::list();
    for (const auto& entry : scene["reward"].items()) {
        const auto [amount, scalar] = amountOf(entry.toText());
        add(ledger, scalar, amount);
        rewards.push(entry);
    }

    // The first star of a scene opens the next one of its chapter. A hidden scene, such as a race, is no step on
    // the map's way through the chapter: it opens nothing.
    Value unlocked = Value::list();
    if (before < 1 && mastery >= 1 && !contains(scene["tags"].toStrings(), "@HIDE")) {
        const Value* next = nextInChapter(scenes, scene);
        if (next && total(ledger, (*next)["uid"].toText()) == 0) {
            add(ledger, (*next)["uid"].toText(), 1);
            unlocked.push((*next)["uid"]);
        }
    }
    completeStepsWaitingFor(ledger, uid, args["steps"]);

    Value answer = Value::map({{"scalar", uid},
                               {"reward", rewards},
                               {"mastery", mastery},
                               {"totalScore", total(ledger, uid + "_totalScore")},
                               {"best", best},
                               {"unlocked", unlocked}});
    ledger.slot("finished").set(uid, Value::map({{"args", args}, {"answer", answer}}));
    keep(account, ledger);
    return answer;
}

std::optional<double> HogServer::best(const std::string& userId, const std::string& sceneUid) const {
    const Value ledger = ledgerOf({.userId = userId});
    const Value& score = ledger["best"][sceneUid];
    return score.isNumber() ? std::optional(score.toNumber()) : std::nullopt;
}

void HogServer::acknowledgeUnlock(const std::string& userId, const std::string& sceneUid) {
    constexpr double NEWLY_UNLOCKED = 1;
    const Accounts::Account account{.userId = userId};
    Value ledger = ledgerOf(account);
    if (total(ledger, sceneUid) != NEWLY_UNLOCKED)
        return;
    add(ledger, sceneUid, 1);
    keep(account, ledger);
}

Value HogServer::grants(const Accounts::Account& account) const {
    Value records = Value::list();
    const Value ledger = ledgerOf(account);
    for (const auto& [uid, quantity] : ledger["scalars"].members())
        records.push(Value::map({{"uid", uid}, {"quantity", quantity}}));
    return records;
}

} // namespace mirel::standin
