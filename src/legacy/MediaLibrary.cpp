/*
 * Keeps one shared Art per sprite id and makes copies for users that need their own address or
 * scale. getArtAtIndex registers a provisional art for a valid id that has no definition yet, and
 * addArtAsset later fills that same object, so those who hold it get the new data. Copies are
 * separate objects, which invalidateClones refreshes. loadMap stands apart: its picture goes to
 * the place view and not into the storage.
 */
#include "legacy/MediaLibrary.h"

#include "engine/Command.h"
#include "engine/display/PlaceView.h"
#include "engine/loading/WorldLoadingModel.h"
#include "engine/place/GameObjectOld.h"
#include "engine/place/SPlaceOld.h"
#include "foundation/Log.h"
#include "loading/XResourceLoader.h"

#include <cmath>

namespace mirel::legacy {

// Neither art is added to the storage, and isValidArtId refuses both ids, so getArtAtIndex will
// not register an art under them.
void MediaLibrary::onCreated() {
    _noArt = create<Art>(Art::Definition{.spriteId = "-1:-1",
                                         .name = "none",
                                         .origin = ArtOriginMode::ORIGIN_CENTER,
                                         .priority = loading::LoadPriority::NEVER_0});
    _blankArt = create<Art>(Art::Definition{.spriteId = "-1",
                                            .scale = {0.0625, 0.0625},
                                            .name = "blank",
                                            .origin = ArtOriginMode::ORIGIN_TOP_LEFT});
}

bool MediaLibrary::isValidArtId(std::string_view spriteId) {
    // Refuses "-1" anywhere in the id, so "3:-12" fails as well as "-1:-1". "12:3" passes.
    if (contains(spriteId, "-1") || spriteId == "0:0")
        return false;
    const Strings parts = split(spriteId, ":");
    return !std::isnan(toNumber(parts[0])) && !std::isnan(toNumber(pieceAt(parts, 1)));
}

std::shared_ptr<Art> MediaLibrary::findArt(std::string_view spriteId) const {
    return std::dynamic_pointer_cast<Art>(getAssetByID(spriteId));
}

// Null for an invalid id that is not stored; MediaArtInstance then shows the blank art.
std::shared_ptr<Art> MediaLibrary::getArtAtIndex(const std::string& spriteId) {
    if (!findArt(spriteId) && isValidArtId(spriteId))
        addArtAsset({.spriteId = spriteId,
                     .name = "no definition " + spriteId,
                     .priority = loading::LoadPriority::NEVER_0});
    return findArt(spriteId);
}

void MediaLibrary::addArtAsset(Art::Definition definition) {
    const auto known = findArt(definition.spriteId);
    if (!known)
        return addAsset(create<Art>(std::move(definition)));

    // The art is changed in place because instances hold pointers to it. Its id is then read from
    // the art, as the definition has been moved away.
    known->initialize(std::move(definition));
    invalidateClones(known->artIndex());
    forceReload();
}

void MediaLibrary::invalidateClones(const std::string& spriteId) {
    auto* engine = engine::Command::existing();
    if (!engine)
        return;
    for (const auto& object : engine->sPlaceOld().gobs()) {
        auto& instance = object->artInstance();
        // A copy is bound under the id of its source, which is how it is found here. The art and
        // the instance are both marked, the latter so that its consumer is told.
        if (instance.artIndex() == spriteId && instance.src()) {
            instance.src()->invalidate();
            instance.invalidate();
        }
    }
}

void MediaLibrary::createSpriteAnim(const std::string& spriteId, int frames, int columns, int rows,
                                    int intervalMs) {
    const auto art = findArt(spriteId);
    if (!art)
        return Log::error("received sprite anim data for sprite which does not exist " + spriteId);
    art->setAnimationParams(frames, columns, rows, intervalMs);
    art->invalidate();
}

// Gives a reference to the stored art itself, never a copy, which lets getSettingsTransformClone
// compare addresses.
Art& MediaLibrary::sourceArt(const std::string& spriteId) const {
    if (const auto art = findArt(spriteId))
        return *art;
    Log::warn("unable to locate unknown art index: " + spriteId);
    return *_noArt;
}

std::shared_ptr<Art> MediaLibrary::getSettingsTransformClone(const std::shared_ptr<Art>& target, Point scale,
                                                             int originCode, int mirror) {
    // The shared art is copied first, or every user of the sprite would be rescaled. A target that
    // is already a copy is changed in place.
    const auto art = &sourceArt(target->artIndex()) == target.get() ? target->clone() : target;
    art->_objectScale = scale;
    // Starts from the definition and not from the current scale, so repeated calls do not add up:
    // a definition of 2 and a scale of 1.5 give 3 each time.
    art->scaleX = art->_definition.scale.x * scale.x;
    art->scaleY = art->_definition.scale.y * scale.y;
    art->originMode = ArtOriginMode::fromInt(originCode, target->originMode.offset);
    art->mirror = mirror;
    art->invalidate();
    return art;
}

std::shared_ptr<Art> MediaLibrary::getUrlClone(const std::string& spriteId, std::string url) {
    return sourceArt(spriteId).clone(std::move(url), true);
}

void MediaLibrary::loadMap(const std::string& url) {
    Log::info("loading map: " + url);
    const auto onComplete = [this](const loading::XResource& resource) { setLoadedMapArt(resource); };
    // Replacing the request drops the one before it, which owned the callback of an earlier map.
    loading::XResourceLoader::instance().loadImage(url, {&_mapRequest.emplace(), onComplete},
                                                   loading::LoadPriority::IMMEDIATE_1000);
}

void MediaLibrary::setLoadedMapArt(const loading::XResource& resource) {
    if (!resource.success())
        return Log::error("The map could not be loaded: " + resource.url());

    Log::info("loaded map");
    auto& engine = engine::Command::instance();
    // The view gets its new ground before the height change is announced, and the loading model,
    // if there is one, hears of the map last.
    engine.placeView().reset(resource.bitmapData());
    engine.sPlaceOld().heightChange();
    if (auto* load = engine.worldLoadingModel())
        load->setMapLoaded();
}

void MediaLibrary::clear() {
    _mapRequest.reset();
    clearStorage();
    // The library gives up its place as the instance now but is itself released at the end of the
    // frame, so this call can still return into it.
    releaseAtFrameEnd(releaseInstance());
}

} // namespace mirel::legacy
