/*
 * Shows the travel map and starts the journey when a card's button is tapped. The window and each
 * card wait for a skin that may arrive late, so their set-up runs from takeSkin rather than from
 * onCreated. LocationsCarousel picks and orders the places once, when the window's skin arrives;
 * each card then works out whether its place is the current one, open or locked. Travelling and
 * the close button both end in the HUD closing the window.
 */
#include "game/module/locations/LocationMapPopup.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "foundation/Utilities.h"
#include "game/module/avatar/AvatarManager.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "iso/world/WorldLoader.h"
#include "model/Model.h"
#include "model/content/Location.h"
#include "model/player/InventoryChecker.h"
#include "model/player/PlaceModel.h"
#include "platform/display/Display.h"
#include "system/ui/RepeatingBackgroundMaker.h"
#include "system/ui/UIRegistry.h"
#include "system/ui/gesture/CachedGestureItem.h"

namespace mirel::game {

namespace {

bool playerMeets(const Strings& requirements) {
    // The checker's answer is turned round: a result that counts as true means that the list is
    // not met.
    return !model::InventoryChecker::instance().checkHasInventoryList(requirements);
}

bool isCurrentPlace(const Location& place) {
    return place.uid == model::Model::instance().placeModel().currentPlace();
}

/// The card of one place. A locked card has no travel button, and that is all that locks the place. The place
/// that the player is in shows as such, with no way to travel there.
class LocationItemView : public ui::CachedGestureItem {
public:
    static constexpr const char* HERE_FRAME = "_here";

    void setData(const Location* location) {
        // The place and the skin can come in either order. Both ends call layOut, which does
        // nothing until it has the two.
        _location = location;
        layOut();
    }

    // With no place set, a skin or an icon that arrives later finds nothing to draw, and a tap
    // leads nowhere.
    void reset() override { _location = nullptr; }

private:
    void onCreated() override {
        ui::UIRegistry::instance().autoRetryGetSkin("LocationListPopupView_mc",
                                                    {this, &LocationItemView::takeSkin});
    }

    void takeSkin(const std::shared_ptr<display::DisplayObject>& skin) {
        _setItemSprite(hud::asClip(skin));
        layOut();
    }

    void layOut() {
        if (!_sprite || !_location)
            return;
        _sprite->setName(_location->uid);
        // A skin without the "here" frame falls back to the open or locked look; travel() still
        // refuses the current place.
        if (isCurrentPlace(*_location) && _sprite->hasLabel(HERE_FRAME))
            _sprite->gotoAndStop(HERE_FRAME);
        else
            _sprite->gotoAndStop(playerMeets(_location->requirement) ? "_unlocked" : "_locked");
        // Set after the frame is chosen, because the frame decides whether the button is there.
        hud::onClick(*_sprite, "gotoBtn", this, &LocationItemView::travel);
        hud::UIHelper::setFittedText(_sprite->findText("titleTxt.title_txt"), _location->title->toString());
        hud::UIHelper::setFittedText(_sprite->findText("descTxt.desc_txt"), _location->desc->toString() + lockNote());
        Utilities::setDynamicText(*_sprite, true);

        const auto showIcon = [this,
                               wantedFor = _location](const std::shared_ptr<display::BitmapData>& icon) {
            // The card may have been given another place while the picture loaded. If it asked for
            // A's icon and now shows B, A's icon is dropped here instead of covering B's.
            if (wantedFor == _location)
                hud::UIHelper::fillHolder(_sprite->findClip("image_mc"), icon);
        };
        hud::loadPicture(_location->getIconURN(), {this, showIcon});
    }

    /// What a locked place waits for; nothing once it is open.
    std::string lockNote() const {
        if (playerMeets(_location->requirement))
            return {};
        // An entry "5*LEVEL" gives the level 5. Only the first such entry is named, and a place
        // locked by other things alone gets no note.
        for (const std::string& entry : _location->requirement) {
            if (after(entry, "*") == "LEVEL")
                return "<br>" + hud::stringOf("place_opens_at_level").format({{"level", before(entry, "*")}});
        }
        return {};
    }

    void travel() {
        // A second tap finds no place; the player's own place is no journey.
        if (!_location || isCurrentPlace(*_location))
            return;
        // The card gives up its place before the journey starts, so the uid is read from the local
        // pointer.
        const Location* destination = std::exchange(_location, nullptr);
        vexlin::ServerCommunicationManager::instance().worldLoader().visitPlace(destination->uid);
        hud::HUD::instance().closeWindow();
    }

    const Location* _location = nullptr;
};

class LocationsGestureItemFactory : public ui::PooledItemFactory<const Location*, LocationItemView> {
    std::shared_ptr<LocationItemView> makeItem() override { return create<LocationItemView>(); }
};

} // namespace

/// The cards of the places that have been revealed to the player.
class LocationsCarousel : public ui::GestureCarousel {
public:
    void init(display::MovieClip& window) {
        std::vector<const Location*> places;
        // Two lists of requirements are at work: revealRequirement decides whether a card exists
        // at all, and requirement whether it shows as open.
        for (const auto* place : model::Model::instance().locationCodec().getListByTag("@SHOW"))
            if (playerMeets(place->revealRequirement))
                places.push_back(place);
        // Highest sortOrder first. Places with the same number keep the order in which the codec
        // lists them: A 10, B 30, C 10 becomes B, A, C.
        std::ranges::stable_sort(places, std::greater(), &Location::sortOrder);

        const auto factory = create<LocationsGestureItemFactory>();
        factory->setData(std::move(places));
        setup(window.require<display::Sprite>("locationCarousel_mc.carouselFootprint_mc"), factory,
              modeOfScrollBar(window));
    }
};

void LocationMapPopup::onCreated() {
    ui::UIRegistry::instance().autoRetryGetSkin("LocationListPopup_mc", {this, &LocationMapPopup::takeSkin});
}

void LocationMapPopup::takeSkin(const std::shared_ptr<display::DisplayObject>& skin) {
    _skin = hud::asClip(skin);
    _skin->setChildHtml("title_txt", hud::textOf("locationMap_title"));
    _carousel = create<LocationsCarousel>();
    _carousel->init(*_skin);
    _carousel->setupScrollBar(*_skin);
    hud::onClick(*_skin, "close_btn", this, &LocationMapPopup::close);
}

// Only the close button comes through here. A journey closes the window through the HUD and leaves
// the flag as it is.
void LocationMapPopup::close() {
    // A building's travel action sets it before it opens the map.
    model::Model::instance().placeModel().isTravelling = false;
    hud::HUD::instance().closeWindow();
}

void LocationMapPopup::doOpen() {
    AvatarManager::instance().clearQueue(AvatarManager::instance().getUserAvatar());
}

void LocationMapPopup::doClose() {
    // The skin may not have arrived before the window closes. The carousel is made in the same
    // step as the skin is set, so this one check covers both.
    if (!_skin)
        return;
    ui::RepeatingBackgroundMaker::clearRepeatingBackground(_skin.get());
    _carousel->destroy();
}

std::shared_ptr<display::DisplayObject> LocationMapPopup::getSprite() {
    return _skin;
}

} // namespace mirel::game
