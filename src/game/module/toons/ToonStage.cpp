/*
 * Paints a toon's stick figure into a texture after each drawing and shows it as a world object at
 * the toon's position. A command line enters through clientEvent(), which finds or makes the
 * figure's display. When the display redraws, its callback runs onDrawn(), which takes a matching
 * picture from the object's cache or paints one, and show() then frames it. A display may outlive
 * its object: once the world has disposed of the object, place() moves the display into a new one.
 * The _removed flag ties this together, stopping late drawings and telling place() that a new
 * object is due.
 */
#include "game/module/toons/ToonStage.h"

#include "game/module/toons/StickAvatar.h"
#include "game/module/toons/ToonManager.h"
#include "gpurenderer/art/ArtAsset.h"
#include "gpurenderer/art/ArtAssetInstance.h"
#include "gpurenderer/world/PoolableImages.h"
#include "gpurenderer/world/World.h"
#include "platform/display/BitmapData.h"
#include "platform/gpu/Texture.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace mirel::game {

ToonObject::ToonObject(std::string toonId, std::shared_ptr<StickAvatar> display)
    : _toonId(std::move(toonId)), _display(std::move(display)) {
    neverSortByTexture = true;
    setEnableAnimation(false);
}

// After releaseDisplay() the pointer is null and the callback is left alone, since by then it may
// already lead to the object that took the figure over.
ToonObject::~ToonObject() {
    if (_display)
        _display->setUpdateCallback(nullptr);
}

void ToonObject::onCreated() {
    IsoObject::onCreated();
    auto art = create<gpurenderer::ArtAsset>();
    art->ready = true;
    artAssetInstance = std::make_shared<gpurenderer::ArtAssetInstance>(art);
    artAssetInstance->localRect = IntRect{0, 0, 0, 0};
    image = std::make_shared<gpurenderer::ScalableImage>(gpu::Texture::fromColor(1, 1, 0));
    image->setVertexAlphas(0);
    image->setSmoothing(gpu::Smoothing::TRILINEAR);
    // A new picture of the figure is drawn by itself among the world's calls.
    image->setChangesAlone(true);
    setScaleX(1 / DETAIL);
    setScaleY(1 / DETAIL);

    // A figure handed over from an earlier object arrives here with its state, and its callback is
    // now pointed at this object.
    if (!_display)
        _display = create<StickAvatar>();
    _display->setUpdateCallback({this, &ToonObject::onDrawn});
    follow();
}

// The figure stays in _display, so that place() can still take it from the disposed object.
void ToonObject::dispose() {
    _removed = true;
    _pictures.clear();
    IsoObject::dispose();
}

std::shared_ptr<StickAvatar> ToonObject::releaseDisplay() {
    return std::move(_display);
}

// False means that no position was set, either because the toon is unknown or because the object
// already stands there. _followed lets the first call through even when the toon stands at the
// object's initial position.
bool ToonObject::follow() {
    const auto* toon = ToonManager::instance().lib.get(toInt(_toonId));
    // Set where it stands already, the object would be sorted among the others again.
    if (!toon || (_followed && toon->realX() == x() && toon->realY() == y()))
        return false;
    _followed = true;
    setPosition(toon->realX(), toon->realY(), 0);
    return true;
}

void ToonObject::onDrawn() {
    // The world let go of this object, and of what it was drawn into, when the player travelled.
    if (_removed)
        return;
    const auto& drawing = _display->view().drawing();
    // A drawing that was not recorded has no digest to be found by, so it is painted afresh and
    // stays out of the cache.
    const std::string digest = drawing.recorded ? drawing.digest() : std::string();
    if (const auto* kept = drawing.recorded ? _pictures.find(digest, _display->filters()) : nullptr)
        return show(*kept);
    auto picture = paint();
    if (!picture) {
        // With nothing to paint, the last picture stays, but the object still keeps up with its
        // toon.
        follow();
        return;
    }
    show(drawing.recorded ? _pictures.keep(digest, _display->filters(), std::move(*picture)) : *picture);
}

std::optional<ToonPictures::Picture> ToonObject::paint() const {
    const auto bounds = _display->getBounds(_display.get());
    if (bounds.width <= 0 || bounds.height <= 0 || !std::isfinite(bounds.width) ||
        !std::isfinite(bounds.height))
        return std::nullopt;
    // A margin keeps the outline's glow and the smoothed edge inside the picture.
    constexpr double MARGIN = 4;
    ToonPictures::Picture picture;
    // With bounds.x = -20 and bounds.width = 50.5, left is -40 - 4 = -44 and width is 101 + 8 + 1
    // = 110. The extra pixel makes up for the fraction that floor() can add on the left.
    picture.left = std::floor(bounds.x * DETAIL) - MARGIN;
    picture.top = std::floor(bounds.y * DETAIL) - MARGIN;
    picture.width = std::clamp(toInt(std::ceil(bounds.width * DETAIL) + 2 * MARGIN + 1), 1, 2048);
    picture.height = std::clamp(toInt(std::ceil(bounds.height * DETAIL) + 2 * MARGIN + 1), 1, 2048);
    // Moving by -left and -top brings the bounds' corner to the margin: x = -20 lands on pixel -40
    // + 44 = 4.
    const auto painted = display::BitmapData::drawing(
        *_display, picture.width, picture.height,
        {.matrix = {DETAIL, 0, 0, DETAIL, -picture.left, -picture.top}, .smoothing = true});
    picture.texture = gpu::Texture::fromPixels(painted->premultipliedForTexture());
    return picture;
}

void ToonObject::show(const ToonPictures::Picture& picture) {
    image->setTexture(picture.texture);
    image->readjustSize();
    image->setVertexAlphas(alpha());
    // The view's centre, 5 by 5, is the model's origin: the ground between the feet.
    _anchor = {5 * DETAIL - picture.left, 5 * DETAIL - picture.top};
    const double scale = 1 / DETAIL;
    // The frame in world units, measured from the feet. With left = -44 and width = 110, the
    // anchor is at 10 + 44 = 54, so the frame runs from -27 to 28.
    const IntRect box{toInt(-_anchor.x * scale), toInt(-_anchor.y * scale),
                      toInt((picture.width - _anchor.x) * scale), toInt((picture.height - _anchor.y) * scale)};
    const auto& before = artAssetInstance->localRect;
    const bool reframed =
        !before || before->x1 != box.x1 || before->y1 != box.y1 || before->x2 != box.x2 || before->y2 != box.y2;
    artAssetInstance->localRect = box;
    _hasPicture = true;
    if (follow() || !reframed)
        return;
    // Mirrored or holding others, it is placed as it was first shown.
    if (isFlipped() || containerSprite || attachToObject)
        return setPosition(x(), y(), 0);
    artMoved = true;
    setNeedsUpdate();
}

// The same drawing may be kept under several filters, so both must match. The pointer holds until
// the entry is evicted or the cache cleared.
const ToonPictures::Picture* ToonPictures::find(const std::string& digest, const display::Filters& filters) {
    const auto [begin, end] = _byDigest.equal_range(digest);
    const auto found =
        std::find_if(begin, end, [&](const auto& entry) { return entry.second->filters == filters; });
    if (found == end)
        return nullptr;
    // Splicing relinks the node without copying it, so the iterator in _byDigest stays valid.
    _kept.splice(_kept.begin(), _kept, found->second);
    return &_kept.front().picture;
}

// Meant to follow a find() that missed, as no duplicate is looked for here.
const ToonPictures::Picture& ToonPictures::keep(std::string digest, const display::Filters& filters,
                                                Picture picture) {
    const auto bytes = [](const Picture& kept) {
        return std::size_t(kept.width) * std::size_t(kept.height) * 4;
    };
    _bytes += bytes(picture);
    _kept.push_front({std::move(digest), filters, std::move(picture)});
    // The key is a view of the digest inside the list node, so it can be made only once the node
    // exists, and must leave the index before the node goes.
    _byDigest.emplace(_kept.front().digest, _kept.begin());
    // Pictures of 200 by 100 pixels take 80,000 bytes, so 52 of them fit. The newest stays even if
    // it is over the limit alone, because the returned reference points to it.
    while (_bytes > MAX_BYTES && _kept.size() > 1) {
        const auto last = std::prev(_kept.end());
        const auto [begin, end] = _byDigest.equal_range(last->digest);
        _byDigest.erase(std::find_if(begin, end, [&](const auto& entry) { return entry.second == last; }));
        _bytes -= bytes(last->picture);
        _kept.pop_back();
    }
    return _kept.front().picture;
}

void ToonPictures::clear() {
    _byDigest.clear();
    _kept.clear();
    _bytes = 0;
}

bool ToonStage::clientEvent(const std::string& toonId, std::string_view verb, const std::string& arguments) {
    // The display pointer remains good across place(), which hands the same figure on instead of
    // making another.
    if (auto* display = StickAvatar::getAvatarInstance(toonId); display && !display->destroyed()) {
        // After a journey the figure, with all that it was told, is shown again in the world of the day.
        if (const auto* object = objectOf(toonId); object && object->removed() && &object->display() == display)
            place(toonId);
        return display->clientEvent(verb, arguments);
    }
    return place(toonId).display().clientEvent(verb, arguments);
}

bool ToonStage::isToon(const std::string& toonId) {
    if (StickAvatar::getAvatarInstance(toonId))
        return true;
    const auto* manager = ToonManager::existing();
    const auto* toon = manager ? manager->lib.get(toInt(toonId)) : nullptr;
    // The id is compared as text too, because different texts, such as "7" and "07", can give one
    // number.
    return toon && toon->id == toonId;
}

ToonObject& ToonStage::place(const std::string& toonId) {
    auto& object = _objects[toonId];
    // The new object is complete before the assignment lets go of the old one.
    if (!object || object->removed()) {
        // The world that held the object has let it go; its figure goes on in the next one.
        object = create<ToonObject>(toonId, object && !object->display().destroyed() ? object->releaseDisplay() : nullptr);
        gpurenderer::World::instance().addObject(object);
    }
    return *object;
}

ToonObject* ToonStage::objectOf(const std::string& toonId) const {
    const auto found = _objects.find(toonId);
    return found != _objects.end() ? found->second.get() : nullptr;
}

void ToonStage::remove(const std::string& toonId) {
    const auto found = _objects.find(toonId);
    if (found == _objects.end())
        return;
    if (!found->second->removed())
        gpurenderer::World::instance().removeObject(*found->second);
    // A disposed object still has its figure, so that is destroyed here as well. The entry goes
    // last, since it is what leads to the figure.
    found->second->display().destroy();
    _objects.erase(found);
}

} // namespace mirel::game
