/*
 * Keeps clouds for some of the covered tiles and stamps those near the camera into batches.
 * `createFog` asks for the pictures; when the last has answered they become one atlas, and
 * `buildFog` sorts the tiles and places the clouds. From then on `tilesUpdated` renews clouds
 * around revealed ground, while `update` drifts the batches and carries on the pass that refills
 * them. `_sections` owns the clouds; the tile map and `_toRender` hold bare pointers to them, so a
 * pass under way is dropped before clouds are cleared or renewed.
 */
#include "game/module/fogofwar/FoWView.h"

#include "engine/display/Layout.h"
#include "foundation/Clock.h"
#include "game/module/exploration/RevealMask.h"
#include "game/module/fogofwar/FoWBatch.h"
#include "game/module/fogofwar/FoWTileHelper.h"
#include "gpurenderer/textureAtlas/BundleDynamicAtlas.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "loading/XResourceLoader.h"
#include "platform/AmbientSteps.h"
#include "platform/Random.h"
#include "platform/display/BitmapData.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/Renderer.h"
#include "platform/gpu/TextureAtlas.h"

#include <unordered_set>

namespace mirel::game {

using gpurenderer::World;
using platform::Random;

namespace {

/// Holds for every lining layer that is drawn at all, whatever its row says.
constexpr int LINING_DENSITY = 7;
/// Further out than this the clouds stand still.
constexpr double MIN_DRIFT_ZOOM = 0.5;
/// From a tile's top corner to its middle.
constexpr Point TILE_MIDDLE{0, 16};

double randomSign() {
    return Random::below(2) == 0 ? 1 : -1;
}

double randomShift(double variance) {
    const double sign = randomSign();
    return Random::next() * variance * sign;
}

double cameraZoom() {
    return World::instance().camera().getZoom();
}

Rectangle cameraView() {
    return World::instance().camera().getViewableArea().rect();
}

} // namespace

// The image is shared, so position and both scales are set for every stamp; otherwise the cloud
// would take over those of the one drawn before it.
void FoWSection::draw() const {
    image->setPosition(position);
    image->setScaleX(scale.x);
    image->setScaleY(scale.y);
    batch->addImage(*image);
}

// The margin is needed on both sides, because a mirrored cloud reaches left from its position and
// a plain one right. A cloud 200 wide counts from 200 pixels outside the view.
bool FoWSection::isNear(const Rectangle& view) const {
    return view.inflated(size.x, size.y).contains(position);
}

void FoWView::onCreated() {
    setTouchable(false);
    // Only sets a flag, so that many changes in one frame cost one pass.
    World::instance().events().addEventListener(Event::CHANGE, this, [this] { _updatePending = true; });
    Clock::addEnterFrameCallBack({this, &FoWView::update});
    if (auto* layout = engine::Layout::latestInstance()) {
        layout->addZoomChangeEvent({this, &FoWView::onZoomChanged});
        layout->addPanEvents({this, [this] { _driftOn = false; }},
                             {this, [this] { _driftOn = _driftOn || cameraZoom() >= MIN_DRIFT_ZOOM; }});
    }
}

void FoWView::render(gpu::Painter& painter, const gpu::Placement& placement) {
    // The world beneath changes less often than the drift: a kept picture holds it apart from the clouds.
    if (getNumFogObjectsOnScreen() == 0)
        return Sprite::render(painter, placement);
    auto& renderer = painter.renderer();
    renderer.markBeneath();
    Sprite::render(painter, placement);
    // At a step, the clouds as the next step that moves them will place them: a kept picture paints that
    // ahead, over the frames between.
    if (!_driftOn || platform::FrameLoop::instance().frame() % DRIFT_STEP_FRAMES != 0 || !renderer.beginAhead())
        return;
    const auto moves = [this](int frames) {
        return std::ranges::any_of(_batches, [&](const auto& batch) {
            return batch->visible() && batch->shownAfter(frames) != batch->position();
        });
    };
    // Tries 10, 20 and 30 frames on and stops at the first that moves a visible batch; if none
    // does, it settles for 40 without testing it.
    int frames = DRIFT_STEP_FRAMES;
    while (frames < MAX_STEPS_AHEAD * DRIFT_STEP_FRAMES && !moves(frames))
        frames += DRIFT_STEP_FRAMES;
    for (const auto& batch : _batches)
        if (batch->visible() && batch->alpha() > 0)
            batch->renderAt(painter, batch->placedIn(placement, batch->shownAfter(frames)));
    renderer.endAhead();
}

void FoWView::onZoomChanged() {
    const bool isClose = cameraZoom() >= MIN_DRIFT_ZOOM;
    if (_previousZoom && isClose != (*_previousZoom >= MIN_DRIFT_ZOOM))
        _driftOn = isClose;
    _previousZoom = cameraZoom();
}

void FoWView::createFog(const FoWType& fog) {
    cleanUpOldFog();
    _fog = &fog;

    // All are counted before the first is asked for, which may answer at once.
    Strings names;
    // A texture that several layers use is listed once, so `awaited` equals the number of
    // requests.
    for (const auto* family : {&fog.edgeFog, &fog.liningFog, &fog.innerFog})
        for (const auto* layer : *family)
            for (const std::string& name : layer->textures)
                if (!mirel::contains(names, name))
                    names.push_back(name);
    _loads = std::make_unique<Loads>();
    _loads->awaited = names.size();

    auto& loader = loading::XResourceLoader::instance();
    for (const std::string& name : names) {
        // The name is captured by value, since the answer may come after `names` is gone.
        const auto take = [this, name](const loading::XResource& picture) { onPictureLoaded(name, picture); };
        loader.loadImage(FoWLayerType::getTextureURN(name), {_loads.get(), take}, loader.DEFAULT_PRIORITY,
                         false);
    }
}

void FoWView::onPictureLoaded(const std::string& name, const loading::XResource& picture) {
    if (picture.success())
        _loads->items.emplace_back(picture.bitmapData()->premultiplied(), name);
    // A failed picture counts as an answer too, or one missing file would hold back the whole fog.
    // If none has loaded, no atlas is made and no cloud is placed.
    if (--_loads->awaited > 0 || _loads->items.empty())
        return;
    _atlas = gpurenderer::BundleDynamicAtlas::makeAtlas(_loads->items);
    _loads->items.clear();
    if (const auto mask = RevealMask::current())
        buildFog(*mask);
}

// Pointers go before what they point to: the pass and the tile map refer to clouds, and the clouds
// refer to batches and images. Dropping `_loads` also cuts off the answers still on their way.
void FoWView::cleanUpOldFog() {
    restartPass();
    removeChildren();
    _sectionByTile.clear();
    _sections.clear();
    _batches.clear();
    _imageByName.clear();
    _atlas.reset();
    _loads.reset();
    _fog = nullptr;
}

void FoWView::buildFog(const RevealMask& mask) {
    Tiles edge;
    Tiles lining;
    std::vector<Tiles> inner(_fog->innerFog.size());
    // Each covered tile lands in one list at most, tested from the edge inwards. Placing the lists
    // in that order with `ON_TOP` puts inner clouds over the lining, and the lining over the edge.
    for (int tile = 0; tile < mask.size(); ++tile) {
        const auto [x, y] = mask.tileAt(tile);
        if (FoWTileHelper::isRevealed(mask, x, y))
            continue;
        if (FoWTileHelper::isTileEdgeTile(mask, x, y))
            edge.push_back(tile);
        else if (FoWTileHelper::isLiningTile(*_fog, mask, x, y))
            lining.push_back(tile);
        else if (const int layer = FoWTileHelper::isValidInnerTile(*_fog, mask, x, y); layer >= 0)
            inner[layer].push_back(tile);
    }

    placeEdge(mask, edge, Depth::ON_TOP);
    placeLining(mask, lining, Depth::ON_TOP);
    for (std::size_t layer = 0; layer < inner.size(); ++layer)
        placeLayer(mask, *_fog->innerFog[layer], _fog->innerFog[layer]->density, inner[layer], Depth::ON_TOP);
}

void FoWView::tilesUpdated(const Tiles& revealedTiles) {
    const auto mask = RevealMask::current();
    if (!_fog || !mask)
        return;
    // Has to come before the clouds change: new ones go in at the front, which would shift the
    // index where a running pass goes on.
    restartPass();

    // With an inner distance of 3, a lining distance of 5 and cells of 4, the reach is 9, and the
    // square runs from 9 tiles before the centre to 8 after it.
    const int reach = std::max(_fog->innerDistance, _fog->liningDistance) + exploreCellSize();
    // Starts with the revealed tiles, which are dealt with on their own below, and then keeps
    // overlapping squares from handling a tile twice.
    std::unordered_set<int> seen(revealedTiles.begin(), revealedTiles.end());
    Tiles edge;
    Tiles lining;
    const auto renew = [&](int x, int y) {
        const int tile = mask->indexOf(x, y);
        // A tile that still had a cloud only loses it here; just the bare ones go on to be sorted
        // into edge or lining.
        if (!mask->contains(x, y) || FoWTileHelper::isRevealed(*mask, x, y) || !seen.insert(tile).second ||
            removeSectionAt(tile))
            return;
        if (FoWTileHelper::isTileEdgeTile(*mask, x, y))
            edge.push_back(tile);
        else if (FoWTileHelper::isLiningTile(*_fog, *mask, x, y))
            lining.push_back(tile);
    };
    for (const int tile : revealedTiles) {
        removeSectionAt(tile);
        const TilePoint centre = mask->tileAt(tile);
        for (int y = centre.y - reach; y < centre.y + reach; ++y)
            for (int x = centre.x - reach; x < centre.x + reach; ++x)
                renew(x, y);
    }

    // The reverse of the order in `buildFog`: each cloud goes in at the front, so the edge, placed
    // last, still ends up beneath the lining.
    placeLining(*mask, lining, Depth::BENEATH);
    placeEdge(*mask, edge, Depth::BENEATH);
}

/// Answers whether the tile had a cloud. It stays on screen until the next pass ends.
bool FoWView::removeSectionAt(int tile) {
    // Taking the entry out frees the tile for a new cloud at once, while `_sections` goes on
    // owning the old one until `continuePass` erases it.
    const auto entry = _sectionByTile.extract(tile);
    if (entry)
        entry.mapped()->needsRemoval = true;
    return !entry.empty();
}

void FoWView::placeEdge(const RevealMask& mask, const Tiles& tiles, Depth depth) {
    for (const auto* layer : _fog->edgeFog)
        placeLayer(mask, *layer, layer->density, tiles, depth);
}

void FoWView::placeLining(const RevealMask& mask, const Tiles& tiles, Depth depth) {
    for (const auto* layer : _fog->liningFog)
        placeLayer(mask, *layer, layer->density > 0 ? LINING_DENSITY : 0, tiles, depth);
}

void FoWView::placeLayer(const RevealMask& mask, const FoWLayerType& layer, int density, const Tiles& tiles,
                         Depth depth) {
    // A density of 0 must not reach the loop, which would never advance, nor an empty texture list
    // the random pick.
    if (!_atlas || density <= 0 || layer.textures.empty())
        return;
    FoWBatch& batch = batchFor(layer.movement);
    const Rectangle view = cameraView();
    // The density steps through the list and not across the map: at 7, a list of 20 tiles offers
    // those at 0, 7 and 14. A tile holds one cloud, so an earlier layer wins it.
    for (std::size_t index = 0; index < tiles.size(); index += density) {
        const int tile = tiles[index];
        auto section = _sectionByTile.contains(tile) ? nullptr : makeSection(mask, layer, tile);
        if (!section)
            continue;
        section->batch = &batch;
        // Stamped right away so that it shows before the next pass. That pass then stamps all
        // clouds again in the order of `_sections`, which brings a `BENEATH` cloud to its proper
        // depth within its batch.
        if (section->isNear(view))
            section->draw();
        _sectionByTile[tile] = section.get();
        _sections.insert(depth == Depth::ON_TOP ? _sections.end() : _sections.begin(), std::move(section));
    }
}

/// Null when the picture that it draws has not loaded.
std::unique_ptr<FoWSection> FoWView::makeSection(const RevealMask& mask, const FoWLayerType& layer,
                                                 int tile) {
    const Point jitter{randomShift(layer.xVariance), randomShift(layer.yVariance)};
    auto* image = imageNamed(layer.textures[Random::below(std::ssize(layer.textures))]);
    if (!image)
        return nullptr;

    // A mirrored cloud has a negative x scale and grows leftwards from its position. Centred on
    // 100 and 80 wide, a plain one starts at 60 and a mirrored one at 140, and both cover 60 to
    // 140.
    const double mirror = randomSign();
    const Rectangle picture = image->localBounds();
    const Point size{std::abs(picture.width * layer.xScale), std::abs(picture.height * layer.yScale)};
    const auto [x, y] = mask.tileAt(tile);
    const Point centre = gpurenderer::CoordinateConvertor::convertFromTileToWorldPixels(Point(x, y)) +
                         TILE_MIDDLE + jitter + FoWTileHelper::getFogOffset(mask, x, y, size);
    return std::make_unique<FoWSection>(FoWSection{.position = centre - Point(size.x * mirror, size.y) / 2,
                                                   .scale = {layer.xScale * mirror, layer.yScale},
                                                   .size = size,
                                                   .image = image});
}

// Batches are children in the order in which their movement is first used, so clouds of different
// movements overlap by that order and not by `_sections`.
FoWBatch& FoWView::batchFor(const std::string& movementType) {
    const auto found = std::ranges::find(_batches, movementType, &FoWBatch::getMovementType);
    if (found != _batches.end())
        return **found;
    addChild(_batches.emplace_back(create<FoWBatch>(movementType, *_fog)));
    return *_batches.back();
}

gpu::Image* FoWView::imageNamed(const std::string& name) {
    auto& image = _imageByName[name];
    if (!image)
        if (auto texture = _atlas->getTexture(name))
            image = create<gpu::Image>(std::move(texture));
    return image.get();
}

// Counts the stamps in the batches, which may include clouds that have left the view since the
// last pass.
int FoWView::getNumFogObjectsOnScreen() const {
    std::size_t count = 0;
    for (const auto& batch : _batches)
        count += batch->numQuads();
    return static_cast<int>(count);
}

void FoWView::update() {
    if (_driftOn) {
        // Every batch steps in the same frame, so that what lies under the mist is painted once for all, and
        // in a frame of the ambient steps, so that the world's slow motion is painted with it: by the frame's
        // number, however long a pan stopped the drift.
        static_assert(DRIFT_STEP_FRAMES % platform::AmbientSteps::FRAMES == 0);
        const bool shown = platform::FrameLoop::instance().frame() % DRIFT_STEP_FRAMES == 0;
        // Called in every frame, as the phase has to advance even when the clouds are not moved.
        for (const auto& batch : _batches)
            batch->drift(shown);
    }

    // The flag is read and cleared only between passes, so a change during a pass stays pending
    // and starts another one after it.
    if (!_nextSection && std::exchange(_updatePending, false))
        _nextSection = 0;
    if (_nextSection)
        continuePass();
}

void FoWView::restartPass() {
    _updatePending = true;
    _nextSection.reset();
    _toRender.clear();
}

// Looks at up to 350 clouds a frame, so 1000 take three frames. Until the last of these the
// batches keep their old stamps.
void FoWView::continuePass() {
    const Rectangle view = cameraView();
    std::size_t& next = *_nextSection;
    for (std::size_t checked = 0; checked < OBJECTS_TO_CHECK && next < _sections.size(); ++checked) {
        const FoWSection& section = *_sections[next];
        if (section.needsRemoval) {
            // The next cloud moves into this index, so `next` stays; the removal still counts
            // towards the frame's limit.
            _sections.erase(_sections.begin() + static_cast<std::ptrdiff_t>(next));
            continue;
        }
        if (section.isNear(view))
            _toRender.push_back(&section);
        ++next;
    }
    if (next < _sections.size())
        return;

    // Emptying and refilling happen in the same frame, so the fog is never drawn half filled. The
    // pointers in `_toRender` still hold, because a cloud is marked for removal only after
    // `restartPass` has emptied that list.
    for (const auto& batch : _batches)
        batch->reset();
    for (const FoWSection* section : _toRender)
        section->draw();
    _toRender.clear();
    _nextSection.reset();
}

} // namespace mirel::game
