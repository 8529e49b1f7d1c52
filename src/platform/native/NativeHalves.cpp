/*
 * Picks the native halves that suit the device at hand and installs a new instance of each under
 * its extension id. A constant table pairs an id with two phone flags and a factory, and the
 * install function walks it in order after reading the device kind once. A kind that is neither
 * iOS nor Android matches no row, so nothing is made for it.
 */
#include "platform/native/NativeHalves.h"

#include "platform/Device.h"
#include "platform/ExtensionContext.h"
#include "platform/native/AdsHalves.h"
#include "platform/native/AnalyticsHalf.h"
#include "platform/native/AppStoreHalf.h"
#include "platform/native/ComScoreHalf.h"
#include "platform/native/DeviceServicesHalf.h"
#include "platform/native/KPLXHalf.h"
#include "platform/native/NotificationsHalf.h"
#include "platform/native/StoreBillingHalf.h"

namespace mirel::platform::native {

namespace {

/// A native half, and the phones that have it.
struct Half {
    const char* extensionId;
    bool onIOS;
    bool onAndroid;
    // Called for a matching row only, so a half that the device lacks is not even constructed.
    std::shared_ptr<NativeExtension> (*make)();
};

template <class T>
std::shared_ptr<NativeExtension> make() {
    return create<T>();
}

constexpr Half HALVES[] = {
    {AnalyticsHalf::EXTENSION_ID, true, true, &make<AnalyticsHalf>},
    {AppStoreHalf::EXTENSION_ID, true, false, &make<AppStoreHalf>},
    {BannerAdsHalf::EXTENSION_ID, true, true, &make<BannerAdsHalf>},
    {OfferWallHalf::EXTENSION_ID, true, true, &make<OfferWallHalf>},
    {ComScoreHalf::EXTENSION_ID, true, true, &make<ComScoreHalf>},
    {DeviceServicesHalf::EXTENSION_ID, true, true, &make<DeviceServicesHalf>},
    {KPLXHalf::EXTENSION_ID, true, true, &make<KPLXHalf>},
    {NotificationsHalf::EXTENSION_ID, true, true, &make<NotificationsHalf>},
    {StoreBillingHalf::EXTENSION_ID, false, true, &make<StoreBillingHalf>},
};

} // namespace

void installNativeHalves(NativeExtensions& extensions) {
    const DeviceKind kind = Device::instance().kind();
    for (const Half& half : HALVES) {
        // On Android, for example, the `StoreBillingHalf` row (false, true) passes and the
        // `AppStoreHalf` row (true, false) is passed over.
        if ((kind == DeviceKind::IOS && half.onIOS) || (kind == DeviceKind::ANDROID && half.onAndroid))
            extensions.install(half.extensionId, half.make());
    }
}

} // namespace mirel::platform::native
