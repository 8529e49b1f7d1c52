#pragma once

#include "base/Events.h"
#include "base/Instances.h"

#include <string_view>

namespace mirel::game {
class MarketItemType;
}

namespace mirel::shell {

struct Reply;

/// Buys an item of the market with the player's currencies.
class GeneralPurchaseCommand : public EventDispatcher, public Singleton<GeneralPurchaseCommand> {
public:
    static constexpr const char* PURCHASE_SUCCESS = "purchaseSuccess";
    static constexpr const char* PURCHASE_FAIL = "purchaseFail";

    static EventDispatcher& eventDispatcher() { return instance(); }

    /// Answers false, and shows what is lacking, when the player cannot pay. The rules deduct the cost.
    /// `label` says what the purchase is for ("purchaseStaff STAFF_..."); it goes to the debug log only.
    static bool execute(const std::string& uid, const Strings& cost, std::string_view label = {});

    /// Reports a purchase to analytics.
    static void purchaseLog(const game::MarketItemType& item);

private:
    bool onFailed(const std::string& uid, const Reply& reply);
};

/// Leads the player to where more of a scalar can be had.
class BuyMoreCommand {
public:
    explicit BuyMoreCommand(std::string uid) : _uid(std::move(uid)) {}

    /// Acts only in the shallow monetization mode.
    void execute() const;
    /// Whether `execute` opens anything to buy from: a game without a market, such as the race game, has
    /// nowhere to send a player who wants more of a currency, nor a way to buy the offers of the not-enough
    /// window.
    bool leadsAnywhere() const;

private:
    std::string currencyOffer() const;

    std::string _uid;
};

} // namespace mirel::shell
