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

PageScripts::Told PageScripts::visit(const std::string& viewer, bool newRun) {
    Player& player = playerOf(viewer);
    Told told;
    std::string snapshot = _accounts.snapshot(viewer);
    // The content is read again only when the player has handed the server something new.
    if (snapshot != player.snapshot) {
        player.snapshot = std::move(snapshot);
        const Value kept = parseJson(player.snapshot).valueOr({});
        const Value scalars = parseJson(kept["playerJson"].toText()).valueOr({})["scalars"];
        startSales(player, scalars, told);
        award(player, scalars, told);
        keep(viewer, player);
    }
    if (newRun && told.thisRun.empty())
        tellRunningSale(player, told);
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
    return player;
}

void PageScripts::keep(const std::string& viewer, const Player& player) const {
    Value sales = Value::map();
    for (const auto& [uid, end] : player.sales)
        sales.set(uid, end);
    Value awarded = Value::list();
    for (const auto& step : player.awarded)
        awarded.push(step);
    _disk.write(fmt::format("{}/page/{}.json", _folder, percentEncode(viewer)),
                toJson(Value::map({{"sales", sales}, {"awarded", awarded}})));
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
void PageScripts::award(Player& player, const Value& scalars, Told& told) {
    const Value steps = _content.sheet("Condition");
    const Value achievements = _content.sheet("ACHIEVEMENTS");
    for (const auto& [uid, row] : achievements.members()) {
        const std::string step = column(row, "condition").toText();
        if (step.empty() || player.awarded.contains(step))
            continue;
        if (scalars[step].toNumber(0) >= steps[step]["count"].toNumber(1)) {
            player.awarded.insert(step);
            told.anyRun.push_back(fmt::format("{},{}", AWARD_EVENT, step));
        }
    }
}

} // namespace mirel::standin
