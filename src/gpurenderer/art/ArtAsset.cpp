/*
 * Turns an address into numbered frames of texture infos, and hands the pictures on to become
 * textures. `setup` registers the asset with the directory and then picks a route: prebaked
 * atlases, a movie or a bitmap. Each route fills `_frames` and `numFrames` and ends in `complete`,
 * with the placeholder standing in for art that did not load. Preload pictures are parked in
 * `ArtDirectory`, whose bake later sets `ready`; the others go straight to `SimpleTextureManager`,
 * so `complete` sets it.
 */
#include "gpurenderer/art/ArtAsset.h"

#include "foundation/Log.h"
#include "gpurenderer/art/ArtDirectory.h"
#include "gpurenderer/art/CompressedAtlasDirectory.h"
#include "gpurenderer/art/SimpleTextureManager.h"
#include "loading/XResourceLoader.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"

namespace mirel::gpurenderer {

namespace {

constexpr std::uint32_t PLACEHOLDER_RED = 0xFF0000;

gpu::Pixels placeholderBitmap() {
    // The colour constant has no alpha, so the top byte is added here: 0xFFFF0000, opaque red.
    return {ArtAsset::PLACEHOLDER_SIDE, ArtAsset::PLACEHOLDER_SIDE, 0xFF000000 | PLACEHOLDER_RED};
}

std::shared_ptr<display::MovieClip> placeholderClip() {
    constexpr double SIDE = ArtAsset::PLACEHOLDER_SIDE;
    constexpr double BORDER = 5;
    auto clip = create<display::MovieClip>();
    auto& graphics = clip->addNew<display::Shape>().graphics();
    graphics.beginFill(PLACEHOLDER_RED).drawRect(0, 0, SIDE, SIDE).endFill();
    // A white square from 5 to 45 covers the middle, which leaves a red border 5 wide.
    graphics.beginFill(0xFFFFFF).drawRect(BORDER, BORDER, SIDE - 2 * BORDER, SIDE - 2 * BORDER).endFill();
    return clip;
}

// Looks anywhere in the address, not just at its end, because a symbol's name may follow:
// "a.movie,Tree" is a movie too.
bool isMovieAddress(std::string_view url) {
    return contains(url, ".movie") || contains(url, ".svg");
}

/// Effect art keeps its particle configuration in a text field beside its `art`.
std::shared_ptr<const platform::XmlNode> extraDataOf(const display::MovieClip& clip) {
    const auto* field = clip.findText("extraData");
    auto xml = platform::parseXml(field ? field->text() : "");
    return xml ? std::make_shared<platform::XmlNode>(*std::move(xml)) : nullptr;
}

} // namespace

void ArtAsset::setup(std::string id, std::string url, double offsetPercentX, double offsetPercentY,
                     std::string_view regPoint, bool preload, bool compressed) {
    _id = std::move(id);
    _url = std::move(url);
    _offsetPercent = {offsetPercentX, offsetPercentY};
    _trueMid = regPoint == REG_POINT_TRUE_MID;
    // Compressed art never counts as preload: its textures come from prebaked atlases, so the
    // directory's bake must not wait for it.
    _isPreload = preload && !compressed;

    // Comes after `_isPreload` is set, which `addArtAsset` reads, and before the load, which may
    // complete inside this call: the directory must be listening by then. The asset must already
    // be owned by a shared pointer.
    ArtDirectory::instance().addArtAsset(shared_from_this());
    if (compressed)
        CompressedAtlasDirectory::instance().registerArtAsset(*this);
    else if (!_url.empty() || _isPreload) // the bake would wait for ever for preload art without an address
        load();
}

void ArtAsset::load() {
    auto& loader = loading::XResourceLoader::instance();
    const bool isMovie = isMovieAddress(_url);
    const loading::ResourceCallback onLoaded{this,
                                             isMovie ? &ArtAsset::onMovieLoaded : &ArtAsset::onBitmapLoaded};
    const auto pieces = split(_url, ",");

    // Such an address starts no request. The callback runs right here, so the asset is complete
    // before `setup` returns.
    if (!isMovie && !contains(_url, ".png")) {
        onLoaded(loading::XResource());
        Log::error("ArtAsset - artURL was null or is not on CDN: " + _url);
    } else if (pieces.size() > 1) {
        // "a.movie,Tree" asks for `Tree` out of "a.movie". Pieces after the second are ignored.
        loader.loadClassInstance(pieces[0], pieces[1], onLoaded);
    } else if (isMovie) {
        loader.loadMovie(_url, onLoaded);
    } else {
        loader.loadImage(_url, onLoaded, loading::XResourceLoader::DEFAULT_PRIORITY, false);
    }
}

void ArtAsset::onMovieLoaded(const loading::XResource& result) {
    const auto loaded = std::dynamic_pointer_cast<display::MovieClip>(result.displayObject());
    // A nested clip called `art` is preferred. Without one the loaded clip is itself the art.
    // `loaded` is kept apart because the extra data lies in the outer clip.
    auto* art = result.success() ? loaded.get() : nullptr;
    if (auto* inner = art ? art->findClip("art") : nullptr)
        art = inner;

    // Only a missing clip counts as a failed load. A clip without children also gets the
    // placeholder, but `loadFailed` stays false for it.
    _loadFailed = !art;
    if (art && art->numChildren() > 0) {
        readMovie(*art, extraDataOf(*loaded));
    } else {
        Log::error(_loadFailed ? "Movie Load Failed on: " + _id
                               : "ArtAsset - No children in the clip of " + _id);
        readMovie(*placeholderClip(), nullptr);
    }
    complete();
}

void ArtAsset::readMovie(display::MovieClip& clip,
                         const std::shared_ptr<const platform::XmlNode>& extraData) {
    clip.setName(_id);
    numFrames = clip.totalFrames();
    // `emplace` keeps the first frame of a repeated label, so later ones are logged and cannot be
    // reached by that label.
    for (const auto& label : clip.currentLabels())
        if (!_labels.emplace(label.name, label.frame).second)
            Log::info("ArtAsset - frames have the same name for " + _id);

    for (int frame = 1; frame <= numFrames; ++frame) {
        clip.gotoAndStop(frame);
        // The skipped frame still counts in `numFrames` but has no infos, so `getTextureInfo`
        // answers null for it. For preload art the bake fills the gap with the placeholder.
        if (clip.numChildren() == 0) {
            Log::error(fmt::format("ArtAsset - No children in frame {} of {}", frame, _id));
            continue;
        }
        auto items = BundleDynamicAtlas::makeTextureItems(clip, frame);
        // The infos are copied into `_frames` after their last change and before the items are
        // moved away below.
        for (auto& item : items) {
            item.textureInfo.offsetY += trueMidShift();
            item.textureInfo.extraData = extraData;
            _frames[frame].push_back(item.textureInfo);
        }
        addMovieFrame(frame, std::move(items));
    }
}

// Preload frames wait for the shared sheets. Any other frame gets an atlas of its own at once.
void ArtAsset::addMovieFrame(int frame, TextureItems items) {
    if (_isPreload)
        ArtDirectory::instance().addPreloadedTextureItems(frameKey(_id, frame), std::move(items));
    else
        SimpleTextureManager::instance().setTexturesFromAtlas(_id, frame,
                                                              BundleDynamicAtlas::makeAtlas(items));
}

void ArtAsset::onBitmapLoaded(const loading::XResource& result) {
    const auto bitmap = result.success() ? result.bitmapData() : nullptr;
    _loadFailed = !bitmap;
    if (_loadFailed)
        Log::error("PNG Load Failed on: " + _id);

    numFrames = 1;
    // The placeholder takes the same path as a real bitmap, so the asset's percentages and shift
    // apply to it as well.
    auto item = makeBitmapItem(bitmap ? bitmap->premultiplied() : placeholderBitmap(), 1, trueMidShift());
    if (_isPreload)
        ArtDirectory::instance().addPreloadedTextureItem(frameKey(_id, 1), std::move(item));
    else
        SimpleTextureManager::instance().setTextureFromBitmapData(_id, 1, std::move(item.graphic));
    complete();
}

// Works out the anchor and stores its negative as the picture's offset. A bitmap 100 high with a
// percentage of 0.5 and a shift of 16 has its anchor at 66, so the picture starts at -66. The size
// is read before the bitmap is moved into the item.
TextureItem ArtAsset::makeBitmapItem(gpu::Pixels bitmap, int frame, int shift) {
    offsetX = _offsetPercent.x * bitmap.width;
    offsetY = _offsetPercent.y * bitmap.height + shift;
    TextureItem item(std::move(bitmap), textureNameOf(frameKey(_id, frame), 0));
    item.textureInfo.offsetX = -offsetX;
    item.textureInfo.offsetY = -offsetY;
    _frames[frame] = {item.textureInfo};
    return item;
}

// Overwrites the frame's infos and the asset's offsets, so they fit the placeholder and not the
// picture it replaces. The true-mid shift is left out here.
TextureItem ArtAsset::usePlaceholder(int frame) {
    _loadFailed = true;
    return makeBitmapItem(placeholderBitmap(), frame, 0);
}

void ArtAsset::populateFromCompressedAtlas(const CompressedAtlasResource& resource) {
    if (resource.loadFailed) {
        Log::error("ArtAsset - failed to load from compressed atlases: " + _id);
        numFrames = 1;
        SimpleTextureManager::instance().setTextureFromBitmapData(_id, 1, usePlaceholder(1).graphic);
    } else {
        numFrames = resource.numFrames;
        // Copied, because the resource belongs to the directory, which drops it on `clear`.
        _frames = resource.textureInfoDict;
        // `front` needs a list with something in it; `addTextureInfos` stores no empty ones. The
        // first picture's name labels the whole frame.
        for (const auto& [frame, infos] : _frames)
            if (!infos.front().frameName.empty())
                _labels.emplace(infos.front().frameName, frame);
    }
    complete();
}

void ArtAsset::complete() {
    // A listener may clear the directory, which owns this asset.
    const auto self = shared_from_this();
    // Both flags are set before the event. The directory counts loaded assets in its listener and
    // may bake there, setting `ready` to true for preload art; setting it to false afterwards
    // would undo that.
    ready = !_isPreload;
    _isLoaded = true;
    _events.dispatchEvent(Event::COMPLETE);
}

int ArtAsset::getFrameNumberByLabel(std::string_view label) const {
    if (const auto found = _labels.find(label); found != _labels.end())
        return found->second;
    Log::info(fmt::format("ArtAsset getFrameNumberByLabel - label {} does not exist", label));
    return 1;
}

const TextureInfo* ArtAsset::getTextureInfo(int frame, int animationIndex) const {
    const auto found = _frames.find(frame);
    // -1 becomes 0, the first picture. With two pictures, index 2 is past the end and gives null.
    const auto index = std::size_t(std::max(0, animationIndex));
    return found != _frames.end() && index < found->second.size() ? &found->second[index] : nullptr;
}

const std::vector<gpu::TexturePtr>* ArtAsset::getFrameAnimation(int frame) const {
    return isFrameAnimated(frame) ? SimpleTextureManager::instance().getAnimatedTexturesById(_id, frame)
                                  : nullptr;
}

bool ArtAsset::isFrameAnimated(int frame) const {
    if (!_frames.contains(frame))
        Log::error("ArtAsset - No texture info " + frameKey(_id, frame));
    // A frame is animated when it has a second picture, the one at index 1.
    return getTextureInfo(frame, 1) != nullptr;
}

void ArtAsset::dispose() {
    // Cuts off the load's callback, so a late answer cannot fill the frames again.
    expire();
    _frames.clear();
}

} // namespace mirel::gpurenderer
