/*
 * Static entry points through which game code reports payments, purchases, errors, popups and
 * other player actions, so a caller needs no object and the class holds no state of its own.
 * Trailing parameters have defaults in many of them, and a call names only as much as it knows.
 * The two forms of `trackGameAction` are told apart by their third argument, the player or a
 * `Value` of stats.
 */
#pragma once

#include "base/Value.h"

namespace mirel::model {
class IStoreScalars;
}

namespace mirel::services {

enum class PopupStepEnum { POPUP_STEP_SHOW, POPUP_STEP_CONTINUE, POPUP_STEP_CANCEL };

/// Reports what the player does to `BITrack`. Empty texts drop out of an event.
class InGameBITracking {
public:
    static constexpr const char* IN_APP_PURCHASE = "in_app_purchase";
    static constexpr const char* IN_APP_PURCHASE_RECEIVED = "in_app_purchase_received";
    static constexpr const char* REAL_MONEY = "real_currency";
    static constexpr const char* SECONDARY_USER_ID = "secondary_user_id";
    static constexpr const char* SECONDARY_NETWORK = "secondary_network";
    // The lowest 32-bit integer, -2147483648, marks a balance that was not given. Zero could not
    // serve, since a player who has spent everything has a balance of 0.
    static constexpr std::int32_t NO_BALANCE = std::numeric_limits<std::int32_t>::min();

    // Defaults fill from the right, so a call that gives a balance must give the five arguments
    // before it as well. A level left out is passed as 1, whatever level the player has.
    static void trackPayment(const std::string& type = "payment", const std::string& subtype = {},
                             const std::string& currency = {}, std::int32_t amount = 0,
                             std::int32_t level = 1, std::int32_t newBalance = NO_BALANCE);
    /// Reports the negated amount.
    static void trackPurchase(const std::string& type = "purchase", const std::string& subtype = {},
                              const std::string& currency = {}, std::int32_t amount = 0,
                              std::int32_t level = 1, std::int32_t newBalance = NO_BALANCE);

    static void trackNetwork(const std::string& network, const std::string& networkID);
    static void trackError(const std::string& reason, const std::string& context,
                           const std::string& message = {});

    /// Reports the player's experience and level with the action.
    static void trackGameAction(const std::string& context, const std::string& action,
                                const model::IStoreScalars& player, const std::string& itemName = {},
                                bool engaged = false);
    /// Reports every member of `allStats` instead.
    static void trackGameAction(const std::string& context, const std::string& action, const Value& allStats,
                                const std::string& itemName = {}, bool engaged = false);

    static void trackPageview(const std::string& context, bool engaged = false);
    static void trackPopup(PopupStepEnum step, const std::string& trackingCode, bool engaged = false);
    // The amount is a double, unlike the 32-bit integers of payments and purchases, so a change of
    // 0.5 is passed unrounded.
    static void trackStatChange(const std::string& statName, double amount, const std::string& context = {},
                                const std::string& action = {}, bool engaged = false);
    static void trackUserInfo(const Value& playerName, const Value& userIdDomain, const Value& level,
                              const Value& softCurrency, const Value& hardCurrency,
                              const Value& expansionConsumable, const Value& exp);
    static void logGeo(const std::string& locale);
};

} // namespace mirel::services
