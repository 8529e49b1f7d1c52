/*
 * Sends the player's actions, currency changes and errors to the mobile analytics extension, or to
 * the log when the real tracker cannot be made. The first `getTracker` call builds one of the two
 * implementations and later calls return the same one, so callers work through the interface
 * without knowing which they have. The real tracker reads its key and secret while it is
 * constructed, but takes the player's id and level from the login and the model each time it logs
 * an event.
 */
#include "services/QVETrackingFactory.h"

#include "core/vexlin/VexlinContext.h"
#include "extensions/QVEAnalytics.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "model/Model.h"
#include "platform/Device.h"

#include <fmt/format.h>

namespace mirel::services {

namespace {

/// The platform's own value of a setting; empty on the desktop.
std::string platformSetting(const std::string& name) {
    const auto& properties = shell::Properties::instance();
    if (properties.onDesktop())
        return {};
    // The prefix goes straight before the name: "QveAnalyticsApiKey" is looked up as
    // "iosQveAnalyticsApiKey" on iOS and as "androidQveAnalyticsApiKey" otherwise.
    return properties.setting((properties.oniOS() ? "ios" : "android") + name);
}

class QVETracking : public IQVETracking {
public:
    void logGameAction(const std::string& context, const std::string& action,
                       const std::string& message) override {
        logAction("game_action", context, action, message);
    }

    void logInAppCurrencyAction(const std::string& context, const std::string& type,
                                const std::string& subType, const Strings& price, bool subtract) override {
        // "10*GOLD" splits into the amount 10 and the currency GOLD, and is sent as -10 when
        // `subtract` is set. An entry that does not split into exactly two parts is skipped
        // without a word, and the others are still sent.
        for (const std::string& entry : price) {
            const Strings parts = split(entry, "*");
            if (parts.size() != 2)
                continue;
            // The balance is what the model holds at this moment, so it includes the change only
            // if the caller has already applied it.
            _analytics.logAnalyticsEventWithContext(
                "in_app_currency_action", Value::map({{"user_id", playerId()},
                                                      {"context", context},
                                                      {"type", type},
                                                      {"subtype", subType},
                                                      {"currency", parts[1]},
                                                      {"amount", toNumber(parts[0]) * (subtract ? -1 : 1)},
                                                      {"level", player().level()},
                                                      {"balance", player().getScalar(parts[1])}}));
        }
    }

    void logError(const std::string& context, const std::string& action,
                  const std::string& message) override {
        logAction("error", context, action, message);
    }

    void logPlayerInfo() override {
        // The same id goes out as both `player_id` and `user_id`, the domain is the device's
        // manufacturer, and the score is the player's experience.
        _analytics.logAnalyticsEventWithContext(
            "player_info", Value::map({{"player_id", playerId()},
                                       {"player_name", player().getName()},
                                       {"user_id", playerId()},
                                       {"user_id_domain", platform::Device::instance().manufacturer},
                                       {"level", player().level()},
                                       {"soft_currency", player().getScalar("GOLD")},
                                       {"hard_currency", player().getScalar("GEMSTONE")},
                                       {"expansionConsumable", player().getScalar("LANTERN_OIL")},
                                       {"score", player().exp()}}));
    }

    void showReferralStore() override { _analytics.showReferralStore(_apiKey, playerId()); }

private:
    // Read anew for each event, so an id set by a later login is used without making another
    // tracker.
    static std::string playerId() { return vexlin::VexlinContext::AUTHID().stringValue(); }
    static model::PlayerData& player() { return model::Model::instance().playerData(); }

    // Gives game actions and errors the same fields, so that only the scope tells them apart.
    void logAction(const std::string& scope, const std::string& context, const std::string& action,
                   const std::string& message) {
        _analytics.logAnalyticsEventWithContext(scope, Value::map({{"user_id", playerId()},
                                                                   {"context", context},
                                                                   {"action", action},
                                                                   {"message", message},
                                                                   {"level", player().level()}}));
    }

    // Must stay declared before `_analytics`: members are initialised in order of declaration, and
    // the extension is constructed with this key.
    std::string _apiKey = platformSetting("QveAnalyticsApiKey");
    extensions::QVEAnalytics _analytics{_apiKey, platformSetting("QveAnalyticsSecret")};
};

// Touches neither the model nor the login, so it can log before there is a player.
class MockQVETracking : public IQVETracking {
public:
    void logGameAction(const std::string& context, const std::string& action,
                       const std::string& message) override {
        Log::info("=== logGameAction ===");
        logDetails(context, action, message);
    }

    // The price is logged as it was given, without a sign, because the last parameter is ignored.
    void logInAppCurrencyAction(const std::string& context, const std::string& type,
                                const std::string& subType, const Strings& price, bool) override {
        Log::info("=== logInAppCurrencyAction ===");
        Log::info(fmt::format("context: {}, type: {}, subType: {}, price: {}", context, type, subType,
                              join(price, ",")));
    }

    void logError(const std::string& context, const std::string& action,
                  const std::string& message) override {
        Log::info("=== logError ===");
        logDetails(context, action, message);
    }

    void logPlayerInfo() override { Log::info("== MockQVETracking.logPlayerInfo =="); }
    void showReferralStore() override { Log::info("== MockQVETracking.showReferralStore =="); }

private:
    static void logDetails(const std::string& context, const std::string& action,
                           const std::string& message) {
        Log::info(fmt::format("context: {}, action: {}, message: {}", context, action, message));
    }
};

std::unique_ptr<IQVETracking> makeTracker() {
    // Only `std::runtime_error` and what derives from it leads to the logging tracker. Any other
    // exception passes through `getTracker` to its caller and leaves `_tracker` empty, so the next
    // call tries again.
    try {
        return std::make_unique<QVETracking>();
    } catch (const std::runtime_error& failure) {
        Log::warn(std::string("The analytics tracker could not be made, so its events only go to the log: ") +
                  failure.what());
        return std::make_unique<MockQVETracking>();
    }
}

} // namespace

IQVETracking& QVETrackingFactory::getTracker() {
    auto& tracker = instance()._tracker;
    // Whichever tracker was made is kept, so after a fallback the real one is not tried again.
    if (!tracker)
        tracker = makeTracker();
    return *tracker;
}

} // namespace mirel::services
