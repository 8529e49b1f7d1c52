/*
 * Turns the player's stored choice into a push subscription and a queue of reminders into
 * scheduled local notifications. `restore` reads the choice, or asks for it, and `setEnabled` then
 * subscribes or unsubscribes. Both share one processing window across managers, and a request that
 * finds it open retries later and checks the choice again. A local pass runs in a fixed order:
 * cancel the old schedule, fill the queue, sort it by delay, then hand over at most 64 entries.
 */
#include "system/nativebridge/common/BaseNotificationManager.h"

#include "extensions/notifications/NotificationContext.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "iso/BuildableManager.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "platform/DebugTrace.h"
#include "shell/AuthenticationManager.h"
#include "shell/FrontController.h"
#include "system/nativebridge/NativeBridge.h"
#include "system/ui/ErrorPopup.h"
#include "system/ui/ModalWindowManager.h"

#include <cmath>

namespace mirel::nativebridge {

using extensions::notifications::NotificationContext;
using extensions::notifications::RemoteNotificationEvent;
using model::Model;

namespace {

// 24 × 60 × 60 × 1000 milliseconds.
constexpr double DAY_MS = 86'400'000;

/// The window in which one subscribe or unsubscribe of any manager is under way.
struct ProcessingWindow : Tracked, Singleton<ProcessingWindow> {
    // True from a successful `takeProcessingWindow` until the quiesce below fires.
    bool processing = false;
    /// Whether the last of them that went out took the device on. A manager is made anew at each return to
    /// the front, and the device stays on the service meanwhile.
    bool subscribed = false;
    Quiesce quiesce{this, [this] { processing = false; }, BaseNotificationManager::URBAN_AIRSHIP_PROCESS_DELAY};
};

// Reads a constant as a base 10 whole number. The fallback covers a missing row only, not a row
// whose text is no number.
int wholeConstant(std::string_view uid, int fallback) {
    auto& constants = Model::instance().constantCodec();
    const auto* row = constants.find(uid);
    return row ? toInt(parseInt(row->string, 10)) : fallback;
}

} // namespace

BaseNotificationManager::BaseNotificationManager() = default;
BaseNotificationManager::~BaseNotificationManager() = default;

// Without a configuration block `_init` is skipped and `_notifications` stays null, which the
// other methods test for before they use it.
void BaseNotificationManager::onCreated() {
    const auto& properties = shell::Properties::instance();
    appData = properties.appConfig()[properties.onAndroid() ? "urbanAirship-android" : "urbanAirship-ios"];
    if (!appData.isMap())
        return Log::error("BaseNotificationManager.init(): No/Missing UrbanAirship data for this platform!");
    _init();
}

std::string BaseNotificationManager::setting(std::string_view key) const {
    return appData[key].toText();
}

// Starts from a clean state: a new context, an empty queue, and no reminders left on the device
// from an earlier run, as far as the subclass's `clearLocalNotifications` cancels them. Remote
// events are listened to only if the configuration says "true"; the context itself exists either
// way.
void BaseNotificationManager::_init() {
    if (_notifications)
        Log::warn("Notification context already initialized.");
    _notifications = std::make_shared<NotificationContext>();
    _notificationsQueue.clear();
    _notifications->initialize({});
    clearLocalNotifications();
    if (setting("enabled") == "true") {
        _notifications->addEventListener(RemoteNotificationEvent::TOKEN, this, &BaseNotificationManager::onRemoteNotification);
        _notifications->addEventListener(RemoteNotificationEvent::NOTIFICATION, this,
                                         &BaseNotificationManager::onRemoteNotification);
    }
}

void BaseNotificationManager::onRemoteNotification(Event& event) {
    // The token itself stays out of the trace.
    if (const auto* report = dynamic_cast<RemoteNotificationEvent*>(&event))
        platform::debugTrace(std::string("Notification event: ") + report->type() + (report->tokenId ? " with a token" : ""));
}

// Only queues; nothing reaches the device before a scheduling pass. `canBeFreed` becomes
// `isWorker`, which lets the pass drop the entry if its delay is below the threshold.
void BaseNotificationManager::pushLocalNotification(double delayAmount, const std::string& bodyText,
                                                    const std::string& soundName, bool canBeFreed) {
    _notificationsQueue.push_back({delayAmount, bodyText, soundName.empty() ? DEFAULT_SOUND_NAME : soundName, canBeFreed});
}

// Cancels what the device has scheduled but leaves `_notificationsQueue` alone, so entries pushed
// before a pass survive the clearing at its start.
void BaseNotificationManager::clearLocalNotifications() {
    if (_notifications)
        _notifications->cancelAllLocalNotifications();
    _localNotificationsSent = false;
}

bool BaseNotificationManager::obtainingConsent() const {
    const auto* alerts = shell::FrontController::instance().alertWindowManager();
    return alerts && dynamic_cast<const ui::NotificationsConsentPopup*>(alerts->activeWindow());
}

// The new choice is stored before either request is made, because both check `_enabled` on entry
// and again on a delayed retry. The flag starts as false, so a first call with false sends
// nothing.
void BaseNotificationManager::setEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    if (enabled)
        subscribeUrbanAirship();
    else
        unsubscribeUrbanAirship();
}

// Taking the window and starting its countdown belong together: the quiesce is what clears
// `processing` again after 3 seconds.
bool BaseNotificationManager::takeProcessingWindow() {
    auto& window = ProcessingWindow::instance();
    if (window.processing)
        return false;
    window.processing = true;
    window.quiesce.reset();
    return true;
}

// Also the callback of `_subscribeQuiesce`, so every condition is tested again on a retry. If the
// player switches push on while the window is open and off before it closes, the retry finds
// `_enabled` false and sends nothing.
void BaseNotificationManager::subscribeUrbanAirship() {
    if (setting("enabled") != "true" || !_enabled)
        return;
    if (setting("urbanAirshipAppKey").empty() || setting("urbanAirshipAppSecret").empty())
        return Log::warn("NotificationManager:: urbanAirshipKey/Secret missing");
    if (!takeProcessingWindow())
        return _subscribeQuiesce.reset();
    if (_notifications) {
        ProcessingWindow::instance().subscribed = true;
        _notifications->subscribeUrbanAirship(setting("urbanAirshipAppKey"), setting("urbanAirshipAppSecret"),
                                              std::nullopt, setting("googleCloudMessagingId"), std::nullopt, -1,
                                              _urbanAirshipTags, setting("quiteTimeStart"), setting("quiteTimeEnd"),
                                              setting("timezone"), setting("apiHost"));
    }
}

void BaseNotificationManager::unsubscribeUrbanAirship() {
    // Switched on and off again while the window was open, the device never went to the service: the push
    // service does not know it, and would refuse to take it off.
    if (setting("enabled") != "true" || _enabled || !ProcessingWindow::instance().subscribed)
        return;
    if (!takeProcessingWindow())
        return _unsubscribeQuiesce.reset();
    // Cleared once the window is taken, so a second unsubscribe stops at the check above. A
    // postponed one leaves the flag set, which its retry relies on.
    ProcessingWindow::instance().subscribed = false;
    if (_notifications)
        _notifications->unsubscribeUrbanAirship(setting("urbanAirshipAppKey"), setting("urbanAirshipAppSecret"),
                                                setting("apiHost"));
}

// Waits while a subscribe or unsubscribe may still be under way, and comes back through
// `_destroyQuiesce`. Once it goes ahead, the quiesces are stopped first so that no late retry
// reaches the context, and the listeners are removed before the context is destroyed. A repeated
// call ends at the null check.
void BaseNotificationManager::destroy() {
    if (!_notifications)
        return;
    if (ProcessingWindow::instance().processing)
        return _destroyQuiesce.reset();
    _subscribeQuiesce.destroy();
    _unsubscribeQuiesce.destroy();
    _destroyQuiesce.destroy();
    _notifications->removeEventListeners(this);
    _notifications->destroy();
    _notifications.reset();
}

// Does nothing until a user is logged in, since the choice is kept in the player's client data. No
// stored entry means that the player was never asked, which is different from a stored refusal;
// any stored text other than "true" counts as off.
void BaseNotificationManager::restore() {
    if (!shell::AuthenticationManager::instance().userLoggedIn())
        return;
    auto& clientData = model::player().clientData();
    if (!clientData.hasData(NativeBridge::NOTIFICATIONS_ENABLED_PROP))
        return showNotificationsConsentPopup();
    setEnabled(clientData.getStringData(NativeBridge::NOTIFICATIONS_ENABLED_PROP) == "true");
}

// A popup that is already the active window is left as it is, so repeated `restore` calls do not
// stack a second one.
void BaseNotificationManager::showNotificationsConsentPopup() {
    if (obtainingConsent())
        return;
    const auto* notice = Model::instance().noticeCodec().find("NOTIFICATIONS_CONSENT");
    if (!notice)
        return Log::warn("BaseNotificationManager:: No NoticeType for NOTIFICATIONS_CONSENT");
    create<ui::NotificationsConsentPopup>(notice, true);
}

void BaseNotificationManager::_scheduleActiveTasks() {
    Model::instance().buildableManager().scheduleNotifications();
}

// Returns the whole days left. The first call stores an end date 8 days ahead and returns 7. A
// call 2.5 days later finds 5.5 days left and returns 5, which makes day 3 the first reminder.
int BaseNotificationManager::_checkPlayerDataRetention() {
    auto& clientData = model::player().clientData();
    const double now = Model::instance().time();
    if (!clientData.hasData(RETENTION_DATE)) {
        clientData.setStringData(RETENTION_DATE, toText(now + (RETENTION_DAYS + 1) * DAY_MS));
        return RETENTION_DAYS;
    }
    const double end = toNumber(clientData.getStringData(RETENTION_DATE));
    // Truncation goes towards zero, so half a day past the end still gives 0 rather than -1. Text
    // that is no finite number gives 0 as well, and 0 leads `firstComeBackDay` to 8, meaning no
    // reminders.
    return std::isfinite(end) ? toInt(std::trunc((end - now) / DAY_MS)) : 0;
}

// With 7 days left the result is 1, with 3 left it is 5, and with 0 left it is 8. A `daysLeft` of
// -2 would give 10 and is capped to 8, while 9 would give -1 and also ends as 8, so the loop over
// the days does not run.
int BaseNotificationManager::firstComeBackDay(int daysLeft) {
    const int first = RETENTION_DAYS + 1 - daysLeft;
    if (first < 0 || first > RETENTION_DAYS)
        return RETENTION_DAYS + 1;
    // At the very time of the first pass a whole 8 days are left, and there is no text for a day 0.
    return std::max(first, 1);
}

void BaseNotificationManager::_scheduleComeBackNotifications() {
    const int spacing = wholeConstant("NOTIFICATION_COME_BACK_DELAY", DEFAULT_NOTIFICATION_COME_BACK_DELAY);
    const int firstDay = firstComeBackDay(_checkPlayerDataRetention());
    auto& strings = Model::instance().stringList();
    // `day` chooses the text and `k` the time, so the first reminder always comes one spacing
    // after the pass. With `firstDay` 6 and a spacing of 120, day 6 is due after 120 seconds and
    // day 7 after 240. They are queued as non-worker entries, which exempts them from the minimum
    // wait.
    for (int day = firstDay, k = 1; day <= RETENTION_DAYS; ++day, ++k) {
        _notificationsQueue.push_back({static_cast<double>(spacing) * k,
                                       strings.getString("NOTIFICATION_RETENTION_DAY" + toText(day)).toNonHTMLString(),
                                       DEFAULT_SOUND_NAME, false});
    }
}

// Takes entries from the front, so the queue must already be sorted for the soonest ones to get
// the 64 places. An entry dropped for its short delay has used up one of these places too.
void BaseNotificationManager::_scheduleLocalNotification() {
    const int threshold = wholeConstant("NOTIFICATION_MIN_WAIT_THRESHOLD", DEFAULT_NOTIFICATION_MIN_WAIT_THRESHOLD);
    int taken = 0;
    while (!_notificationsQueue.empty()) {
        if (++taken > NOTIFICATION_LIMIT) {
            Log::warn("NOT scheduling the last " + toText(_notificationsQueue.size()) +
                      " notifications. Reached the notification limit: " + toText(NOTIFICATION_LIMIT));
            break;
        }
        const QueuedNotification entry = _notificationsQueue.front();
        _notificationsQueue.erase(_notificationsQueue.begin());
        // Only worker entries are held to the threshold. With the default of 10, a worker entry
        // due in 9 seconds is dropped and one due in exactly 10 is kept.
        if (entry.isWorker && entry.delay < threshold) {
            Log::warn("NOT scheduling a local notification. threshold: " + toText(threshold) + ": " + toText(entry.delay) +
                      ", " + entry.body + ", " + entry.sound);
            continue;
        }
        _scheduleNextLocalNotification(entry.delay, entry.body, entry.sound);
    }
}

// Needs loaded model data, because both the tasks and the reminder texts come from it. The old
// schedule is cancelled first, so reminders from the previous pass are not doubled.
void NotificationsManagerIOS::startLocalNotifications() {
    if (!Model::instance().ready())
        return Log::warn("Model data not loaded, cannot start notifications");
    clearLocalNotifications();
    _scheduleActiveTasks();
    _scheduleComeBackNotifications();
    // Tasks and come-back reminders were added in separate runs, so they have to be merged by due
    // time before the limit applies. Entries with equal delays keep the order in which they were
    // queued.
    std::ranges::stable_sort(_notificationsQueue, {}, &QueuedNotification::delay);
    _scheduleLocalNotification();
    _localNotificationsSent = true;
}

// Fractions of a second are cut off, so 12.9 is scheduled as 12. The count goes up even when there
// is no context to schedule with.
void NotificationsManagerIOS::_scheduleNextLocalNotification(double dueSeconds, const std::string& body,
                                                             const std::string& soundName) {
    ++_notificationCount;
    if (_notifications) {
        // Each notification of a pass carries the count so far, so the badge counts up as they arrive.
        _notifications->scheduleLocalNotification(toInt(std::trunc(dueSeconds)), body, soundName,
                                                  static_cast<std::int32_t>(_notificationCount));
    }
}

} // namespace mirel::nativebridge
