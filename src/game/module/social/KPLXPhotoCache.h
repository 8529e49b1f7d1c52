#pragma once

#include "game/module/social/KPLXManager.h"

namespace mirel::display {
class Bitmap;
}

namespace mirel::game {

using BitmapCallback = Callback<void(const std::shared_ptr<display::Bitmap>&)>;

/// Where the photos of social-network users are kept on the device.
class IKPLXPhotoCache {
public:
    virtual ~IKPLXPhotoCache() = default;
    virtual bool exists(const KPLXUser* user, const KPLXSocialNetwork* network) = 0;
    /// Answers once, with a picture or none.
    virtual void fetch(const KPLXUser* user, const KPLXSocialNetwork* network, BitmapCallback onComplete) = 0;
    virtual bool store(const KPLXUser* user, const KPLXSocialNetwork* network,
                       const std::shared_ptr<display::Bitmap>& bitmap) = 0;
};

/// Photos as JPEG files in the cache folder "kplxUserPhotoCache/", one a user and network, for 48 hours
/// from their writing. A file that is too old, or that is no picture, is deleted when it is asked for.
class KPLXPhotoCache : public IKPLXPhotoCache {
public:
    static constexpr int CACHE_TIME_IN_HOURS = 48;
    static constexpr const char* FOLDER = "kplxUserPhotoCache";
    static constexpr int JPEG_QUALITY = 100;

    KPLXPhotoCache();

    bool exists(const KPLXUser* user, const KPLXSocialNetwork* network) override;
    void fetch(const KPLXUser* user, const KPLXSocialNetwork* network, BitmapCallback onComplete) override;
    bool store(const KPLXUser* user, const KPLXSocialNetwork* network,
               const std::shared_ptr<display::Bitmap>& bitmap) override;

    /// The network's value, "_" and the user's id there, whose separators, "%" and control characters are
    /// percent-encoded so that the name stays in the folder. None without an id.
    static std::optional<std::string> generateKey(const KPLXUser* user, const KPLXSocialNetwork* network);
    /// Whole hours, halves up.
    static double getHoursBetweenDates(double firstMs, double secondMs);

private:
    std::optional<std::string> getFile(const KPLXUser* user, const KPLXSocialNetwork* network) const;
};

} // namespace mirel::game
