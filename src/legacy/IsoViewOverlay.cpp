/*
 * Lays the software isometric picture over the live stage and keeps it in step with the world that
 * the GPU renderer draws. A console command picks the mode; `show` makes the canvas and view,
 * builds a map from the live tiles and hooks `onFrame`, which then copies camera, decals, objects
 * and hover into the view before it redraws. Blits and decals persist between frames, keyed by
 * their visual, so that an object is marked dirty only when its picture, place or highlight
 * changes. The view's buffers take plain pointers to blits and lights owned here, so an entry must
 * leave the buffers before it is freed. `hide` takes everything down again, and a change of place
 * goes through `hide` and `show`.
 */
#include "legacy/IsoViewOverlay.h"

#include "engine/Command.h"
#include "engine/console/Diagnostics.h"
#include "engine/display/LayerManager.h"
#include "engine/display/ViewModeEnum.h"
#include "engine/place/GameObject.h"
#include "foundation/Log.h"
#include "game/module/avatar/AvatarObject.h"
#include "game/module/toons/ToonStage.h"
#include "gpurenderer/art/ArtAssetInstance.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/map/MapTileHandler.h"
#include "gpurenderer/world/IsoObject.h"
#include "gpurenderer/world/World.h"
#include "iso/world/BuildableObject.h"
#include "iso/world/DecalObject.h"
#include "iso/world/SceneryObject.h"
#include "legacy/IsoView.h"
#include "legacy/decals/DecalEffect.h"
#include "legacy/iso/decals/DecalManager.h"
#include "legacy/iso/terrain/IsoMap.h"
#include "legacy/iso/terrain/IsoTileStyle.h"
#include "loading/CMS.h"
#include "loading/FileManifest.h"
#include "loading/XResourceLoader.h"
#include "platform/display/BitmapData.h"
#include "platform/display/RasterImage.h"
#include "platform/gpu/Scene.h"
#include "platform/gpu/Texture.h"

#include <cmath>

namespace mirel::legacy {
namespace {

using display::RasterImage;
using engine::ViewModeEnum;
using gpurenderer::IsoVisual;

/// Square source art of terrain styles, and of decals per cell.
constexpr int STYLE_ART_SIDE = 64;
// Texture pixels across one cell of ground, from which `syncDecals` works out how many cells a
// decal covers.
constexpr int LIVE_TILE_WIDTH = 64;
constexpr std::uint32_t FIRST_EDGED_STYLE = 16;
// Far below the whole step between rows of tiles, so an attached object sorts just in front of its
// parent without passing the next row.
constexpr double ATTACHED_SORT_STEP = 0.001;
constexpr std::int32_t NOISE_SEED = 7;
// Compared with an object's `contentUid`; each match gets a glow.
constexpr std::string_view LAMP = "lamp_post";
// In world pixels, so it is multiplied by the zoom before use, as is the flame's drop.
constexpr double GLOW_RADIUS = 70;
constexpr std::uint32_t GLOW_COLOR = 0xFFD98A;
constexpr double GLOW_STRENGTH = 0.5;
/// Where a lamp's flame sits below the top of its art, in world pixels.
constexpr double FLAME_DROP = 14;
/// A warm late-afternoon grade over the whole picture; the lamps' glow comes after it.
constexpr display::ColorMatrix EVENING = {1.04, 0.02, 0, 0, 6, 0, 0.98, 0.02, 0, 2, 0, 0.02, 0.86, 0, -4, 0, 0, 0, 1, 0};
// Multiplies each colour channel by 1.14 and adds 16, so 100 becomes 130; alpha is left as it is.
constexpr display::ColorMatrix HIGHLIGHT = {1.14, 0, 0, 0, 16, 0, 1.14, 0, 0, 16, 0, 0, 1.14, 0, 16, 0, 0, 0, 1, 0};

// Serves both ways: `command` looks a mode up by its word, and `nameOf` finds the word for a mode.
constexpr std::pair<std::string_view, const ViewModeEnum*> MODES[] = {
    {"flat", &ViewModeEnum::FLAT_ISO}, {"stepped", &ViewModeEnum::STEPPED}, {"sloped", &ViewModeEnum::SLOPED},
    {"top", &ViewModeEnum::TOP},       {"side", &ViewModeEnum::SIDE},       {"rotated", &ViewModeEnum::TOP_ROTATED},
};

// Compares the modes by value, not by address, and falls back to "top" for one that the table
// lacks.
std::string_view nameOf(const ViewModeEnum& mode) {
    for (const auto& [name, value] : MODES) {
        if (*value == mode)
            return name;
    }
    return "top";
}

/// World pixels down the screen from one row of tiles to the next.
constexpr double ROW_HEIGHT = 16;

/// How many rows of ground below the point that the world places it by a figure's drawing reaches, down to
/// its feet; none for what is not a figure.
double rowsToFeet(const IsoVisual& visual) {
    // Only avatars and toons count as walking; buildings and scenery get 0 and sort by footprint
    // alone.
    const bool walks =
        visual.objType() == game::AvatarObject::OBJ_TYPE || visual.objType() == game::ToonObject::OBJ_TYPE;
    const auto* art = visual.artAssetInstance.get();
    if (!walks || !art || !art->localRect)
        return 0;
    // A drawing that ends 24 pixels below its anchor reaches 24 / 16 = 1.5 rows further down. One
    // that ends above the anchor gives 0, never a step back.
    return std::max(0.0, (art->localRect->y2 + visual.imageOffsetY()) / ROW_HEIGHT);
}

/// What the world draws for it: the frame of its art, or, for a toon, the picture that its figure last drew,
/// which the world shows at its scale.
gpu::TexturePtr pictureOf(const IsoVisual& visual) {
    // May return null, so callers test the result before they hand the visual to `updateBlit`,
    // which dereferences it.
    const auto* art = visual.artAssetInstance.get();
    if (auto texture = art ? art->getTexture() : nullptr)
        return texture;
    return visual.objType() == game::ToonObject::OBJ_TYPE ? visual.texture() : nullptr;
}

/// The tile whose live anchor is that world pixel.
Point liveToTile(Point pixel) {
    // Inverts the live layout, where tile (x, y) has its anchor at ((x - y + 1) * 32, (x + y + 1)
    // * 16). Pixel (96, 80) gives across 2 and down 4, hence tile (3, 1). The result keeps its
    // fraction for points between anchors.
    const double across = pixel.x / 32 - 1;
    const double down = pixel.y / 16 - 1;
    return {(across + down) / 2, (down - across) / 2};
}

/// Square art of `side` pixels from a diamond drawn flat on the ground.
std::shared_ptr<RasterImage> squareFromDiamond(const RasterImage& diamond, int side) {
    auto square = std::make_shared<RasterImage>(side, side);
    const double w = diamond.width;
    const double h = diamond.height;
    // Maps the square onto the diamond: (0, 0) goes to the top corner (w / 2, 0), (side, 0) to the
    // right corner (w, h / 2) and (0, side) to the left corner (0, h / 2). Drawing needs the way
    // from diamond to square, hence the inverse below.
    const Matrix toDiamond{w / 2 / side, h / 2 / side, -w / 2 / side, h / 2 / side, w / 2, 0};
    square->draw(diamond, toDiamond.inverted(), display::RasterBlend::NORMAL, {}, true);
    return square;
}

// Works on a copy and leaves the plain picture untouched, so that a highlight can be dropped by
// going back to it and never builds up.
std::shared_ptr<display::BitmapData> brightened(const display::BitmapData& plain) {
    RasterImage image = RasterImage::fromBitmap(plain);
    image.applyColorMatrix(image, image.rect(), 0, 0, HIGHLIGHT);
    return image.toBitmap();
}

std::shared_ptr<display::BitmapData> glowPicture(double zoom) {
    // At least 2, so that a tiny zoom still gives a picture with some pixels in it. At zoom 0.5
    // the radius is 35 and the picture 70 by 35.
    const int radius = std::max(2, int(GLOW_RADIUS * zoom));
    RasterImage glow(2 * radius, radius);
    for (int y = 0; y < glow.height; ++y) {
        for (int x = 0; x < glow.width; ++x) {
            // An ellipse twice as wide as tall, as light spreads on the ground.
            const double dx = (x + 0.5 - radius) / radius;
            const double dy = (y + 0.5 - radius / 2.0) / (radius / 2.0);
            // Runs from nearly 1 in the middle to 0 at the rim, and stays 0 in the corners, where
            // the distance exceeds 1. Squared, it fades softly: halfway out the alpha is 0.25 *
            // 0.5 * 255, cut to 31.
            const double fall = std::max(0.0, 1 - std::sqrt(dx * dx + dy * dy));
            glow.setPixel32(x, y, std::uint32_t(fall * fall * GLOW_STRENGTH * 255) << 24 | GLOW_COLOR);
        }
    }
    return glow.toBitmap();
}

} // namespace

// `hide` reaches into the clock, the UI layer and other shared objects, so it runs here only while
// a view is still up.
IsoViewOverlay::~IsoViewOverlay() {
    if (_view)
        hide();
}

// The callback captures nothing and goes through `instance()` on each call.
void IsoViewOverlay::registerConsoleCommand() {
    engine::Diagnostics::registerCommand(
        "isoview", engine::Diagnostics::Argument::Optional,
        Callback<std::string(const std::string&)>::unowned(
            [](const std::string& argument) { return instance().command(argument); }),
        "Lays the software iso view over the stage: flat, stepped, sloped, top, side or rotated; off takes it "
        "away, dirty frames its redrawn regions, pick X Y names the object at that point, lit the one lit under "
        "the pointer");
}

// Returns the text that the console prints. With no argument it toggles: it hides a view that is
// up, and otherwise falls through to show the sloped mode.
std::string IsoViewOverlay::command(const std::string& argument) {
    const std::string word = before(argument, " ");
    if (word == "off" || (word.empty() && _view)) {
        hide();
        return "software view off";
    }
    if (word == "dirty") {
        if (!_view)
            return "the software view is off";
        _view->toggleDirtyRect();
        return "software view regions framed";
    }
    if (word == "pick") {
        // Both coordinates must be given, and they are view-local, as the object buffer is
        // searched with them directly.
        const Strings numbers = split(after(argument, " "), " ");
        if (!_view || numbers.size() != 2)
            return "pick needs the software view and a point";
        const std::string name = pick(Point(toNumber(numbers[0]), toNumber(numbers[1])));
        return name.empty() ? "nothing" : name;
    }
    if (word == "lit") {
        if (!_view)
            return "the software view is off";
        const std::string name = lit();
        return name.empty() ? "nothing is lit" : "lit: " + name;
    }
    const ViewModeEnum* mode = word.empty() ? &ViewModeEnum::SLOPED : nullptr;
    // Leaves `mode` as it was when no word matches: sloped for an empty word, null for an unknown
    // one, which is refused below.
    for (const auto& [name, value] : MODES) {
        if (word == name)
            mode = value;
    }
    if (!mode)
        return "unknown software view mode: " + word;
    if (!gpurenderer::World::instance().getMap())
        return "there is no place to draw";
    // A view that is already up only changes its mode and keeps its map, blits and decals.
    if (_view)
        _view->viewChanged(*mode);
    else
        show(*mode);
    return fmt::format("software view: {}", nameOf(*mode));
}

// Order matters: the mode is set before `build`, which hands the view's projection to the map and
// the tile styles, and the frame callback comes last, when there is a map to draw.
void IsoViewOverlay::show(const ViewModeEnum& mode) {
    _canvas = std::make_shared<display::RasterView>();
    engine::LayerManager::BACKGROUND().addChild(_canvas);
    _view = std::make_unique<IsoView>(_canvas);
    _view->viewChanged(mode);
    const auto& scene = gpu::Scene::instance();
    _view->setSize(scene.stageWidth(), scene.stageHeight());
    _view->allowDraw = true;
    // A static switch shared by all object buffers, so `hide` has to turn it off again.
    ObjectBuffer::allowSlicing() = true;
    // The manager belongs to this view's tile buffer; `hide` clears the pointer before the view is
    // freed.
    DecalEffect::setDecalManager(&_view->tileBuffer().decals());
    build();
    engine::Command::instance().uiLayer().setAnchorSource({this, &IsoViewOverlay::markerAnchor});
    Clock::addEnterFrameCallBack({this, &IsoViewOverlay::onFrame});
}

// Works with or without a view, so "off" may be given twice. The callbacks and the heights request
// go first, so that nothing calls back into a view being taken down.
void IsoViewOverlay::hide() {
    Clock::removeEnterFrameCallBack({this, &IsoViewOverlay::onFrame});
    engine::Command::instance().uiLayer().setAnchorSource(nullptr);
    _heightsRequest.reset();
    // Points into `_blits`, so it must be cleared no later than they are.
    _hovered = nullptr;
    DecalEffect::setDecalManager(nullptr);
    if (_view)
        _view->destroy();
    // The view goes before the blits and lights, because its buffers hold plain pointers to them.
    _view = nullptr;
    _blits.clear();
    _decals.clear();
    _lights.clear();
    if (_canvas && _canvas->parent())
        _canvas->parent()->removeChild(_canvas);
    _canvas = nullptr;
    ObjectBuffer::allowSlicing() = false;
}

// Turns the live place into a software map: style ids, level heights, art for each style and
// lighting. Remembering the place id here lets `onFrame` notice when the player has moved on.
void IsoViewOverlay::build() {
    _placeId = engine::Command::instance().placeId();
    const auto& live = *gpurenderer::World::instance().getMap();
    // At least one tile each way, so that a place of no size still gives a map with one style.
    const auto width = std::uint32_t(std::max(live.mapWidth(), 1));
    const auto height = std::uint32_t(std::max(live.mapHeight(), 1));
    auto map = std::make_shared<IsoMap>(width, height, _view->projection);

    auto ids = std::make_shared<std::vector<std::uint32_t>>(std::size_t(width) * height);
    std::uint32_t highest = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Negative ids become 0, since the id also serves as an index into `styles`. Tiles lie
            // row by row, at x + y * width.
            const auto id = std::uint32_t(std::max(live.drawnId(int(x), int(y)), 0));
            (*ids)[x + std::size_t(y) * width] = id;
            highest = std::max(highest, id);
        }
    }
    map->setStyleMatrix(ids);
    // The ground starts level everywhere; `onHeights` raises single tiles later, if the place has
    // a heights file.
    map->heightMap.assign(ids->size(), LEVEL_HEIGHT);

    // Indexed by style id, hence one longer than the highest. Ids that the map does not use stay
    // null.
    std::vector<std::shared_ptr<IsoTileStyle>> styles(highest + 1);
    const auto& tiles = gpurenderer::MapTileHandler::instance();
    // The set visits each id once, so a style's art is converted once, however many tiles share
    // it.
    for (const std::uint32_t id : std::set<std::uint32_t>(ids->begin(), ids->end())) {
        auto texture = tiles.getTexture(int(id));
        // An id without a texture of its own borrows the first tile's art. If the pixels cannot be
        // read either, the style is still made, but without art.
        if (!texture)
            texture = tiles.getFirstTexture();
        const auto diamond = texture ? RasterImage::fromTexture(*texture) : std::nullopt;
        auto style = std::make_shared<IsoTileStyle>(false, id);
        // Edged ground draws its own shores and verges; only the plain grounds fade into each other.
        style->blend = id < FIRST_EDGED_STYLE ? 1 : 0;
        style->setProjection(&_view->projection);
        if (diamond)
            style->processBitmapData(squareFromDiamond(*diamond, STYLE_ART_SIDE), false);
        styles[id] = std::move(style);
    }
    map->importStyles(styles);
    map->generateNoiseMaps(NOISE_SEED);

    _view->setScale(HEIGHT_SCALE);
    _view->setMap(map);
    _view->setLighting(true);
    _view->addVertexLight(true, 45, 7, 0.8, 0.05, 1, 1, 0.85, "hardlight");
    _view->addColorMatrixFilter(EVENING);

    const std::string heights = fmt::format("heights/{}.txt", engine::Command::instance().placeId());
    // The file is optional: the request is sent only if the manifest is ready and lists it, and
    // otherwise the ground stays level. The reply can come after the first frames have been drawn.
    const auto* files = loading::CMS::isReady() ? loading::CMS::files() : nullptr;
    if (files && files->contains(heights)) {
        _heightsRequest.emplace();
        loading::XResourceLoader::instance().loadText(
            loading::CMS::getFileUri(heights), {&*_heightsRequest, [this](const loading::XResource& reply) {
                                                    if (reply.success())
                                                        onHeights(reply.data());
                                                    else
                                                        Log::warn("the place's heights did not load");
                                                }});
    }
}

// The reply may arrive late, so the view and its map are checked before tiles are changed.
void IsoViewOverlay::onHeights(const std::string& text) {
    if (!_view || !_view->map())
        return;
    // A character a tile, row by row: 0 to 9 and a to z raise it that many units above level ground.
    const Strings rows = split(trim(text), "\n");
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            // An "a" in the third column of the second row raises tile (2, 1) by 10 units. A 0 or
            // any other character, such as a carriage return, counts as no change.
            const int raise = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'z' ? c - 'a' + 10 : 0;
            if (raise > 0)
                _view->tileBuffer().changeTileZ(std::uint32_t(x), std::uint32_t(y), LEVEL_HEIGHT + raise);
        }
    }
}

// The camera comes first because blits are scaled and placed with the zoom that it sets. Hover
// follows the objects, to search this frame's positions, and comes before `update`, so that a new
// highlight shows at once.
void IsoViewOverlay::onFrame() {
    if (!_view)
        return;
    if (engine::Command::instance().placeId() != _placeId) {
        auto* live = gpurenderer::World::instance().getMap();
        // Until the new place has its tiles, nothing is synced and the last picture stays up.
        if (!live || !live->getTileIdMap())
            return;
        // Refers to the mode object itself, not to the shared pointer, so it still names the old
        // mode after `hide` has set that pointer back to `TOP`.
        const ViewModeEnum& mode = IsoView::VIEW_MODE();
        hide();
        return show(mode);
    }
    followCamera();
    syncDecals();
    syncObjects();
    syncHover();
    _view->update();
}

void IsoViewOverlay::followCamera() {
    auto& world = gpurenderer::World::instance();
    const auto& scene = gpu::Scene::instance();
    _view->setSize(scene.stageWidth(), scene.stageHeight());
    const double zoom = world.camera().getZoom();
    if (zoom > 0)
        _view->setZoom(zoom);
    const IntRect area = world.camera().getViewableArea();
    const Point middle(area.x1 + scene.stageWidth() / zoom / 2, area.y1 + scene.stageHeight() / zoom / 2);
    // `liveToTile` counts from tile anchors, while the view puts a tile's middle half a unit
    // further on, hence the 0.5 below. Centring at level height keeps level ground in line with
    // the live picture, whatever the height of the tile there.
    const Point tile = liveToTile(middle);
    _view->centerOnXYZ(tile.x + 0.5, tile.y + 0.5, LEVEL_HEIGHT);
}

// Adds decals that have appeared and removes those that are gone, hidden or without art; the ones
// already known are not converted again.
void IsoViewOverlay::syncDecals() {
    const auto* decals = gpurenderer::World::instance().getObjectListByType(iso::DecalObject::OBJ_TYPE);
    auto& manager = _view->tileBuffer().decals();
    std::set<const IsoVisual*> present;
    for (const auto& visual : decals ? *decals : gpurenderer::Visuals{}) {
        const auto* art = visual->artAssetInstance.get();
        const auto texture = art ? art->getTexture() : nullptr;
        if (!texture || !art->localRect || !visual->isVisible())
            continue;
        // Recorded before the check for known decals, since the sweep at the end drops whatever is
        // not in this set.
        present.insert(visual.get());
        if (_decals.contains(visual.get()))
            continue;
        // When the pixels cannot be read, nothing is stored, so the next frame tries again.
        const auto diamond = RasterImage::fromTexture(*texture);
        if (!diamond)
            continue;
        const IntRect& local = *art->localRect;
        const Point centre = liveToTile(visual->projectionPoint + Point((local.x1 + local.x2) / 2.0, (local.y1 + local.y2) / 2.0));
        // A diamond 128 pixels wide covers 2 cells and gets square art of 128 pixels. If its
        // centre falls on tile (3, 1), the rectangle starts at (3 + 0.5 - 1, 1 + 0.5 - 1) = (2.5,
        // 0.5).
        const double cells = double(diamond->width) / LIVE_TILE_WIDTH;
        auto decal = std::make_shared<IsoDecal>(squareFromDiamond(*diamond, int(cells * STYLE_ART_SIDE)), 0,
                                                Rectangle(centre.x + 0.5 - cells / 2, centre.y + 0.5 - cells / 2, cells, cells));
        manager.addDecal(decal);
        _decals[visual.get()] = std::move(decal);
    }
    for (auto it = _decals.begin(); it != _decals.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        manager.removeDecal(it->second);
        it = _decals.erase(it);
    }
}

// Brings one blit up to date with its visual. The caller has checked that there is art with a
// rectangle and a picture; the pixels are converted only when texture, scale or mirroring differ.
void IsoViewOverlay::updateBlit(Blit& blit, IsoVisual& visual) {
    const auto* art = visual.artAssetInstance.get();
    const auto texture = pictureOf(visual);
    const double zoom = _view->projection.zoom;
    const auto* shown = dynamic_cast<const gpurenderer::IsoObject*>(&visual);
    // Only an `IsoObject` can be flipped; other visuals are drawn as they are.
    const bool mirrored = shown && shown->isFlipped();
    // A toon that grows or turns round keeps its texture.
    const double scale = zoom * std::abs(visual.scaleX());
    if (texture.get() != blit.texture || scale != blit.scale || mirrored != blit.mirrored) {
        // If this fails, the remembered texture and scale stay as they were, so the next frame
        // tries again. A blit that has never had a picture keeps null `data`, and the caller
        // leaves it out.
        const auto picture = RasterImage::fromTexture(*texture, scale, mirrored);
        if (!picture)
            return;
        blit.plain = picture->toBitmap();
        // A hovered object that changes its frame stays highlighted, with the new picture
        // brightened afresh.
        blit.data = blit.highlighted ? brightened(*blit.plain) : blit.plain;
        blit.texture = texture.get();
        blit.scale = scale;
        blit.mirrored = mirrored;
        blit.blitDirty = true;
    }

    // The drawing's own corner, from the anchor: a trimmed texture starts inside its frame.
    const IntRect& frame = *art->localRect;
    const Point trim = texture->isTrimmed() ? Point(-texture->frame().x, -texture->frame().y) : Point();
    double left = frame.x1 + visual.imageOffsetX() + trim.x;
    // Reflects the drawing about its anchor: one that runs from -30 to 10 has its left edge at -10
    // once mirrored.
    if (mirrored)
        left = -(left + texture->region().width * std::abs(visual.scaleX()));
    const double top = frame.y1 + visual.imageOffsetY() + trim.y;
    // Rounds down on both sides of zero, so -10.5 becomes -11, and takes the size from the bitmap,
    // so that the rectangle matches its pixels exactly.
    const IntRect local{int(std::floor(left * zoom)), int(std::floor(top * zoom)),
                        int(std::floor(left * zoom)) + blit.data->width(), int(std::floor(top * zoom)) + blit.data->height()};

    const Place place = placeOf(visual);
    // An object that stays put with the same picture is not marked dirty, so it causes no redraw.
    if (place.anchor != blit.projectionPoint || local != blit.localRect)
        blit.blitDirty = true;
    blit.projectionPoint = place.anchor;
    blit.localRect = local;
    blit.worldLoc = place.world;
    // Slices step back a row for each half tile away from the middle: the outermost still sort in front of
    // the ground around the footprint, whose tiles would otherwise cover a verandah or an oven beside it.
    const int halfTile = std::max(1, _view->projection.tileWidth / 2);
    // A building 200 pixels wide with half tiles of 32 pixels gives 100 / 32 = 3.125, rounded up
    // to 4 rows. The minimum of 1 above prevents a division by zero at very small zooms.
    const double slicesBack = blit.canSlice ? std::ceil(local.getWidth() / 2.0 / halfTile) : 0;
    blit.sortIndex = place.sortIndex + slicesBack + blit.sortShift();
    blit.nudgeSortIndex = 0;
}

IsoViewOverlay::Place IsoViewOverlay::placeOf(const IsoVisual& visual) const {
    // What is attached to another stands at an offset in world pixels from it, and sorts with it.
    if (const IsoVisual* parent = visual.attachToObject) {
        // Recurses up to the object that stands on the ground. Each level adds its own step, so
        // something attached to an attachment sorts in front of both.
        Place place = placeOf(*parent);
        place.anchor = place.anchor + Point(visual.x(), visual.y()) * _view->projection.zoom;
        place.sortIndex += ATTACHED_SORT_STEP;
        return place;
    }
    const double x = visual.x() + 0.5;
    const double y = visual.y() + 0.5;
    Place place{.world = Vector3(x, y, 0)};
    // The anchor takes the height of the ground at that point, so objects rise with raised tiles,
    // while `world` keeps a height of 0.
    _view->projection.worldToScreen(x, y, _view->tileBuffer().getZatPoint(x, y), place.anchor);
    const auto* object = dynamic_cast<const gpurenderer::IsoObject*>(&visual);
    // The longer side counts, and at least one tile. An object at (4, 3) with a footprint of 2 by
    // 1 sorts at 4 + 3 + 2 - 1 + 1.5 = 9.5, plus the rows to its feet if it walks.
    const int footprint = object ? std::max({object->footPrintX(), object->footPrintY(), 1}) : 1;
    // Behind the tiles up to the ring around its front corner, so that only raised ground in front covers it.
    // A figure sorts by where it stands, between tiles on its way and down to its feet, which the rows of
    // ground there would otherwise cover.
    place.sortIndex = visual.x() + visual.y() + footprint - 1 + 1.5 + rowsToFeet(visual);
    return place;
}

// Marks every blit as unseen, refreshes those whose visual is still drawn, then sweeps out the
// rest. The full lists go to the buffers only after the sweep.
void IsoViewOverlay::syncObjects() {
    for (auto& [visual, blit] : _blits)
        blit->seen = false;
    std::vector<IsoObj*> objects;
    std::vector<IsoObj*> lights;
    std::size_t lamp = 0;
    for (const auto& visual : gpurenderer::World::instance().getAllObjects()) {
        const auto* object = dynamic_cast<const engine::GameObject*>(visual.get());
        if (visual->disposed() || !visual->isVisible() || visual->objType() == iso::DecalObject::OBJ_TYPE)
            continue;
        const auto* art = visual->artAssetInstance.get();
        if (!art || !art->localRect || !pictureOf(*visual))
            continue;
        // Held by pointer, so a blit keeps its address, which the object buffer uses, while other
        // entries come and go.
        auto& blit = _blits[visual.get()];
        if (!blit) {
            blit = std::make_unique<Blit>();
            blit->source = visual;
            // Empty for visuals that are not game objects; `pick` then reports "nothing".
            blit->name = object ? object->contentUid() : std::string();
            const bool building = visual->objType() == iso::BuildableObject::OBJ_TYPE;
            blit->pickable = building;
            blit->canSlice = building;
            blit->isScenery = visual->objType() == iso::SceneryObject::OBJ_TYPE;
        }
        blit->seen = true;
        updateBlit(*blit, *visual);
        if (!blit->data)
            continue;
        objects.push_back(blit.get());
        if (blit->name == LAMP) {
            // The pool grows to the largest number of lamps seen and does not shrink; spare lights
            // are just not handed to the buffer.
            if (lamp == _lights.size())
                _lights.push_back(std::make_unique<IsoObj>());
            placeLight(*blit);
            std::swap(_lights[lamp], _lights.back());
            lights.push_back(_lights[lamp].get());
            ++lamp;
        }
    }
    for (auto it = _blits.begin(); it != _blits.end();) {
        if (it->second->seen) {
            ++it;
            continue;
        }
        // Must come before the erase below, which frees the blit; the hovered pointer is cleared
        // for the same reason.
        _view->objectBuffer().removeObj(*it->second);
        if (_hovered == it->second.get())
            _hovered = nullptr;
        it = _blits.erase(it);
    }
    _view->objectBuffer().setObjects(objects);
    _view->lightBuffer().setLights(lights);
}

void IsoViewOverlay::placeLight(const Blit& lamp) {
    const double zoom = _view->projection.zoom;
    // All lamps share one glow picture, which is made again only when the zoom changes.
    if (!_glow || _glowZoom != zoom) {
        _glow = glowPicture(zoom);
        _glowZoom = zoom;
    }
    IsoObj& light = *_lights.back();
    light.isLight = true;
    light.hasBlendMode = true;
    light.blendMode = "add";
    if (light.data != _glow)
        light.blitDirty = true;
    light.data = _glow;
    // `localRect` is already in zoomed pixels, so only the drop is scaled. With the art's top at
    // -120 and zoom 2, the flame sits at -120 + 28 = -92 from the lamp's anchor.
    const Point flame = lamp.projectionPoint + Point(0, lamp.localRect.y1 + FLAME_DROP * zoom);
    // Subtracting the half keeps the full size when a side is odd: a height of 35 runs from -17 to
    // 18.
    const IntRect local{-_glow->width() / 2, -_glow->height() / 2, _glow->width() - _glow->width() / 2,
                        _glow->height() - _glow->height() / 2};
    if (flame != light.projectionPoint || local != light.localRect)
        light.blitDirty = true;
    light.projectionPoint = flame;
    light.localRect = local;
}

std::string IsoViewOverlay::pick(Point point) {
    if (!_view)
        return {};
    auto* picked = dynamic_cast<Blit*>(_view->objectBuffer().getObjectUnderPoint(point, true));
    return picked ? picked->name : std::string();
}

std::string IsoViewOverlay::lit() const {
    return _view && _hovered && _hovered->highlighted ? _hovered->name : std::string();
}

// Gives the UI layer the point where the software view draws an object, or none if it has no blit
// with a picture.
std::optional<Point> IsoViewOverlay::markerAnchor(const engine::GameObject& object) const {
    const auto found = _blits.find(&object);
    if (!_view || found == _blits.end() || !found->second->data)
        return std::nullopt;
    // The anchor is in projection space; taking off the view's corner makes it local to the
    // canvas, which can then be converted to the overlay layer.
    const Point onCanvas = found->second->projectionPoint - Point(_view->view.x1, _view->view.y1);
    return engine::LayerManager::ISO_OVERLAYS().globalToLocal(_canvas->localToGlobal(onCanvas));
}

void IsoViewOverlay::syncHover() {
    const Point pointer = _canvas->mousePosition();
    const bool inside = pointer.x >= 0 && pointer.y >= 0 && pointer.x < _view->view.getWidth() &&
                        pointer.y < _view->view.getHeight();
    // Outside the view nothing is hovered, so leaving it also drops the last highlight.
    auto* hovered = inside ? dynamic_cast<Blit*>(_view->objectBuffer().getObjectUnderPoint(pointer, true)) : nullptr;
    if (hovered == _hovered)
        return;
    // Takes the object left and the one entered in one pass; either may be null. Only these two
    // are marked dirty, and when the hover has not changed the method has already returned.
    for (Blit* blit : {_hovered, hovered}) {
        if (!blit || !blit->plain)
            continue;
        blit->highlighted = blit == hovered;
        blit->data = blit->highlighted ? brightened(*blit->plain) : blit->plain;
        blit->blitDirty = true;
    }
    _hovered = hovered;
}

} // namespace mirel::legacy
