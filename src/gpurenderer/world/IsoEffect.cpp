/*
 * Plays a particle effect in the world, and lets its time run on while it is out of view. After
 * init, begin reads the duration from the art's configuration; then addedToView resumes the
 * emission and disposeVisual notes where it stood. For an effect that ends, _currDuration holds
 * the seconds left, and _prevCurrTime, when set, the moment since which they pass unseen. The end
 * is reported by complete, which may also remove the effect from the world.
 */
#include "gpurenderer/world/IsoEffect.h"

#include "base/Text.h"
#include "foundation/Clock.h"
#include "gpurenderer/art/ArtAssetInstance.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "platform/Xml.h"
#include "platform/gpu/ParticleSystem.h"

namespace mirel::gpurenderer {

IsoEffect::IsoEffect() {
    neverSortByTexture = true;
}

void IsoEffect::init(bool killSelf, std::string_view verticalAlign, std::string_view autoScale,
                     Callback<> onComplete, bool followCamera) {
    _killSelf = killSelf;
    _verticalAlign = verticalAlign;
    _autoScale = autoScale;
    _completeCallback = std::move(onComplete);
    // A time left from an earlier run would be taken off the new duration.
    _prevCurrTime.reset();
    whenLoaded(*this, &IsoEffect::begin);

    _followingCamera = followCamera;
    if (followCamera) {
        World::instance().events().addEventListener(Event::CHANGE, this, &IsoEffect::followCamera);
        // The class name is needed because the parameter hides the method. This call places the
        // emitter without waiting for the camera to change.
        IsoEffect::followCamera();
    }
}

// Runs the step at once when addArtLoadedListener answers false, and otherwise leaves it to the
// listener. Without an art instance the step is not run.
void IsoEffect::whenLoaded(const IsoVisual& owner, void (IsoEffect::*step)()) {
    if (owner.artAssetInstance && !owner.artAssetInstance->addArtLoadedListener({this, step}))
        (this->*step)();
}

const platform::XmlNode* IsoEffect::config() const {
    const auto* info = artAssetInstance ? artAssetInstance->getTextureInfo() : nullptr;
    return info ? info->extraData.get() : nullptr;
}

void IsoEffect::begin() {
    if (disposed())
        return;
    double duration = 0;
    if (const auto* document = config()) {
        const auto* element = document->child("duration");
        duration = element ? toNumber(element->attribute("value")) : 0;
    }
    if (duration > ENDLESS) {
        _currDuration = duration;
        // Out of view, the effect ages from now on, although addedToView has yet to start it.
        if (!onScreen)
            _prevCurrTime = Clock::currentTimeMS();
    }
    if (attachToObject)
        whenLoaded(*attachToObject, &IsoEffect::fitToParent);
}

void IsoEffect::fitToParent() {
    if (!attachToObject || !attachToObject->artAssetInstance || !attachToObject->artAssetInstance->localRect)
        return;
    const auto parent = *attachToObject->artAssetInstance->localRect;

    // The larger ratio wins, so that the effect covers the parent: 100x50 on a parent of 200 x 150
    // gives max(2, 3) = 3. A size of 0 under a positive side gives infinity, which the check below
    // drops.
    if (const auto size = split(_autoScale, "x"); size.size() >= 2) {
        const double scale =
            std::max(parent.getWidth() / toNumber(size[0]), parent.getHeight() / toNumber(size[1]));
        if (std::isfinite(scale)) {
            setScaleX(scale);
            setScaleY(scale);
        }
    }
    if (_verticalAlign != VERTICAL_ALIGN_CENTER) {
        const int edge = _verticalAlign == VERTICAL_ALIGN_BOTTOM ? parent.y2 : parent.y1;
        setPosition(0, edge + attachToObject->imageOffsetY());
    }
}

std::shared_ptr<gpu::DisplayObject> IsoEffect::visual() const {
    return effect;
}

void IsoEffect::setVisual(std::shared_ptr<gpu::DisplayObject> visual) {
    effect = std::dynamic_pointer_cast<gpu::ParticleSystem>(visual);
}

gpu::TexturePtr IsoEffect::texture() const {
    return effect ? effect->texture() : nullptr;
}

void IsoEffect::updateOnScreen(const IntRect& view) {
    IsoVisual::updateOnScreen(view);
    // An effect that follows the camera counts as on screen wherever the view is.
    onScreen = onScreen || _followingCamera;
}

void IsoEffect::addedToView() {
    if (!effect)
        return;
    if (_currDuration == ENDLESS) {
        if (!effect->isEmitting())
            effect->start();
        return;
    }

    // With 5 s left at 2000 ms and a return at 5500 ms, 1.5 s remain. The exchange clears the
    // time, so that the same gap is not taken off twice.
    if (const auto since = std::exchange(_prevCurrTime, std::nullopt))
        _currDuration = std::max(0.0, _currDuration - (Clock::currentTimeMS() - *since) / 1000);
    if (_currDuration > 0 || effect->numParticles() > 0) {
        if (!effect->isEmitting())
            effect->start(_currDuration);
        effect->addEventListener(Event::COMPLETE, this, &IsoEffect::complete);
    } else {
        // The time ran out unseen and no particles are left. Completion is scheduled rather than
        // called here, as it may remove this object.
        Clock::schedule({this, &IsoEffect::complete}, 0ms);
        effect->stop(true);
    }
}

void IsoEffect::disposeVisual() {
    if (!effect)
        return;
    // A time already set means that the pause has begun, so a second call does not move its start.
    if (_currDuration != ENDLESS && !_prevCurrTime) {
        _currDuration = effect->emissionTime();
        _prevCurrTime = Clock::currentTimeMS();
    }
    effect->removeEventListener(Event::COMPLETE, this, &IsoEffect::complete);
    if (!disposed())
        return;

    // Leaving the view keeps the effect for a later return, while disposal hands it to the pool
    // under its art id. Without a world, it is let go here.
    auto released = std::move(effect);
    if (auto* world = World::existing(); world && artAssetInstance)
        world->objectPool().toPool(std::move(released), artAssetInstance->artAsset()->artAssetId());
}

/// Art that completes later finds the effect disposed or detached, and leaves it alone.
void IsoEffect::dispose() {
    if (auto* world = World::existing())
        world->events().removeEventListener(Event::CHANGE, this, &IsoEffect::followCamera);
    _completeCallback = nullptr;
    IsoVisual::dispose();
}

void IsoEffect::syncDepth() {
    if (effect)
        effect->setDepth(depth());
}

void IsoEffect::updateVisualScale() {
    if (!effect)
        return;
    effect->setScaleX(scaleX());
    effect->setScaleY(scaleY());
}

void IsoEffect::followCamera() {
    if (!effect)
        return;
    const auto& camera = World::instance().camera();
    // A tile difference of (2, 0) gives (96, 48), which puts the emitter at (-96, 48).
    const auto offset =
        CoordinateConvertor::convertFromTileToWorldPixels({x() - camera.x(), y() - camera.y()});
    effect->setEmitter({-offset.x, offset.y});
}

void IsoEffect::complete() {
    if (disposed())
        return;
    // The callback may drop the last owner.
    const auto self = weak_from_this().lock();
    if (effect)
        effect->removeEventListener(Event::COMPLETE, this, &IsoEffect::complete);
    _completeCallback();
    // The callback may have disposed the effect, so this is asked again before the removal.
    if (_killSelf && !disposed())
        World::instance().removeObject(*this, true);
}

} // namespace mirel::gpurenderer
