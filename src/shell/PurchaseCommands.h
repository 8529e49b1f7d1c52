#pragma once

#include "base/Events.h"
#include "base/Instances.h"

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
    static bool execute(const std::string& uid, const Strings& cost);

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

private:
    std::string currencyOffer() const;

    std::string _uid;
};

} // namespace mirel::shell
