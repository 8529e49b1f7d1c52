#include "PageScripts.h"

#include "Accounts.h"
#include "ContentNetwork.h"

#include <fmt/format.h>

#include <cmath>
#include <map>

namespace mirel::standin {
namespace {

constexpr const char* SALE_EVENT = "setSale";
constexpr const char* AWARD_EVENT = "awardAchievement";
constexpr const char* SOCIAL_ACTION = "Jastrel.sendSocialAction";

/// "N*UID" holds when the scalar is at N or above; a bare uid asks for one.
bool meets(const Value& scalars, const std::string& requirement) {
    const bool counted = contains(requirement, "*");
    const double amount = counted ? toNumber(before(requirement, "*")) : 1;
    return scalars[counted ? after(requirement, "*") : requirement].toNumber(0) >= amount;
}

/// A reference column is written with the table it points into, such as "condition@Condition".
const Value& column(const Value& row, std::string_view name) {
    for (const auto& [key, value] : row.members())
        if (before(key, "@") == name)
            return value;
    static const Value none;
    return none;
}

} // namespace

PageScripts::Told PageScripts::visit(const std::string& viewer, const std::string& session, bool newRun,
                                     const Value& calls) {
    Player& player = playerOf(viewer);
    Told told;
    bool changed = noteShown(player, calls);
    // The content is read again only when the player has handed the server something new.
    const auto kept = _accounts.snapshotsKept(viewer);
    const bool unread = kept != std::exchange(player.snapshotsRead, kept);
    if (const Value& snapshot = _accounts.snapshot(viewer); unread && !snapshot.isNull()) {
        const Value scalars = parseJson(snapshot["playerJson"].toText()).valueOr({})["scalars"];
        startSales(player, scalars, told);
        award(player, scalars);
        changed = true;
    }
    if (newRun && told.thisRun.empty())
        tellRunningSale(player, told);
    tellUnshown(player, session, told);
    if (changed)
        keep(viewer, player);
    return told;
}

PageScripts::Player& PageScripts::playerOf(const std::string& viewer) {
    if (const auto known = _players.find(viewer); known != _players.end())
        return known->second;
    Player& player = _players[viewer];
    const auto path = fmt::format("{}/page/{}.json", _folder, percentEncode(viewer));
    const Value kept = parseJson(_disk.read(path).value_or("")).valueOr({});
    for (const auto& [uid, end] : kept["sales"].members())
        player.sales[uid] = end.toNumber();
    for (const auto& step : kept["awarded"].items())
        player.awarded.insert(step.toText());
    for (const auto& step : kept["unshown"].items())
        player.unshown[step.toText()];
    return player;
}

void PageScripts::keep(const std::string& viewer, const Player& player) const {
    Value sales = Value::map();
    for (const auto& [uid, end] : player.sales)
        sales.set(uid, end);
    Value awarded = Value::list();
    for (const auto& step : player.awarded)
        awarded.push(step);
    Value unshown = Value::list();
    for (const auto& [step, run] : player.unshown)
        unshown.push(step);
    _disk.write(fmt::format("{}/page/{}.json", _folder, percentEncode(viewer)),
                toJson(Value::map({{"sales", sales}, {"awarded", awarded}, {"unshown", unshown}})));
}

/// Each row's sale starts once, the first time that the player meets its requirement, and lasts its
/// `duration` in seconds; a row without a duration runs no sale.
void PageScripts::startSales(Player& player, const Value& scalars, Told& told) {
    bool started = false;
    const Value sales = _content.sheet("Sale");
    for (const auto& [uid, row] : sales.members()) {
        const double seconds = row["duration"].toNumber(NOT_A_NUMBER);
        if (player.sales.contains(uid) || !(seconds > 0))
            continue;
        if (std::ranges::all_of(row["requirement"].items(),
                                [&](const Value& entry) { return meets(scalars, entry.toText()); })) {
            player.sales[uid] = _now() + seconds * 1000;
            started = true;
        }
    }
    if (started)
        tellRunningSale(player, told);
}

/// The game keeps one sale at a time: the page tells it of the one that ends first.
void PageScripts::tellRunningSale(const Player& player, Told& told) const {
    const double now = _now();
    const std::pair<const std::string, double>* soonest = nullptr;
    for (const auto& sale : player.sales)
        if (sale.second > now && (!soonest || sale.second < soonest->second))
            soonest = &sale;
    if (soonest)
        told.thisRun.push_back(fmt::format("{},{},{}", SALE_EVENT, soonest->first,
                                           toText(std::floor((soonest->second - now) / 1000))));
}

/// An achievement whose step the snapshot shows done, at the step's `count`, is awarded once.
void PageScripts::award(Player& player, const Value& scalars) {
    const Value steps = _content.sheet("Condition");
    const Value achievements = _content.sheet("ACHIEVEMENTS");
    for (const auto& [uid, row] : achievements.members()) {
        const std::string step = column(row, "condition").toText();
        if (step.empty() || player.awarded.contains(step))
            continue;
        if (scalars[step].toNumber(0) >= steps[step]["count"].toNumber(1)) {
            player.awarded.insert(step);
            player.unshown[step];
        }
    }
}

/// The game posts an achievement to the page as the player closes its window, naming the row of
/// `ACHIEVEMENTS` in the post's address: from then on the player has seen it.
bool PageScripts::noteShown(Player& player, const Value& calls) const {
    bool shown = false;
    for (const auto& call : calls.items()) {
        const Value& arguments = call["arguments"];
        if (call["function"].toText() != SOCIAL_ACTION || arguments[0].toText() != "achievement")
            continue;
        const std::string query = after(arguments[1]["url"].toText(), "?");
        for (const auto& pair : split(query, "&")) {
            if (!pair.starts_with("achievementId="))
                continue;
            const Value row = _content.sheet("ACHIEVEMENTS")[percentDecode(after(pair, "="))];
            shown = player.unshown.erase(column(row, "condition").toText()) > 0 || shown;
        }
    }
    return shown;
}

/// Each run of the game is told once of every award whose window the player has not closed yet: a run that
/// took the award and quit before its window showed leaves it to the next.
void PageScripts::tellUnshown(Player& player, const std::string& session, Told& told) const {
    for (auto& [step, run] : player.unshown) {
        if (run == session)
            continue;
        run = session;
        told.thisRun.push_back(fmt::format("{},{}", AWARD_EVENT, step));
    }
}

} // namespace mirel::standin
