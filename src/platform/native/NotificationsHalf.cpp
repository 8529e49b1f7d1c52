/*
 * Plays the phone's notification service with a list of local notifications in memory, a push
 * token on disk and a banner on the game's own stage. Scheduling starts a timer whose tick shows
 * the earliest due notification while the application is inactive, and takes the banner away once
 * it is active. Opening a notification drops it from the list, activates the application and
 * reports its parameters, by extension status on Android and through the subscribers otherwise.
 * Subscribers share one list, which they join on creation and leave on destruction.
 */
#include "platform/native/NotificationsHalf.h"

#include "platform/Application.h"
#include "platform/Codecs.h"
#include "platform/DataFolder.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/FrameLoop.h"
#include "platform/Time.h"
#include "platform/display/Display.h"
#include "platform/native/DeviceLook.h"

#include <fmt/format.h>

namespace mirel::platform::native {

namespace {

constexpr const char* TOKEN_FILE = "device/push-token";

/// The subscribers that are open on this device.
struct Subscribers : Singleton<Subscribers> {
    // Weak, so that being listed here does not keep a subscriber alive; readers have to test an
    // entry before using it.
    std::vector<Weak<PushSubscriber>> open;
};

std::string installationToken() {
    const std::string path = DataFolder::instance().path(TOKEN_FILE);
    // A missing file, or one of another length, gives way to a new token: 32 random bytes make the
    // 64 hex digits tested for here.
    if (auto kept = readFile(path); kept && kept->size() == 64)
        return *kept;
    std::string token = toHex(secureRandomBytes(32));
    (void)writeFile(path, token);
    return token;
}

// Waits a frame, so that a listener added just after the call that caused the report still hears
// it.
void laterOn(EventDispatcher& target, std::function<void(EventDispatcher&)> report) {
    FrameLoop::instance().nextFrame({&target, [&target, report = std::move(report)] { report(target); }});
}

} // namespace

std::string NotificationsHalf::deviceToken() {
    return installationToken();
}

// Cuts both ids from the one token, so they stay the same as long as it does. The first 48 digits
// follow the prefix, and the first 32 are split 8-4-4-4-12 for "apmid". The offsets rely on the
// token's full length.
std::string NotificationsHalf::androidRegistration() {
    const std::string token = installationToken();
    return toJson(Value::map({{"registrationId", "APA91b" + token.substr(0, 48)},
                              {"apmid", fmt::format("{}-{}-{}-{}-{}", token.substr(0, 8), token.substr(8, 4),
                                                    token.substr(12, 4), token.substr(16, 4), token.substr(20, 12))}}));
}

NativeMethods NotificationsHalf::methods() {
    return {{"scheduleLocalNotification", bind(&NotificationsHalf::scheduleLocalNotification)},
            {"cancelAllLocalNotifications", bind(&NotificationsHalf::cancelAllLocalNotifications)},
            {"setApplicationIconBadgeNumber", bind(&NotificationsHalf::setApplicationIconBadgeNumber)},
            {"registerPush", bind(&NotificationsHalf::registerPush)},
            {"unregisterPush", bind(&NotificationsHalf::unregisterPush)}};
}

std::vector<ScheduledNotification> NotificationsHalf::scheduled() const {
    // Sorts a copy, leaving the list itself in the order of scheduling; the stable sort keeps that
    // order among equal due times.
    auto sorted = _scheduled;
    std::ranges::stable_sort(sorted, {}, &ScheduledNotification::due);
    return sorted;
}

Value NotificationsHalf::scheduleLocalNotification(ExtensionContext&, const NativeArguments& arguments) {
    // Argument 0 is a delay in seconds: 90 gives a due time 90000 ms from now. The game id comes
    // from index 6, not 5.
    _scheduled.push_back({Time::epochMs() + nativeValue(arguments, 0).toNumber() * 1000,
                          nativeValue(arguments, 1).toText(), nativeValue(arguments, 2).toText(),
                          nativeValue(arguments, 3).toInt(), nativeValue(arguments, 4).toText(),
                          nativeValue(arguments, 6).toText()});
    if (!_watch.running())
        _watch.start();
    return nativeValue(arguments, 6).toText();
}

Value NotificationsHalf::cancelAllLocalNotifications(ExtensionContext&, const NativeArguments& arguments) {
    const Value& gameID = nativeValue(arguments, 0);
    std::erase_if(_scheduled, [&](const ScheduledNotification& notification) {
        // A null or empty id clears the whole list. With ids "a", "b", "a", cancelling "a" leaves
        // "b".
        return gameID.isNull() || gameID.toText().empty() || notification.gameID == gameID.toText();
    });
    return {};
}

Value NotificationsHalf::setApplicationIconBadgeNumber(ExtensionContext&, const NativeArguments& arguments) {
    badgeNumber = nativeValue(arguments, 0).toInt();
    return {};
}

Value NotificationsHalf::registerPush(ExtensionContext& context, const NativeArguments& arguments) {
    // A refusal leaves `registered` as it was.
    if (nativeValue(arguments, 0).toText().empty()) {
        context.dispatchStatusEventAsync("TOKEN_FAIL", "No sender id to register with");
        return {};
    }
    registered = true;
    context.dispatchStatusEventAsync("TOKEN_SUCCESS", androidRegistration());
    return {};
}

Value NotificationsHalf::unregisterPush(ExtensionContext& context, const NativeArguments&) {
    registered = false;
    context.dispatchStatusEventAsync("UNREGISTERED", androidRegistration());
    return {};
}

void NotificationsHalf::watch() {
    if (Application::instance().active())
        return hideBanner();
    const auto sorted = scheduled();
    // One banner at a time. The front entry is the earliest, so if it is not due, none is.
    if (!_banner && !sorted.empty() && sorted.front().due <= Time::epochMs())
        showBanner(sorted.front());
}

void NotificationsHalf::showBanner(const ScheduledNotification& notification) {
    constexpr double WIDTH = 600;
    constexpr double HEIGHT = 104;
    _banner = look::shade(BANNER_NAME);
    auto& panel = look::panel(*_banner, WIDTH, HEIGHT, look::Place::HEAD);
    panel.setButtonMode(true);
    panel.addEventListener(display::MouseEvent::CLICK, this, [this] { openNotification(); });
    auto& title = look::text(panel, notification.title.empty() ? "Mirel" : notification.title, 18, look::INK, true);
    title.setName("title_txt");
    title.setPosition(24, 38);
    auto& body = look::text(panel, notification.body, 16, look::INK);
    body.setName("body_txt");
    // 600 - 48 = 552, which leaves the 24 of the left margin on the right as well.
    look::fitWidth(body, WIDTH - 48);
    body.setPosition(24, 66);
    display::Stage::instance().addChild(_banner);
}

void NotificationsHalf::hideBanner() {
    if (!_banner)
        return;
    _banner->removeFromParent();
    // A click on the banner's own panel can lead here, so the release waits for the frame's end
    // instead of destroying the sprite while it dispatches.
    releaseAtFrameEnd(std::move(_banner));
}

bool NotificationsHalf::openNotification() {
    hideBanner();
    // Cancelling does not take down a banner already shown, so a tap can find the list empty.
    if (_scheduled.empty())
        return false;
    const auto sorted = scheduled();
    const ScheduledNotification opened = sorted.front();
    // `sorted` is a copy, so the entry is found again by its values; entries alike in due time and
    // body go together.
    std::erase_if(_scheduled, [&](const ScheduledNotification& kept) {
        return kept.due == opened.due && kept.body == opened.body;
    });
    // The list is already updated here, so a handler that schedules or cancels during the report
    // works on what remains.
    Application::instance().setActive(true);
    const Value parameters = Value::map({{"body", opened.body}, {"gameID", opened.gameID}});
    if (Device::instance().isAndroid())
        reportToAll("COMING_FROM_NOTIFICATION", toJson(parameters));
    else
        PushSubscriber::deliver(parameters);
    return true;
}

void PushSubscriber::onCreated() {
    Subscribers::instance().open.emplace_back(this);
}

PushSubscriber::~PushSubscriber() {
    // An entry may already have expired by the time this runs, so empty ones are swept out along
    // with this one.
    if (auto* subscribers = Subscribers::existing())
        std::erase_if(subscribers->open, [this](const Weak<PushSubscriber>& open) { return !open || open.get() == this; });
}

void PushSubscriber::subscribe(const Strings&) {
    _subscribed = true;
    laterOn(*this, [](EventDispatcher& target) { target.dispatchEvent(DataEvent(TOKEN, installationToken())); });
}

void PushSubscriber::unsubscribe() {
    _subscribed = false;
}

bool PushSubscriber::deliver(const Value& payload) {
    bool delivered = false;
    for (const auto& open : Subscribers::instance().open) {
        if (!open || !open->_subscribed)
            continue;
        delivered = true;
        // The payload is captured by value, because the caller's own is gone by the time the frame
        // comes.
        laterOn(*open.get(), [payload](EventDispatcher& target) { target.dispatchEvent(DataEvent(NOTIFICATION, payload)); });
    }
    return delivered;
}

} // namespace mirel::platform::native
