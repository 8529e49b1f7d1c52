/*
 * Keeps the tutorial's arrow and its targets in step. A beacon inside a moving object reports its
 * place on the stage on each frame, and its loss when it leaves the stage. A separate record keeps
 * where a lifted clip stood, for its return.
 */
#include "hud/guided/Pointer.h"

#include "game/guided/GuidedExperienceManager.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "model/Model.h"

namespace mirel::hud {

using namespace display;

namespace {

// Null without a HUD or before the model is ready; beacons then stay silent.
guided::GuidedExperienceManager* runningTutorial() {
    const auto* hud = HUD::existing();
    return hud && model::Model::instance().ready() ? hud->guided() : nullptr;
}

} // namespace

void Pointer::onCreated() {
    _sprite = requireSkin("Pointer_mc");
    if (auto* hud = HUD::existing())
        hud->addEventListener(HUD::BAD_CLICK, this, &Pointer::handleBadClick);
}

Rectangle Pointer::reach() const {
    // Measured from the tip: 40 to either side, from 100 above it to 4 below.
    constexpr Rectangle ARROW{-40, -100, 80, 104};
    return _sprite->concatenatedMatrix().apply(ARROW);
}

void Pointer::handleBadClick() {
    _sprite->gotoAndPlay(1);
}

void Beacon::onCreated() {
    addEventListener(DisplayEvent::ADDED_TO_STAGE, this, &Beacon::onAddedToStage);
    addEventListener(DisplayEvent::REMOVED_FROM_STAGE, this, &Beacon::onRemovedFromStage);
}

void Beacon::onAddedToStage() {
    addEventListener(DisplayEvent::ENTER_FRAME, this, &Beacon::report);
}

void Beacon::onRemovedFromStage() {
    removeEventListener(DisplayEvent::ENTER_FRAME, this, &Beacon::report);
    if (auto* tutorial = runningTutorial())
        tutorial->beaconIsGone();
}

void Beacon::report() {
    auto* tutorial = runningTutorial();
    // A position counts in the parent's coordinates, so the parent converts it.
    if (tutorial && parent())
        tutorial->pointToPos(parent()->localToGlobal(position()));
}

void StolenSpriteHolder::setSprite(DisplayObject& sprite) {
    if (!sprite.parent())
        throw std::logic_error("StolenSpriteHolder: the clip has no parent");
    // The shared pointer keeps the clip alive while it has no parent.
    _sprite = sprite.shared();
    _originalParent = sprite.parent();
    _originalDepth = sprite.parent()->getChildIndex(sprite);
    _originalPosition = sprite.position();
    _originalScale = {sprite.scaleX(), sprite.scaleY()};
}

} // namespace mirel::hud
