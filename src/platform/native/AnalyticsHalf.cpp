#include "platform/native/AnalyticsHalf.h"

#include "platform/display/Display.h"
#include "platform/native/DeviceLook.h"

namespace mirel::platform::native {

using namespace display;

namespace {

constexpr double STORE_WIDTH = 520;
constexpr double STORE_HEIGHT = 250;

} // namespace

NativeMethods AnalyticsHalf::methods() {
    return {{"initialize", bind(&AnalyticsHalf::initialize)},
            {"logAnalyticsEvent", bind(&AnalyticsHalf::logAnalyticsEvent)},
            {"logAnalyticsEventWithContext", bind(&AnalyticsHalf::logAnalyticsEventWithContext)},
            {"flushAnalyticsQueue", bind(&AnalyticsHalf::flushAnalyticsQueue)},
            {"showReferralStore", bind(&AnalyticsHalf::showReferralStore)},
            {"hideReferralStore", bind(&AnalyticsHalf::hideReferralStore)}};
}

Value AnalyticsHalf::initialize(ExtensionContext&, const NativeArguments& arguments) {
    apiKey = nativeValue(arguments, 0).toText();
    _started = true;
    return {};
}

Value AnalyticsHalf::logAnalyticsEvent(ExtensionContext&, const NativeArguments& arguments) {
    keep(_queued, {nativeValue(arguments, 0).toText()});
    return {};
}

Value AnalyticsHalf::logAnalyticsEventWithContext(ExtensionContext&, const NativeArguments& arguments) {
    const Value& keys = nativeValue(arguments, 1);
    const Value& values = nativeValue(arguments, 2);
    if (keys.size() != values.size())
        throw std::invalid_argument("The names and values of an analytics event differ in number");
    AnalyticsEvent event{nativeValue(arguments, 0).toText()};
    for (std::size_t index = 0; index < keys.size(); ++index)
        event.details.set(keys[index].toText(), values[index].toText());
    keep(_queued, std::move(event));
    return {};
}

Value AnalyticsHalf::flushAnalyticsQueue(ExtensionContext&, const NativeArguments&) {
    for (AnalyticsEvent& event : std::exchange(_queued, {}))
        keep(_sent, std::move(event));
    return {};
}

void AnalyticsHalf::keep(std::vector<AnalyticsEvent>& events, AnalyticsEvent event) {
    if (events.size() >= KEPT_EVENTS)
        events.erase(events.begin());
    events.push_back(std::move(event));
}

Value AnalyticsHalf::showReferralStore(ExtensionContext&, const NativeArguments& arguments) {
    closeReferralStore();
    auto& stage = Stage::instance();
    _store = look::shade(STORE_NAME);
    auto& panel = look::panel(*_store, STORE_WIDTH, STORE_HEIGHT);
    referralStoreUrl = nativeValue(arguments, 2).toText();
    look::text(panel, "More games", 22, look::INK, true).setPosition(24, 44);
    auto& address = panel.addNew<TextField>();
    address.setDefaultTextFormat({.font = look::SYSTEM_FONT, .size = 14, .color = look::GREY});
    address.setWordWrap(true);
    address.setSize(STORE_WIDTH - 48, 60);
    address.setText(look::words("The studio's other games open in the browser from ") + referralStoreUrl);
    address.setMouseEnabled(false);
    address.setPosition(24, 84);
    look::button(panel, "done_btn", "Done", true, (STORE_WIDTH - look::BUTTON_WIDTH) / 2,
                 STORE_HEIGHT - look::BUTTON_HEIGHT - 20)
        .addEventListener(MouseEvent::CLICK, this, [this] { closeReferralStore(); });
    stage.addChild(_store);
    return {};
}

Value AnalyticsHalf::hideReferralStore(ExtensionContext&, const NativeArguments&) {
    closeReferralStore();
    return {};
}

bool AnalyticsHalf::closeReferralStore() {
    if (!_store)
        return false;
    _store->removeFromParent();
    releaseAtFrameEnd(std::move(_store));
    referralStoreUrl.clear();
    return true;
}

} // namespace mirel::platform::native
