/*
 * Helpers for the social code: text lookup, status tests, photo fitting, user-list merging and
 * name search. They are static functions that keep no state between calls, so they need no set
 * order. Photo fitting is the one chain: the bitmap is scaled and added first, then shifted by its
 * overflow. The functions that walk user lists skip null users.
 */
#include "game/module/social/KPLXUtils.h"

#include "foundation/Log.h"
#include "kplx/types/KPLXArray.h"
#include "platform/Device.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "shell/FrontController.h"

namespace mirel::game {

std::string KPLXUtils::LOCALIZE(std::string_view key) {
    return shell::FrontController::instance().getStringCodec().getString(key).toNonHTMLString();
}

bool KPLXUtils::is_iOS() {
    return platform::Device::instance().isIOS();
}

bool KPLXUtils::isNoDataAvailable(const KPLXStatus& status) {
    return status.is(KPLXStatus::NO_DATA_AVAILABLE) || status.is(KPLXStatus::NOT_FOUND);
}

void KPLXUtils::scalePositionAddPhoto(const std::shared_ptr<display::Bitmap>& bitmap,
                                      display::DisplayObjectContainer* destination) {
    // A missing bitmap, pixel data or container ends the call before anything is removed, so a
    // photo already shown stays.
    if (!bitmap || !bitmap->bitmapData() || !destination)
        return;
    while (destination->numChildren() > 1)
        destination->removeChildAt(destination->numChildren() - 1);
    if (destination->scaleX() != 1 || destination->scaleY() != 1) {
        destination->setScale(1);
        Log::info("KPLXManager::scalePositionAddPhoto - setting scale of destination to 1");
    }

    bitmap->setScale(1);
    const double width = destination->width();
    const double height = destination->height();
    const double photoWidth = bitmap->bitmapData()->width();
    const double photoHeight = bitmap->bitmapData()->height();
    // The photo's shorter side is made to fit. A 200 by 100 photo in a 50 by 50 box gets 50 / 100
    // = 0.5 and measures 100 by 50, so it overflows sideways only.
    bitmap->setScale(photoHeight < photoWidth ? height / photoHeight : width / photoWidth);
    bitmap->setPosition(0, 0);
    destination->addChild(bitmap);
    positionImage(*bitmap, *destination);
}

void KPLXUtils::positionImage(display::DisplayObject& image, const display::DisplayObjectContainer& destination) {
    const auto* mask = destination.mask();
    const double boxWidth = mask ? mask->width() : destination.width();
    const double boxHeight = mask ? mask->height() : destination.height();
    // Only one side is shifted, by half its excess: 100 wide in a box of 50 moves x from 0 to -25.
    // An image within the box keeps its position.
    if (image.width() > boxWidth)
        image.setX(image.x() - (image.width() - boxWidth) / 2);
    else if (image.height() > boxHeight)
        image.setY(image.y() - (image.height() - boxHeight) / 2);
}

// The statuses are already made when this runs, so an early failure does not stop the later
// operations. An empty list counts as SUCCESS.
KPLXStatus KPLXUtils::isSuccessOrWhichFailed(std::initializer_list<KPLXStatus> statuses) {
    for (const auto& status : statuses) {
        if (!status.isSuccess())
            return status;
    }
    return KPLXStatus(KPLXStatus::SUCCESS);
}

bool KPLXUtils::containsSNUsersOfType(const UserList& users, const KPLXSocialNetwork& network) {
    return std::ranges::any_of(users, [&](const auto& user) { return user && user->getID(network); });
}

UserList KPLXUtils::getUniqueUserListFromLists(bool useSNSearch, std::initializer_list<const UserList*> lists) {
    static constexpr std::int32_t SEARCHED[] = {KPLXSocialNetwork::FACEBOOK, KPLXSocialNetwork::ADDRESSBOOK,
                                                KPLXSocialNetwork::GAMECENTER, KPLXSocialNetwork::COMMUNITY};
    const auto matches = [&](const KPLXUser& kept, const KPLXUser& user) {
        // A kept user with a kplxID is compared by it alone. Network ids count only for a kept
        // user without one, and only when useSNSearch is set.
        if (!kept.kplxID().empty())
            return kept.kplxID() == user.kplxID();
        if (!useSNSearch)
            return false;
        return std::ranges::any_of(SEARCHED, [&](std::int32_t value) {
            const KPLXSocialNetwork network(value);
            const auto id = kept.getID(network);
            // An id that the kept user lacks never matches, so two users who are both absent from
            // a network are not merged.
            return id && id == user.getID(network);
        });
    };
    UserList unique;
    for (const UserList* list : lists) {
        for (const auto& user : list ? *list : UserList{}) {
            if (!user)
                continue;
            // The first record met stays and later matches are dropped, so the order of the lists
            // decides which record wins.
            if (std::ranges::none_of(unique, [&](const auto& kept) { return matches(*kept, *user); }))
                unique.push_back(user);
        }
    }
    return unique;
}

bool KPLXUtils::findStringInKPLXArray(std::string_view text, const kplx::KPLXArray& array) {
    if (array.isEmpty())
        return false;
    for (std::size_t index = 0; index < array.size(); ++index) {
        if (array.getValueAt(index) == text)
            return true;
    }
    return false;
}

bool KPLXUtils::nameMatches(std::string_view name, std::string_view search) {
    return contains(toUpper(name), toUpper(search));
}

} // namespace mirel::game
