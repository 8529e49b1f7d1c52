#pragma once

#include "platform/ExtensionContext.h"

namespace mirel::display {
class Sprite;
}

namespace mirel::platform::native {

/// One event as the mobile analytics service would receive it.
struct AnalyticsEvent {
    std::string scope;
    /// The details by name; empty for a plain event.
    Value details = Value::map();
};

/// The mobile analytics service's native half. It queues the game's events until they are flushed (as the
/// service sends them in batches), keeps the API key it was started with but never the secret, and draws the
/// referral store, a page of the studio's other games, over the game.
class AnalyticsHalf : public NativeExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.qve.analytics";
    static constexpr const char* STORE_NAME = "deviceReferralStore";
    /// The oldest events go beyond this many, as a device with no network keeps only so much.
    static constexpr std::size_t KEPT_EVENTS = 500;

    std::string apiKey;
    bool started() const { return _started; }
    /// Those not yet flushed, and those sent, oldest first.
    const std::vector<AnalyticsEvent>& queued() const { return _queued; }
    const std::vector<AnalyticsEvent>& sent() const { return _sent; }

    /// The address that the referral store shows; empty while it is closed.
    std::string referralStoreUrl;
    bool closeReferralStore();

protected:
    NativeMethods methods() override;

private:
    Value initialize(ExtensionContext&, const NativeArguments& arguments);
    Value logAnalyticsEvent(ExtensionContext&, const NativeArguments& arguments);
    Value logAnalyticsEventWithContext(ExtensionContext&, const NativeArguments& arguments);
    Value flushAnalyticsQueue(ExtensionContext&, const NativeArguments&);
    Value showReferralStore(ExtensionContext&, const NativeArguments& arguments);
    Value hideReferralStore(ExtensionContext&, const NativeArguments&);

    void keep(std::vector<AnalyticsEvent>& events, AnalyticsEvent event);

    bool _started = false;
    std::vector<AnalyticsEvent> _queued;
    std::vector<AnalyticsEvent> _sent;
    std::shared_ptr<display::Sprite> _store;
};

} // namespace mirel::platform::native
