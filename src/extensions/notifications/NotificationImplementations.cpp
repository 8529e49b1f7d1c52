/*
 * Carries out local notifications and push for iOS, Android and the desktop. iOS uses native calls
 * and a push subscriber, Android uses native calls answered by status events, and the desktop uses
 * Clock timers and a dummy token. On the two mobile platforms a new device token goes first to the
 * processor in the stored options, through registerToken, and then to the game as a TOKEN event.
 * For that reason subscribe stores the options before it starts the native side. Most methods use
 * the injected context and log directly, so an implementation has to be injected before it is
 * called.
 */
#include "extensions/notifications/NotificationImplementations.h"

#include "extensions/central/CentralHub.h"
#include "extensions/central/log/FormattedLogger.h"
#include "extensions/notifications/UrbanAirshipTokenProcessor.h"
#include "platform/DebugTrace.h"
#include "platform/native/NotificationsHalf.h"

#include <fmt/format.h>

namespace mirel::extensions::notifications {

using central::Class;
using central::ClassDescription;
using central::injectedField;
using central::MemberDescription;
using platform::nativeValue;

namespace {

// The placeholder takes the error text, which iOS delivers in the status event's code and Android
// in its level.
constexpr const char* DECLINED = "Unable to subscribe to notifications. The user probably declined or has remote "
                                 "notifications disabled in the global settings. Error: %s";

// The interface declares no describeClass of its own, so its description is kept here for the
// three implementations to name as their base.
constexpr ClassDescription IMPLEMENTATION_BASE{
    .type = {"com.norvane.extensions.notifications", "NotificationsImplementation"}};

// The order counts, because callers take a prefix of the array: the desktop the first two entries,
// context and log, and the mobile classes all three. A change to the array must be matched by the
// counts in the describeClass methods.
const MemberDescription* implementationMembers() {
    static constexpr MemberDescription MEMBERS[] = {
        injectedField<NotificationsBase, INativeExtensionContext, &NotificationsBase::context>("context"),
        injectedField<NotificationsBase, central::FormattedLogger, &NotificationsBase::log>("log"),
        injectedField<NotificationsBase, central::CentralHub, &NotificationsBase::hub>("hub"),
    };
    return MEMBERS;
}

} // namespace

// Works on whatever options the last subscribe or adoptOptions left. Without options or without a
// processor the token is only logged, in shortened form, and dropped.
void NotificationsBase::registerToken(const std::string& token, bool unregister) {
    auto* processor = options ? options->tokenProcessor.get() : nullptr;
    if (!processor) {
        log->warn(logSource,
                  "No tokenProcessor specified on RemoteNotificationOptions. Nothing will be done with this new "
                  "device token: '%s'",
                  maskedSecret(token));
        return;
    }
    // The processor was made outside the hub, so it gets its hub and logger here. This has to
    // precede the calls below, since the processor passes the hub on to its loader when it starts
    // a request.
    if (hub)
        hub->injectInto(*processor);
    // An Urban Airship processor handles one request at a time and throws on a second, so new
    // tokens go through registerWhenIdle, which can hold one back. Other processors know only the
    // interface's registerToken.
    auto* pushService = dynamic_cast<UrbanAirshipTokenProcessor*>(processor);
    if (unregister)
        processor->unregisterToken(token);
    else if (pushService)
        pushService->registerWhenIdle(token);
    else
        processor->registerToken(token);
}

// Asking for a listener first spares the copy of the payload when nobody would receive it. A
// missing context is treated like a missing listener.
void NotificationsBase::passOn(RemoteNotificationEvent& event) {
    if (!context || !context->hasEventListener(event.type()))
        return;
    RemoteNotificationEvent copy(event.type(), event.data, event.tokenId);
    context->dispatchEvent(copy);
}

// iOS.

IOSNotifications::IOSNotifications() {
    logSource = "IOSNotifications";
}

IOSNotifications::~IOSNotifications() = default;

Class IOSNotifications::describeClass() {
    static const std::span<const MemberDescription> MEMBERS(implementationMembers(), 3);
    static const Class BASES[] = {&IMPLEMENTATION_BASE};
    static const ClassDescription DESCRIPTION{.type = {"com.norvane.extensions.notifications", "IOSNotifications"},
                                              .bases = BASES,
                                              .instanceMembers = MEMBERS,
                                              .make = &central::makeInstance<IOSNotifications>};
    return &DESCRIPTION;
}

// The native call takes no title, ticker or game id. The first two are dropped, and gameID is only
// handed back to the caller.
std::string IOSNotifications::scheduleLocalNotification(std::int32_t dueSeconds, const std::string& body,
                                                        const std::string& soundName, std::int32_t badge,
                                                        const std::string&, const std::string&, const std::string& gameID) {
    context->call("scheduleLocalNotification", {Value(dueSeconds), Value(body), Value(soundName), Value(badge)});
    return gameID;
}

// The game id is ignored: the native call cancels without any selection.
void IOSNotifications::cancelAllLocalNotifications(const std::string&) {
    context->call("cancelAllLocalNotifications");
}

void IOSNotifications::setApplicationIconBadgeNumber(std::int32_t value) {
    context->call("setApplicationIconBadgeNumber", {Value(value)});
}

// Creates the subscriber on first use and attaches the listeners at that moment, so they are in
// place before the first subscribe and are not added twice by later calls. After unsubscribe has
// dropped the subscriber, the next call builds a new one.
platform::native::PushSubscriber& IOSNotifications::subscriber() {
    if (!notifier) {
        notifier = create<platform::native::PushSubscriber>();
        notifier->addEventListener(platform::native::PushSubscriber::TOKEN, this, &IOSNotifications::onToken);
        notifier->addEventListener(platform::native::PushSubscriber::NOTIFICATION, this, &IOSNotifications::onNotification);
        notifier->addEventListener(platform::StatusEvent::STATUS, this, &IOSNotifications::onStatus);
    }
    return *notifier;
}

void IOSNotifications::subscribe(std::shared_ptr<RemoteNotificationOptions> subscription) {
    // Stored before the native subscription starts, because onToken finds the processor through
    // these options.
    options = std::move(subscription);
    subscriber().subscribe(options->subscribeOptions);
}

void IOSNotifications::unsubscribe() {
    // Going through subscriber() guarantees that notifier is set for the next two lines, even when
    // this instance never subscribed. The listeners are removed before the release so that a
    // subscriber still held elsewhere no longer calls back. _token is left alone, so token() keeps
    // answering the last one.
    subscriber().unsubscribe();
    notifier->removeEventListeners(this);
    notifier.reset();
    options.reset();
}

void IOSNotifications::onToken(DataEvent& event) {
    // Set before the report is built, which carries _token; later notifications carry it too.
    _token = event.data.toText();
    registerToken(*_token);
    RemoteNotificationEvent report(RemoteNotificationEvent::TOKEN, Value(), _token);
    passOn(report);
}

void IOSNotifications::onNotification(DataEvent& event) {
    log->info(logSource, "Received remote notification.");
    // The token is empty here if a notification arrives before any token did.
    RemoteNotificationEvent report(RemoteNotificationEvent::NOTIFICATION, event.data, _token);
    passOn(report);
}

// A refused subscription shows up as a status of level "error". It is logged, and the game gets no
// event for it.
void IOSNotifications::onStatus(platform::StatusEvent& event) {
    if (event.level == "error")
        log->info(logSource, DECLINED, event.code);
    else
        log->verbose(logSource, "Received status event with level: %s. Code: %s", event.level, event.code);
}

// Android.

AndroidNotifications::AndroidNotifications() {
    logSource = "AndroidNotifications";
}

Class AndroidNotifications::describeClass() {
    // The shared array is constant and cannot grow, so its three entries are copied and listen is
    // added to the copy. As a post-inject method, listen runs once context is set; the constructor
    // would be too early to attach to it.
    static const std::vector<MemberDescription> MEMBERS = [] {
        std::vector<MemberDescription> members(implementationMembers(), implementationMembers() + 3);
        members.push_back(central::postInjectMethod<AndroidNotifications, &AndroidNotifications::listen>("listen"));
        return members;
    }();
    static const Class BASES[] = {&IMPLEMENTATION_BASE};
    static const ClassDescription DESCRIPTION{.type = {"com.norvane.extensions.notifications", "AndroidNotifications"},
                                              .bases = BASES,
                                              .instanceMembers = MEMBERS,
                                              .make = &central::makeInstance<AndroidNotifications>};
    return &DESCRIPTION;
}

void AndroidNotifications::listen() {
    context->addEventListener(platform::StatusEvent::STATUS, this, &AndroidNotifications::onStatus);
}

std::string AndroidNotifications::scheduleLocalNotification(std::int32_t dueSeconds, const std::string& body,
                                                            const std::string& soundName, std::int32_t badge,
                                                            const std::string& titleText, const std::string& tickerText,
                                                            const std::string& gameID) {
    // Unlike the other two implementations, this returns the native side's answer as text, not the
    // gameID passed in.
    return context
        ->call("scheduleLocalNotification", {Value(dueSeconds), Value(body), Value(soundName), Value(badge),
                                             Value(titleText), Value(tickerText), Value(gameID)})
        .toText();
}

void AndroidNotifications::cancelAllLocalNotifications(const std::string& gameID) {
    context->call("cancelAllLocalNotifications", {Value(gameID)});
}

// registerPush only starts the registration. Its outcome reaches onStatus as TOKEN_SUCCESS or
// TOKEN_FAIL, and by then the options must be in place.
void AndroidNotifications::subscribe(std::shared_ptr<RemoteNotificationOptions> subscription) {
    platform::debugTrace("Subscribe called.");
    options = std::move(subscription);
    context->call("registerPush", {Value(options->gcmID)});
}

// The options are kept, unlike on iOS, because the UNREGISTERED status that follows needs their
// processor to tell the push service.
void AndroidNotifications::unsubscribe() {
    context->call("unregisterPush");
}

// The code selects the case and the level carries its content: a token, an error text or the
// notification's parameters as JSON. Codes that match none of the four are traced and otherwise
// ignored.
void AndroidNotifications::onStatus(platform::StatusEvent& event) {
    platform::debugTrace("Received Status Update");
    platform::debugTrace(event.code);
    if (event.code == TOKEN_SUCCESS) {
        _token = event.level;
        registerToken(event.level);
        RemoteNotificationEvent report(RemoteNotificationEvent::TOKEN, Value(), _token);
        context->dispatchEvent(report);
    } else if (event.code == TOKEN_FAIL) {
        log->info(logSource, DECLINED, event.level);
    } else if (event.code == COMING_FROM_NOTIFICATION) {
        // Parameters that cannot be parsed do not suppress the event; the game still learns of the
        // notification, with a null payload.
        auto parameters = parseJson(event.level);
        if (!parameters)
            log->verbose(logSource, "Cannot parse the params string: \"%s\". Notification Data will be null.", event.level);
        RemoteNotificationEvent report(RemoteNotificationEvent::NOTIFICATION, parameters ? *parameters : Value(), _token);
        context->dispatchEvent(report);
    } else if (event.code == UNREGISTERED) {
        _token = event.level;
        // The flag makes the processor unregister the token. No event is raised to the game in
        // this case.
        registerToken(event.level, true);
    }
    platform::debugTrace("End of status update handler");
}

// The desktop.

DefaultNotifications::DefaultNotifications() {
    logSource = "DefaultNotifications";
}

// The pending timers' callbacks capture this, so they must not outlive the object.
DefaultNotifications::~DefaultNotifications() {
    for (const Clock::Id id : _timeouts)
        Clock::cancel(id);
}

Class DefaultNotifications::describeClass() {
    // Two entries leave out the hub, which stays null on the desktop. Only registerToken uses it,
    // and this class does not call that.
    static const std::span<const MemberDescription> MEMBERS(implementationMembers(), 2);
    static const Class BASES[] = {&IMPLEMENTATION_BASE};
    static const ClassDescription DESCRIPTION{.type = {"com.norvane.extensions.notifications", "DefaultNotifications"},
                                              .bases = BASES,
                                              .instanceMembers = MEMBERS,
                                              .make = &central::makeInstance<DefaultNotifications>};
    return &DESCRIPTION;
}

// Imitates delivery with a timer that raises a NOTIFICATION event whose data is the details text.
// The delay is widened to 64 bits before it becomes milliseconds: 3,000,000 seconds make
// 3,000,000,000, which is beyond a 32-bit integer.
std::string DefaultNotifications::scheduleLocalNotification(std::int32_t dueSeconds, const std::string& body,
                                                            const std::string& soundName, std::int32_t badge,
                                                            const std::string& titleText, const std::string& tickerText,
                                                            const std::string& gameID) {
    const std::string details =
        fmt::format("dueSeconds: {}. body: {}. soundName: {}. badge number: {}. titleText: {}. tickerText: {}. gameID: {}",
                    dueSeconds, body, soundName, badge, titleText, tickerText, gameID);
    log->info(logSource, "scheduling notification." + details);
    // The callback needs its own timer id, which exists only once schedule has returned. Both
    // sides share this cell, so the value assigned afterwards is visible when the timer fires.
    const auto id = std::make_shared<Clock::Id>(0);
    *id = Clock::schedule({this, [this, details, id] {
                               log->info(logSource, "notification arrived." + details);
                               RemoteNotificationEvent report(RemoteNotificationEvent::NOTIFICATION, details, std::nullopt);
                               context->dispatchEvent(report);
                               // Forgets the spent timer, so that the list holds only those still
                               // pending.
                               std::erase(_timeouts, *id);
                           }},
                          Millis(std::int64_t(dueSeconds) * 1000));
    _timeouts.push_back(*id);
    return gameID;
}

void DefaultNotifications::cancelAllLocalNotifications(const std::string& gameID) {
    log->info(logSource, "cancelAllLocalNotifications(%s)", gameID);
    // gameID is only logged, so all pending timers are cancelled whatever its value. The exchange
    // empties the list in the same step.
    for (const Clock::Id id : std::exchange(_timeouts, {}))
        Clock::cancel(id);
}

void DefaultNotifications::setApplicationIconBadgeNumber(std::int32_t value) {
    log->info(logSource, "setApplicationIconBadgeNumber: %s", value);
}

void DefaultNotifications::subscribe(std::shared_ptr<RemoteNotificationOptions> subscription) {
    // The flag has to be set before token() is called for the report, which would otherwise carry
    // no token.
    subscribed = true;
    options = std::move(subscription);
    log->info(logSource, "subscribe(%s)", options->toString());
    RemoteNotificationEvent report(RemoteNotificationEvent::TOKEN, Value(), token());
    context->dispatchEvent(report);
}

void DefaultNotifications::unsubscribe() {
    // Cleared first for the same reason as in subscribe: token() then answers nothing, and the
    // game sees the end of the subscription as a TOKEN event without a token.
    subscribed = false;
    log->info(logSource, "unsubscribe");
    RemoteNotificationEvent report(RemoteNotificationEvent::TOKEN, Value(), token());
    context->dispatchEvent(report);
}

// Derived from the flag alone; the base's _token is not used on the desktop.
std::optional<std::string> DefaultNotifications::token() const {
    log->info(logSource, "get_token");
    return subscribed ? std::optional<std::string>(DUMMY_TOKEN) : std::nullopt;
}

} // namespace mirel::extensions::notifications
