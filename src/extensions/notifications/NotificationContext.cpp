/*
 * Routes local notification and push calls to the implementation for the running platform, and
 * offers an Urban Airship form of subscribing on top of the general one. The context keeps no
 * notification state here: each operation looks the implementation up through platform() and
 * forwards its arguments. The Urban Airship methods pack their arguments into a
 * RemoteNotificationOptions with a token processor. The implementation holds on to those options,
 * since a device token arrives after the call that asked for it.
 */
#include "extensions/notifications/NotificationContext.h"

#include "extensions/central/log/FormattedLogger.h"
#include "extensions/notifications/NotificationImplementations.h"
#include "extensions/notifications/UrbanAirshipTokenProcessor.h"

#include <stdexcept>

namespace mirel::extensions::notifications {

RemoteNotificationOptions::RemoteNotificationOptions() : tokenProcessor(std::make_shared<UrbanAirshipTokenProcessor>()) {}

std::string RemoteNotificationOptions::toString() const {
    // tokenProcessor is a public pointer that a caller may clear, hence the null test.
    return central::sprintf("RemoteNotificationOptions. gcmID:%s, subscribeOptions:%s, tokenProcessor:%s", gcmID,
                            join(subscribeOptions, ","), tokenProcessor ? tokenProcessor->toString() : "");
}

NotificationContext::NotificationContext()
    : NorvaneExtensionContext(EXTENSION_ID, DefaultNotifications::describeClass(), IOSNotifications::describeClass(),
                              AndroidNotifications::describeClass(), std::nullopt, "NotificationContext") {}

// The returned Class points at DESCRIPTION, which in turn refers to BASES, so both have to be
// static.
central::Class NotificationContext::describeClass() {
    static const central::Class BASES[] = {NorvaneExtensionContext::describeClass()};
    static const central::ClassDescription DESCRIPTION{.type = {"com.norvane.extensions.notifications", "NotificationContext"},
                                                       .bases = BASES};
    return &DESCRIPTION;
}

// Throws instead of answering null, so the forwarding methods can call through the result without
// a test of their own. The const_cast lets the const token() share this lookup.
NotificationsImplementation& NotificationContext::platform() const {
    const auto made = const_cast<NotificationContext*>(this)->implementationAs<NotificationsImplementation>();
    if (!made)
        throw std::logic_error("The notifications extension has no implementation for this platform");
    return *made;
}

std::string NotificationContext::scheduleLocalNotification(std::int32_t dueSeconds, const std::string& body,
                                                           const std::string& soundName, std::int32_t badge,
                                                           const std::string& titleText, const std::string& tickerText,
                                                           const std::string& gameID) {
    // The answer is the implementation's: Android returns what its native call gives, iOS and the
    // desktop return gameID unchanged.
    return platform().scheduleLocalNotification(dueSeconds, body, soundName, badge, titleText, tickerText, gameID);
}

void NotificationContext::cancelAllLocalNotifications(const std::string& gameID) {
    platform().cancelAllLocalNotifications(gameID);
}

void NotificationContext::setApplicationIconBadgeNumber(std::int32_t value) {
    platform().setApplicationIconBadgeNumber(value);
}

// options must not be null, because all three implementations read from it as soon as they have
// stored it.
void NotificationContext::subscribe(std::shared_ptr<RemoteNotificationOptions> options) {
    platform().subscribe(std::move(options));
}

void NotificationContext::unsubscribe() {
    platform().unsubscribe();
}

std::optional<std::string> NotificationContext::token() const {
    return platform().token();
}

namespace {

std::shared_ptr<UrbanAirshipTokenProcessor> urbanAirshipProcessor(const std::string& appKey, const std::string& appSecret,
                                                                 const std::optional<std::string>& apiHost) {
    auto processor = std::make_shared<UrbanAirshipTokenProcessor>();
    processor->options.appKey = appKey;
    processor->options.appSecret = appSecret;
    // An absent or empty host leaves the processor's default in place.
    if (apiHost && !apiHost->empty())
        processor->options.apiHost = *apiHost;
    return processor;
}

} // namespace

void NotificationContext::subscribeUrbanAirship(const std::string& appKey, const std::string& appSecret,
                                                std::optional<Strings> subscribeOptions, std::optional<std::string> gcmID,
                                                std::optional<std::string> alias, std::int32_t badgeNumber,
                                                std::optional<Strings> tags, std::optional<std::string> quietTimeStart,
                                                std::optional<std::string> quietTimeEnd,
                                                std::optional<std::string> timezone,
                                                std::optional<std::string> apiHost) {
    // Checked up front because the processor's startRequest returns silently on an empty key or
    // secret, which would leave the device unregistered with no error.
    if (appKey.empty())
        throw std::invalid_argument("An Urban Airship appKey must be specified");
    if (appSecret.empty())
        throw std::invalid_argument("An Urban Airship appSecret must be specified");

    auto options = std::make_shared<RemoteNotificationOptions>();
    if (gcmID && !gcmID->empty())
        options->gcmID = gcmID;
    // No list keeps the default styles alert, badge and sound; a list that is present but empty
    // replaces them with none.
    if (subscribeOptions)
        options->subscribeOptions = *subscribeOptions;

    auto processor = urbanAirshipProcessor(appKey, appSecret, apiHost);
    // The settings must be complete before subscribe, as the processor reads them when a token
    // comes in. A badgeNumber of -1 keeps the badge out of the payload.
    auto& settings = processor->options;
    settings.alias = std::move(alias);
    settings.badgeNumber = badgeNumber;
    settings.quietTimeEnd = std::move(quietTimeEnd);
    settings.quietTimeStart = std::move(quietTimeStart);
    settings.tags = std::move(tags);
    settings.timezone = std::move(timezone);
    options->tokenProcessor = std::move(processor);
    subscribe(std::move(options));
}

void NotificationContext::unsubscribeUrbanAirship(const std::string& appKey, const std::string& appSecret,
                                                  std::optional<std::string> apiHost) {
    // Adoption has to come before unsubscribe: Android reports the end of the registration later,
    // by a status event whose handler looks for the processor in the stored options. Options from
    // an earlier subscribe win over these. With an empty key or secret only the plain unsubscribe
    // runs.
    if (!appKey.empty() && !appSecret.empty()) {
        auto options = std::make_shared<RemoteNotificationOptions>();
        options->tokenProcessor = urbanAirshipProcessor(appKey, appSecret, apiHost);
        platform().adoptOptions(std::move(options));
    }
    unsubscribe();
}

} // namespace mirel::extensions::notifications
