#include "gpurenderer/world/WorldAnimationJuggler.h"

#include "gpurenderer/world/IsoEffect.h"
#include "gpurenderer/world/IsoObject.h"
#include "gpurenderer/world/PoolableImages.h"
#include "gpurenderer/world/World.h"
#include "platform/AmbientSteps.h"
#include "platform/gpu/ParticleSystem.h"


namespace mirel::gpurenderer {

namespace {

void advance(IsoObject& object, double seconds) {
    const auto movie = std::dynamic_pointer_cast<PoolableAnimatedImage>(object.image);
    if (!movie || !object.isAnimating() || !movie->isPlaying())
        return;
    const double step = seconds + object.animationExtraTime();
    object.setAnimationExtraTime(0);
    movie->advanceTime(step);
}

void advance(IsoEffect& effect, double seconds) {
    // A building's sparkles or dust play by themselves: their particles live on every frame, but their picture
    // changes only in the frames of ambient steps, so that the frames between paint nothing for them.
    if (const auto system = effect.effect) {
        system->holdPicture(!platform::AmbientSteps::now());
        system->advanceTime(seconds);
    }
}

} // namespace

void WorldAnimationJuggler::advanceTime(double seconds) {
    if (!_world.animationsEnabled)
        return;
    // A completion may remove any number of visuals. They leave this clock at once, and live to the frame's
    // end.
    // Into the room of the last frame's copy: a new one each frame made the heap gather its free blocks.
    std::vector<IsoVisual*> shown = std::move(_shown);
    shown.assign(_world.shownObjects().begin(), _world.shownObjects().end());
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        auto& visual = **it;
        if (!isObjectInPool(visual) || !visual.onScreen || !visual.enableAnimation())
            continue;
        if (auto* object = dynamic_cast<IsoObject*>(&visual))
            advance(*object, seconds);
        else if (auto* effect = dynamic_cast<IsoEffect*>(&visual))
            advance(*effect, seconds);
    }
    _shown = std::move(shown);
}

} // namespace mirel::gpurenderer
