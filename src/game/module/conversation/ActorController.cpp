/*
 * Shows one actor's portrait inside a frame clip of the skin and moves it around a resting place.
 * A picture is fetched by updateArt and fitted to the clip's bounds, but joins the clip only in
 * addArt, so the caller decides when it appears. A slide changes the distance from _origin while a
 * second mutator fades the clip, and both have to be cleared before the clip is replaced or
 * dropped.
 */
#include "game/module/conversation/ActorController.h"

#include "engine/physics/Mutator.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "platform/display/Bitmap.h"

namespace mirel::game {

using namespace display;

ActorController::ActorController(MovieClip* frame)
    : _actor(frame ? frame->shared<MovieClip>() : nullptr), _origin(frame ? frame->position() : Point()) {}

void ActorController::setActor(MovieClip* frame) {
    if (frame == _actor.get())
        return;
    // The fade is registered under the old clip, so it has to be cleared while _actor still points
    // there.
    finishTransition();
    _actor = frame ? frame->shared<MovieClip>() : nullptr;
    setOriginX(_origin.x);
}

void ActorController::setOriginX(double x) {
    _origin.x = x;
    if (_actor)
        _actor->setX(x);
}

void ActorController::updateArt(const std::string& address, Callback<> onReady) {
    // An empty address leaves _address and the portrait as they are. Any other is stored before
    // loading starts, so asking for it again calls back at once.
    if (address.empty() || std::exchange(_address, address) == address)
        return onReady();
    const auto take = [this, onReady](const std::shared_ptr<BitmapData>& picture) {
        takePicture(picture);
        onReady();
    };
    hud::loadPicture(address, {this, take}, false);
}

void ActorController::takePicture(const std::shared_ptr<BitmapData>& picture) {
    if (!picture || !_actor)
        return;
    if (_portrait)
        _portrait->removeFromParent();
    const Rectangle box = _actor->localBounds();
    _portrait = create<Bitmap>(picture);
    hud::UIHelper::fitToRect(*_portrait, box, 1);
    // The picture stands on the bottom edge of the box: 240 high in a box of 300, it gets y 60.
    _portrait->setY(box.height - _portrait->height());
}

void ActorController::addArt() {
    if (_portrait && _actor)
        _actor->addChild(_portrait);
}

bool ActorController::play(std::string_view motion, Callback<> onEnd) {
    struct Motion {
        std::string_view name;
        double from;
        double to;
    };
    static constexpr Motion MOTIONS[] = {
        {"inRight", -1, 0}, {"inLeft", 1, 0}, {"outRight", 0, 1}, {"outLeft", 0, -1}};
    const auto* found = std::ranges::find(MOTIONS, motion, &Motion::name);
    if (found == std::end(MOTIONS) || !_actor)
        return false;

    // With a width of 200 the distance is 150, so "inRight" starts 150 left of the resting place
    // and ends on it, while "outRight" ends 150 to the right.
    const double distance = transitionDist * _actor->width();
    _actor->setX(_origin.x + found->from * distance);
    // The slide is measured from the resting place, which a resize of the screen may move meanwhile.
    const Property shift{this, [this] { return _actor->x() - _origin.x; },
                         [this](double x) { _actor->setX(_origin.x + x); }};
    engine::Mutator::run(shift, engine::Mutator::QUAD_EASE_OUT, found->to * distance, transitionSpeed, false,
                         std::move(onEnd));
    engine::Mutator::run({_actor.get(), &DisplayObject::alpha, &DisplayObject::setAlpha},
                         engine::Mutator::QUAD_EASE_OUT, found->to == 0 ? transitionFinalAlpha : 0,
                         transitionSpeed);
    return true;
}

void ActorController::finishTransition() {
    engine::Mutator::clear(this);
    if (_actor)
        engine::Mutator::clear(_actor.get());
}

void ActorController::destroy() {
    finishTransition();
    expire();
    _portrait = nullptr;
    _actor = nullptr;
}

} // namespace mirel::game
