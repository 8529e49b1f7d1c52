/*
 * Holds the listed opponents and the latest contest result, and parses both from comma-separated
 * page events. An event passes the checks on field count and numbers before anything is stored;
 * then listeners are told of the change. A result finds its opponent by uid, so the target should
 * be listed or set as contested beforehand. Targets are shared and constant, which lets a result
 * keep its opponent after the list is cleared. The kind table ties contest codes to names, scores
 * and string prefixes.
 */
#include "game/module/pvp/PvPmodel.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "foundation/Log.h"
#include "hud/Shortcuts.h"
#include "model/content/PlayerScalarItemType.h"
#include "model/player/PlayerData.h"

#include <fmt/format.h>

#include <cmath>

namespace mirel::game {

namespace {

// The order matters to `pvpKindNamedIn`: for a text that holds several names, the earliest row
// wins.
constexpr PvPkindInfo KINDS[] = {
    {OVER_RAID, "raid", "PVP_ADVICE_RAID_CHANCE_", "PVP_RAID_SCORE", "_brawlWin", "_brawlLose"},
    {OVER_TRADE, "trade", "PVP_ADVICE_TRADE_CHANCE_", "PVP_TRADE_SCORE", "_journeyWin", "_journeyLose"},
    {OVER_PARTY, "party", "PVP_ADVICE_PARTY_CHANCE_", "PVP_PARTY_SCORE", "_partyWin", "_partyLose"},
};

/// Upper bounds of the advice bands; above the last, and for NaN, the band is "100".
constexpr std::pair<double, std::string_view> BANDS[] = {{0.05, "5"},  {0.1, "10"}, {0.2, "20"},
                                                         {0.4, "40"},  {0.6, "60"}, {0.8, "80"},
                                                         {0.9, "90"},  {0.95, "95"}};

constexpr std::size_t TARGET_FIELDS = 9;
constexpr std::size_t RESULT_FIELDS = 10;

/// A field that must hold a number, whole text.
std::optional<double> numberAt(const Strings& fields, std::size_t index) {
    const double number = toNumber(pieceAt(fields, index));
    // Blank text is refused explicitly, whatever number it would convert to. Infinity and NaN fail
    // too, so a chance that comes from the page is finite.
    if (index >= fields.size() || trim(fields[index]).empty() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

/// The fields, or nothing when there are too few or a numeric one is not a number.
std::optional<Strings> fieldsOf(std::string_view event, const std::string& arguments, std::size_t count,
                                std::initializer_list<std::size_t> numeric) {
    Strings fields = split(arguments, ",");
    // The count is a minimum. Further fields are let through, and the callers don't read them.
    if (fields.size() < count) {
        Log::error(fmt::format("{} refused: {} fields where {} are needed: {}", event, fields.size(), count,
                               arguments));
        return std::nullopt;
    }
    for (const std::size_t index : numeric)
        if (!numberAt(fields, index)) {
            // Indices count from 0 but the log counts from 1, so a bad level, index 2 of a target,
            // is reported as field 3.
            Log::error(fmt::format("{} refused: field {} is not a number: {}", event, index + 1, arguments));
            return std::nullopt;
        }
    return fields;
}

} // namespace

const PvPkindInfo* pvpKind(int kind) {
    for (const auto& info : KINDS)
        if (info.kind == kind)
            return &info;
    return nullptr;
}

PvPkind pvpKindNamedIn(std::string_view text) {
    for (const auto& info : KINDS)
        if (contains(text, info.name))
            return info.kind;
    return OVER_NONE;
}

double PvPtarget::chanceOf(PvPkind kind) const {
    switch (kind) {
    case OVER_RAID:
        return raidChance;
    case OVER_TRADE:
        return tradeChance;
    case OVER_PARTY:
        return partyChance;
    default:
        // NaN carries on into `chanceBand`, where it ends in the top band.
        return NOT_A_NUMBER;
    }
}

std::uint32_t PvPresult::getStat(const model::PlayerScalarItemType& scalar) const {
    if (scalar.uid == "PVP_RAID_SCORE")
        return raid;
    if (scalar.uid == "PVP_TRADE_SCORE")
        return trade;
    return party;
}

std::int32_t PvPmodel::getRemainingInteractions() {
    return toInt(model::player().getScalar("PVP_ACTION_COUNT"));
}

std::string_view PvPmodel::chanceBand(double chance) {
    // The bounds must stay in ascending order, as the first one not below the chance decides: 0.05
    // gives "5", 0.07 gives "10" and 0.96 falls through to "100". NaN fails each comparison and
    // falls through as well.
    for (const auto& [bound, band] : BANDS)
        if (chance <= bound)
            return band;
    return "100";
}

std::string PvPmodel::getChanceToWinText(const PvPtarget& target, PvPkind kind) {
    const auto* info = pvpKind(kind);
    if (!info)
        return {};
    // A raid at chance 0.3 asks for "PVP_ADVICE_RAID_CHANCE_40". A new band or kind therefore
    // needs matching entries in the string table.
    return hud::textOf(std::string(info->advicePrefix) + std::string(chanceBand(target.chanceOf(kind))));
}

void PvPmodel::addTarget(PvPtarget target) {
    // Uids aren't compared here, so a repeated one is listed twice and `getTarget` returns the
    // earlier entry.
    _targets.push_back(std::make_shared<const PvPtarget>(std::move(target)));
    dispatchEvent(Event::CHANGE);
}

std::shared_ptr<const PvPtarget> PvPmodel::getTarget(std::string_view uid) const {
    for (const auto& target : _targets)
        if (target->uid == uid)
            return target;
    // The contested opponent is asked only after the list, so a freshly listed entry with the same
    // uid takes precedence.
    if (_contested && _contested->uid == uid)
        return _contested;
    Log::error("pvp target not found : " + std::string(uid));
    return nullptr;
}

void PvPmodel::setResult(PvPresult result) {
    _result = std::move(result);
    // The count rises before the event goes out, so a listener that compares counts already sees
    // the new result.
    ++_resultCount;
    dispatchEvent(Event::CHANGE);
}

void PvPmodel::onAddTarget(const std::string& arguments) {
    // These are the level, wins, losses and three chances. The name and gender are taken as they
    // come, even when empty.
    const auto fields = fieldsOf("pvp_addTarget", arguments, TARGET_FIELDS, {2, 3, 4, 5, 6, 7});
    if (!fields)
        return;
    const Strings& f = *fields;
    if (trim(f[0]).empty())
        return Log::error("pvp_addTarget refused: the target has no uid: " + arguments);
    // The page sends the chances as raid, trade, party, the reverse of the member order, so the
    // indices run down from 7 to 5.
    addTarget(PvPtarget{.name = f[1],
                        .wins = toUint(toNumber(f[3])),
                        .losses = toUint(toNumber(f[4])),
                        .level = toUint(toNumber(f[2])),
                        .uid = f[0],
                        .partyChance = toNumber(f[7]),
                        .tradeChance = toNumber(f[6]),
                        .raidChance = toNumber(f[5]),
                        .gender = f[8]});
}

void PvPmodel::onSetDetails(const std::string& arguments) {
    const auto fields = fieldsOf("pvp_setDetails", arguments, RESULT_FIELDS, {2, 3, 4, 5, 6});
    if (!fields)
        return;
    const Strings& f = *fields;
    // Only the exact text "1" is a win. An unknown uid doesn't refuse the event: `getTarget` logs
    // it and the result is set with a null target, which readers must allow for.
    setResult(PvPresult{.isWin = f[0] == "1",
                        .target = getTarget(f[1]),
                        .trade = toUint(toNumber(f[3])),
                        .raid = toUint(toNumber(f[2])),
                        .party = toUint(toNumber(f[4])),
                        .helpers = toUint(toNumber(f[5])),
                        .neighbors = toUint(toNumber(f[6])),
                        .buildingsMe = f[7],
                        .buildingsThem = f[8],
                        .reward = f[9]});
}

} // namespace mirel::game
