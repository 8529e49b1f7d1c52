/*
 * Looks for an item of an unfinished collection that some buildable in the player's storage
 * yields, and fills a panel that points at that buildable. check walks the collections and their
 * items, findStoredSource picks a buildable for an item, and fill writes the texts and wires the
 * buttons. The search ends at the first match, so the panel is about one item at a time.
 */
#include "game/module/collections/CollectionPlacementPanel.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "game/module/inventory/InventoryModule.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "iso/world/WorldLoader.h"
#include "model/Model.h"
#include "model/content/CollectionType.h"
#include "model/content/Consumable.h"
#include "model/content/CoreCodecs.h"
#include "model/content/Location.h"
#include "model/player/PlaceModel.h"
#include "platform/display/Display.h"

namespace mirel::game {

using namespace display;
using model::Model;

namespace {

// Just the first location counts, and the list must not be empty.
bool belongsHere(const Buildable& buildable) {
    return buildable.locations.front() == Model::instance().placeModel().currentPlace();
}

std::string textAbout(const char* key, const Location& place) {
    return hud::stringOf(key).format(
        {{"uid", place.uid}, {"title", place.title->format()}, {"desc", place.desc->format()}});
}

} // namespace

CollectionPlacementPanel::CollectionPlacementPanel(MovieClip& panel) : _panel(panel.shared<MovieClip>()) {}

// Without a match the panel is left as it was, neither hidden nor changed.
void CollectionPlacementPanel::check() {
    for (const CollectionType* collection : Model::instance().collectionCodex().getItems()) {
        if (collection->isComplete())
            continue;
        for (const std::string& uid : collection->items) {
            const Consumable* item = Model::instance().consumableCodec().find(uid);
            // A source is found only through an item, so a non-null source means that item can be
            // dereferenced too.
            if (const Buildable* source = item ? findStoredSource(*item) : nullptr)
                return fill(*item, *source);
        }
    }
}

// Returns at once on a source that belongs here, and otherwise the first one that belongs
// elsewhere. If A and B belong elsewhere and C here, the order A, B, C gives C; without C it gives
// A.
const Buildable* CollectionPlacementPanel::findStoredSource(const Consumable& item) {
    const Buildable* elsewhere = nullptr;
    for (const std::string& uid : item.source) {
        const Buildable* source = Model::instance().buildableCodec().find(uid);
        // Sources without a location are dropped here, because belongsHere and fill both read the
        // first one unchecked.
        if (!source || source->locations.empty() || model::player().getScalar(uid) == 0)
            continue;
        if (belongsHere(*source))
            return source;
        if (!elsewhere)
            elsewhere = source;
    }
    return elsewhere;
}

// Both the place and the card are checked before anything is written, and the panel is shown last,
// so it never appears half filled.
void CollectionPlacementPanel::fill(const Consumable& item, const Buildable& source) {
    const Location* place = Model::instance().locationCodec().find(source.locations.front());
    MovieClip* card = _panel->findClip("rewardItem");
    if (!place || !card)
        return;

    hud::UIHelper::setFittedText(_panel->findText("desc_txt"), textAbout("Collection_Placement_Desc", *place),
                                 0);
    hud::UIHelper::setFittedText(card->findText("goto_btn.questGoto_txt"), textAbout("btn_Goto", *place), 50);
    shop::showName(card->findText("txt_title.label_txt"), item.label->toString());
    _picture.show(card->findClip("image"), item.getIconURN(),
                  {this, [this](bool loaded) { _panel->setChildVisible("rewardItem.image", loaded); }});

    // The handlers keep a reference to the buildable and a pointer to the place, not copies. Both
    // come from the codecs and have to outlive the buttons.
    const Callback<> placeIt(this, [&source] { InventoryModule::instance().useItem(source.uid); });
    const Callback<> travel(this, [this, place] {
        // The tap handler is taken off before the trip starts, so a second tap can't start it
        // again.
        shop::setTap(_panel->find("rewardItem.goto_btn"), this);
        vexlin::ServerCommunicationManager::instance().worldLoader().visitPlace(place->uid);
    });
    // One of the two buttons gets a handler and the other gets none, depending on whether the
    // buildable belongs to the current place.
    shop::offerButton(card->findClip("place_btn"), this, belongsHere(source) ? placeIt : nullptr);
    shop::offerButton(card->findClip("goto_btn"), this, belongsHere(source) ? nullptr : travel);
    _panel->setVisible(true);
}

} // namespace mirel::game
