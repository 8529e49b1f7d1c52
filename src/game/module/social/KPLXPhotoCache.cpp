/*
 * Keeps downloaded user photos on disk as JPEG files and hands them back as bitmaps. Storing,
 * looking up and reading build the same path from the user's id on a network, so a photo is found
 * only under the pair it was stored with. Age is judged from the file's modification time, which
 * storing sets and the existence check compares with the current time. Reading goes through that
 * check first, so an expired file is deleted and answered with no picture.
 */
#include "game/module/social/KPLXPhotoCache.h"

#include "foundation/Log.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "platform/Time.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"

#include <cmath>

namespace mirel::game {
namespace {

constexpr double MS_AN_HOUR = 3'600'000;

/// Keeps a name inside its folder: no separator, escape or control character survives as itself.
std::string safeFileName(std::string_view id) {
    std::string name;
    for (const char byte : id) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control characters; the cast keeps UTF-8 bytes as they are.
        const auto code = static_cast<unsigned char>(byte);
        // The percent sign is encoded too, so that two ids can't share a name: "a/b" becomes
        // "a%2Fb", while an id that is already "a%2Fb" becomes "a%252Fb".
        if (byte == '/' || byte == '\\' || byte == '%' || code < 0x20 || code == 0x7F)
            name += fmt::format("%{:02X}", code);
        else
            name += byte;
    }
    return name;
}

} // namespace

KPLXPhotoCache::KPLXPhotoCache() {
    Log::info("KPLXPhotoCache()");
}

std::optional<std::string> KPLXPhotoCache::generateKey(const KPLXUser* user, const KPLXSocialNetwork* network) {
    if (!user || !network)
        return std::nullopt;
    const auto id = user->getID(*network);
    if (!id) {
        Log::error("KPLXPhotoCache::generateKey() - Could not find SN ID for user for network: " +
                   network->toString());
        return std::nullopt;
    }
    // The network's value in front keeps equal ids on two networks in separate files.
    return fmt::format("{}_{}", network->value(), safeFileName(*id));
}

double KPLXPhotoCache::getHoursBetweenDates(double firstMs, double secondMs) {
    // The order of the two times doesn't matter. For 5,400,000 ms apart the quotient is 1.5, which
    // gives 2.
    return roundHalfUp(std::abs(firstMs - secondMs) / MS_AN_HOUR);
}

std::optional<std::string> KPLXPhotoCache::getFile(const KPLXUser* user, const KPLXSocialNetwork* network) const {
    const auto key = generateKey(user, network);
    if (!key)
        return std::nullopt;
    return platform::DataFolder::instance().cachePath(fmt::format("{}/{}.jpg", FOLDER, *key));
}

bool KPLXPhotoCache::exists(const KPLXUser* user, const KPLXSocialNetwork* network) {
    const auto file = getFile(user, network);
    const auto info = file ? platform::fileInfo(*file) : std::nullopt;
    if (!info)
        return false;
    // Rounding comes before the comparison: 48.4 hours count as 48 and the file stays, 48.5 count
    // as 49 and it goes. A modification time in the future ages the file in the same way.
    if (getHoursBetweenDates(platform::Time::epochMs(), info->modifiedMs) > CACHE_TIME_IN_HOURS) {
        (void)platform::removePath(*file);
        return false;
    }
    return true;
}

void KPLXPhotoCache::fetch(const KPLXUser* user, const KPLXSocialNetwork* network, BitmapCallback onComplete) {
    // With nobody to answer, this returns before the existence check, so even an expired file is
    // left in place.
    if (!onComplete)
        return;
    if (!user || !network)
        return onComplete(nullptr);
    if (!exists(user, network)) {
        Log::error("KPLXPhotoCache::fetch() - file doesn't exist");
        return onComplete(nullptr);
    }
    const auto file = getFile(user, network);
    if (!file) {
        Log::error("KPLXPhotoCache::fetch() - Could not get reference to file");
        return onComplete(nullptr);
    }
    auto bytes = platform::readFile(*file);
    if (!bytes || bytes->empty()) {
        Log::error("KPLXPhotoCache::fetch() - no data was read from " + *file);
        return onComplete(nullptr);
    }

    // A file that does not decode would hide the photo for two days: it goes, and the next showing fetches
    // the photo again.
    auto decoded = [path = *file, onComplete](std::shared_ptr<display::BitmapData> picture) {
        if (!picture) {
            Log::warn("KPLXPhotoCache::fetch() - the cached photo is damaged, and is removed: " + path);
            (void)platform::removePath(path);
            return onComplete(nullptr);
        }
        onComplete(create<display::Bitmap>(std::move(picture)));
    };
    kplx::DataUtils::decodePicture(std::move(*bytes),
                                   Callback<void(std::shared_ptr<display::BitmapData>)>::unowned(std::move(decoded)));
}

bool KPLXPhotoCache::store(const KPLXUser* user, const KPLXSocialNetwork* network,
                           const std::shared_ptr<display::Bitmap>& bitmap) {
    if (!bitmap || !bitmap->bitmapData() || !network || !user)
        return false;
    const auto& image = bitmap->bitmapData()->image();
    if (image.width == 0 || image.height == 0)
        return false;
    const std::string bytes = platform::encodeJpeg(image, JPEG_QUALITY);

    const auto file = getFile(user, network);
    if (!file) {
        Log::error("KPLXPhotoCache::store() - Error obtaining file reference to cache photo");
        return false;
    }
    const std::string folder = platform::DataFolder::instance().cachePath(FOLDER);
    if (auto made = platform::makeFolder(folder); !made) {
        Log::error("KPLXPhotoCache::store - error: " + made.error());
        return false;
    }
    // The folder has been made by now, so the space is asked of an existing path.
    if (platform::freeSpace(folder) < bytes.size())
        return false;
    // A successful write is enough for true; the result of setting the modification time
    // afterwards is ignored.
    if (auto written = platform::writeFile(*file, bytes, platform::Durability::DISPOSABLE); !written) {
        Log::error("KPLXPhotoCache::store - error: " + written.error());
        return false;
    }
    (void)platform::setModifiedMs(*file, platform::Time::epochMs());
    return true;
}

} // namespace mirel::game
