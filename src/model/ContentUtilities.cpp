/*
 * Writes durations and item lists as text for the player, and works out sale stock and shiny
 * rewards. Labels come from the string list and items from the scalar codec of
 * `Model::instance()`, looked up by uid; `Entry` first splits off an amount. Nothing is kept
 * between calls, so answers follow the content loaded at the time.
 */
#include "foundation/Utilities.h"
#include "model/Model.h"
#include "model/content/QuestType.h"

/// The shared functions of foundation/Utilities.h that read the game's content, which lives above foundation.
namespace mirel {
namespace {

std::string stringOf(std::string_view uid) {
    return model::Model::instance().stringList().getString(uid).toString();
}

std::string timePart(std::int64_t count, bool padded, std::string_view abbreviation) {
    return (padded && count < 10 ? "0" : "") + std::to_string(count) + stringOf(abbreviation);
}

/// "3*WOOD", or a bare uid, which has no amount.
struct Entry {
    explicit Entry(std::string_view text)
        : uid(contains(text, "*") ? after(text, "*") : text), amount(uid == text ? "" : before(text, "*")) {}

    // Must stay declared before `amount`, whose initialiser compares against it. "3*WOOD" gives
    // WOOD and "3"; "WOOD" gives WOOD and an empty amount.
    std::string uid;
    std::string amount;
};

} // namespace

std::string Utilities::convertTimeSec(double seconds, bool hideSeconds) {
    constexpr std::string_view SECONDS = "timeAbbrev_seconds_plural";
    if (seconds < 0)
        return "0 " + stringOf(SECONDS);

    const std::int64_t total = toInt64(seconds);
    // 3725 s is 1 hour, 2 minutes and 5 seconds, with the later parts padded to "02" and "05".
    // With `hideSeconds` the "05" is left out.
    const std::int64_t hours = total / 3600;
    const std::int64_t minutes = total / 60 % 60;
    const bool secondsMatter = hours == 0 && total % 60 > 0;

    Strings parts;
    if (hours > 0)
        parts.push_back(
            timePart(hours, false, hours == 1 ? "timeAbbrev_hour_single" : "timeAbbrev_hour_plural"));
    if (minutes > 0)
        parts.push_back(timePart(minutes, hours > 0,
                                 minutes == 1 ? "timeAbbrev_minute_single" : "timeAbbrev_minute_plural"));
    // Below an hour, seconds that are not zero show even with `hideSeconds`: 65 s keeps its "05".
    if (secondsMatter || (minutes > 0 && !hideSeconds))
        parts.push_back(timePart(total % 60, minutes > 0, SECONDS));
    return join(parts, ", ");
}

std::uint32_t Utilities::saleItemsRemaining(double itemNumber, const std::vector<double>& revealDate,
                                            const std::vector<double>& expirationDate) {
    const EpochMs expiration = convertTimeArrayToMs(expirationDate);
    const double left = expiration - model::Model::instance().time();
    // Stock falls evenly from reveal to expiry: of 100 items in a sale of 10 hours, 40 remain when
    // 4 hours are left. After expiry the negative value becomes 0.
    return toUint(std::max(0.0, itemNumber * left / (expiration - convertTimeArrayToMs(revealDate))));
}

std::vector<GenericItemVO> Utilities::getShinyRewards(const Strings& rewards) {
    std::vector<GenericItemVO> shiny;
    for (const std::string& reward : rewards) {
        // "MAX(3*GOLD)" is read as "3*GOLD".
        const Entry entry(reward.starts_with("MAX(") ? before(after(reward, "("), ")") : reward);
        const auto* scalar = model::Model::instance().playerScalarCodec().find(entry.uid);
        // Uids without a scalar are passed over. A bare uid counts as one item.
        if (scalar && scalar->hasTag("@SHINY"))
            shiny.push_back(
                {scalar, entry.uid, GenericItemVO::REWARD, entry.amount.empty() ? 1 : toUint(entry.amount)});
    }
    return shiny;
}

std::string ScalarUtilities::getListAsString(const Strings& entries) {
    auto& model = model::Model::instance();
    Strings labels;
    for (const std::string& text : entries) {
        const Entry entry(text);
        const auto* scalar = model.playerScalarCodec().find(entry.uid);
        // Quests are left out even when they have a scalar, as are unknown uids.
        if (!scalar || model.questCodec().contains(entry.uid))
            continue;
        // An entry with neither amount nor label text adds nothing, which avoids a gap between
        // commas.
        if (!entry.amount.empty())
            labels.push_back(entry.amount + " " + scalar->label->toString());
        else if (scalar->label->hasValue())
            labels.push_back(scalar->label->toString());
    }
    return join(labels, ", ");
}

} // namespace mirel
