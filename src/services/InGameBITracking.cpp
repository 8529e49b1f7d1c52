#include "services/InGameBITracking.h"

#include "foundation/Log.h"
#include "model/player/IStoreScalars.h"
#include "platform/Device.h"
#include "services/BITrack.h"

#include <fmt/format.h>

namespace mirel::services {

using Tag = BITrack::Tag;

namespace {

/// In the order of `PopupStepEnum`.
constexpr const char* POPUP_STEP_TEXTS[] = {"show", "continue", "cancel"};

NameValuesContainer::Pair engagedPair(bool engaged) {
    return {"engaged", engaged ? "1" : "0"};
}

} // namespace

void InGameBITracking::trackPayment(const std::string& type, const std::string& subtype,
                                    const std::string& currency, std::int32_t amount, std::int32_t level,
                                    std::int32_t newBalance) {
    BITrack::instance().trackIt(Tag::MONEY,
                                {{"type", type},
                                 {"subtype", subtype},
                                 {"currency", currency},
                                 {"amount", toText(amount)},
                                 {"level", toText(level)},
                                 {"balance", toText(newBalance)}},
                                BITrack::Send::AT_ONCE);
}

void InGameBITracking::trackPurchase(const std::string& type, const std::string& subtype,
                                     const std::string& currency, std::int32_t amount, std::int32_t level,
                                     std::int32_t newBalance) {
    trackPayment(type, subtype, currency, toInt(-static_cast<double>(amount)), level, newBalance);
}

void InGameBITracking::trackNetwork(const std::string& network, const std::string& networkID) {
    BITrack::instance().trackIt(
        Tag::NETWORK_MAPPING_INFO,
        {{"network", network}, {SECONDARY_USER_ID, networkID}, {SECONDARY_NETWORK, network}},
        BITrack::Send::AT_ONCE);
}

void InGameBITracking::trackError(const std::string& reason, const std::string& context,
                                  const std::string& message) {
    BITrack::instance().trackIt(Tag::ERROR, {{"reason", reason}, {"context", context}, {"message", message}});
}

void InGameBITracking::trackGameAction(const std::string& context, const std::string& action,
                                       const model::IStoreScalars& player, const std::string& itemName,
                                       bool engaged) {
    Value stats = Value::map();
    for (const auto& [name, scalar] : {std::pair{"exp", "XP"}, {"level", "LEVEL"}}) {
        if (const std::uint32_t amount = toUint(player.getScalar(scalar)))
            stats.set(name, amount);
    }
    trackGameAction(context, action, stats, itemName, engaged);
}

void InGameBITracking::trackGameAction(const std::string& context, const std::string& action,
                                       const Value& allStats, const std::string& itemName, bool engaged) {
    NameValuesContainer payload{{"context", context}, {"action", action}};
    for (const auto& [name, value] : allStats.members())
        payload.addPair(name, value.toText());
    for (const char* expected : {"exp", "level"}) {
        if (!allStats.contains(expected))
            Log::warn(fmt::format("BI Expected that player objected has {} attribute", expected));
    }
    payload.addNVC({{"item_name", itemName}, engagedPair(engaged)});
    BITrack::instance().trackIt(Tag::GAME_ACTION, payload);
}

void InGameBITracking::trackPageview(const std::string& context, bool engaged) {
    BITrack::instance().trackIt(Tag::PAGEVIEW, {{"location", context}, engagedPair(engaged)});
}

void InGameBITracking::trackPopup(PopupStepEnum step, const std::string& trackingCode, bool engaged) {
    BITrack::instance().trackIt(Tag::POPUP, {{"tracking_code", trackingCode},
                                             {"step", POPUP_STEP_TEXTS[static_cast<int>(step)]},
                                             engagedPair(engaged)});
}

void InGameBITracking::trackStatChange(const std::string& statName, double amount, const std::string& context,
                                       const std::string& action, bool engaged) {
    BITrack::instance().trackIt(Tag::USER_STAT_CHANGE, {{"stat_name", statName},
                                                        {"amount", toText(amount)},
                                                        {"action", action},
                                                        {"context", context},
                                                        engagedPair(engaged)});
}

void InGameBITracking::trackUserInfo(const Value& playerName, const Value& userIdDomain, const Value& level,
                                     const Value& softCurrency, const Value& hardCurrency,
                                     const Value& expansionConsumable, const Value& exp) {
    BITrack::instance().trackIt(Tag::USER_INFO, {{"player_name", playerName.toText()},
                                                 {"user_id_domain", userIdDomain.toText()},
                                                 {"level", level.toText()},
                                                 {"soft_currency", softCurrency.toText()},
                                                 {"hard_currency", hardCurrency.toText()},
                                                 {"expansionConsumable", expansionConsumable.toText()},
                                                 {"exp", exp.toText()}});
}

void InGameBITracking::logGeo(const std::string& locale) {
    const auto& device = platform::Device::instance();
    const char* network = device.isAndroid() ? "a" : device.isIOS() ? "i" : "mock";
    BITrack::instance().trackIt(Tag::GEO, {{"app_locale", locale}, {"network", network}});
}

} // namespace mirel::services
