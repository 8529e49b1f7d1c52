#include "legacy/Art.h"

#include "engine/GameTime.h"
#include "foundation/Log.h"
#include "loading/XResourceLoader.h"
#include "platform/display/BitmapData.h"

#include <fmt/format.h>

namespace mirel::legacy {

using loading::LoadPriority;
using loading::XResourceLoader;

namespace {

constexpr Millis RELEASE_DELAY = 5s;
constexpr std::uint32_t BAD_FRAME_COLOR = 0x80FF0000;

struct ArtCounter : Singleton<ArtCounter> {
    unsigned next = 0;
};

int cellSize(int side, int cells) {
    if (side % cells != 0)
        Log::warn("anim strip does not have evenly sized frames");
    return side / cells;
}

} // namespace

Art::Picture newPicture(double width, double height, std::uint32_t fill) {
    const auto side = [](double pixels) {
        return std::clamp<int>(toInt(pixels), 1, platform::MAX_IMAGE_SIDE);
    };
    return std::make_shared<display::BitmapData>(side(width), side(height), true, fill);
}

Art::Art(Definition definition) : _uid(ArtCounter::instance().next++), _definition(std::move(definition)) {}

Art::Picture Art::SHARED_BLANK_BITMAP() {
    return newPicture(TILE_SIZE, TILE_SIZE);
}

void Art::initialize(Definition definition) {
    _definition = std::move(definition);
    scaleX = _definition.scale.x;
    scaleY = _definition.scale.y;
    sortOffsetX = _definition.sortOffsetX;
    originMode = _definition.origin;
    mirror = _definition.mirror;
    _frames = _columns = _rows = 1;
    _intervalMs = 0;

    _priority = _definition.isSpriteRef ? LoadPriority::IMMEDIATE_1000
                                        : _definition.priority.value_or(LoadPriority::ON_DEMAND_500);
    if (_priority == LoadPriority::ON_DEMAND_500)
        _priority = LoadPriority::PRELOAD_600;
    if (_priority != LoadPriority::NEVER_0)
        load();
}

void Art::load() {
    // The picture of an earlier address must not arrive in place of this one.
    if (const auto earlier = std::exchange(_status, nullptr))
        earlier->removeCompleteCallback({this, &Art::setLoadedArt});
    _movie = false;
    _failed = false;
    dropFrames();

    if (artUrl().empty()) {
        _raster = SHARED_BLANK_BITMAP();
        return invalidate();
    }
    _loaded = false;
    if (isArtUrlMovie())
        loadMovie();
    else
        loadPicture();
}

void Art::loadMovie() {
    _movie = true;
    _neverExpires = true;
    ++_stateTick;
    const auto onComplete = [this](const loading::XResource& file) {
        if (!file.success())
            return;
        _loaded = true;
        ++_stateTick;
    };
    XResourceLoader::instance().loadBinary(before(artUrl(), ","), {this, onComplete},
                                           _definition.priority.value_or(_priority));
}

void Art::loadPicture() {
    _loadStartMs = platform::Time::uptimeMs();
    const auto status =
        XResourceLoader::instance().loadImage(artUrl(), {}, _priority, !std::exchange(_bypassCache, false));
    _status = status;
    status->addCompleteCallback({this, &Art::setLoadedArt});
}

void Art::setLoadedArt(const loading::XResource& resource) {
    _loadTimeMs = platform::Time::uptimeMs() - _loadStartMs;
    if (const auto status = std::exchange(_status, nullptr))
        _loadSize = status->bytesTotal();
    _loaded = true;
    _raster = resource.bitmapData();
    invalidate();
}

void Art::setFailedArt() {
    _status = nullptr;
    _loaded = true;
    _failed = true;
    _raster = XResourceLoader::getDefaultDomain().failBitmap;
    invalidate();
}

std::shared_ptr<loading::IStatus> Art::getResource(loading::ResourceCallback onComplete) const {
    const Strings parts = split(artUrl(), ",");
    auto& loader = XResourceLoader::instance();
    return parts.size() == 1 ? loader.loadMovie(parts[0], std::move(onComplete))
                             : loader.loadClassInstance(parts[0], parts[1], std::move(onComplete));
}

void Art::invalidate() {
    dropFrames();
    if (_raster) {
        _pixelWidth = cellSize(_raster->width(), _columns);
        _pixelHeight = cellSize(_raster->height(), _rows);
    }
    ++_stateTick;
    if (_source)
        followSource();
}

void Art::followSource() {
    _definition.scale = _source->_definition.scale;
    scaleX = _definition.scale.x * _objectScale.x;
    scaleY = _definition.scale.y * _objectScale.y;
    if (_followsSourceUrl && artUrl() != _source->artUrl()) {
        _definition.url = _source->artUrl();
        load();
    }
}

std::shared_ptr<Art> Art::clone(std::optional<std::string> url, bool isSpriteRef) {
    auto copy = create<Art>(Definition{.spriteId = artIndex(),
                                       .scale = {scaleX, scaleY},
                                       .sortOffsetX = sortOffsetX,
                                       .url = url.value_or(artUrl()),
                                       .name = name(),
                                       .origin = originMode,
                                       .mirror = mirror,
                                       .priority = _priority,
                                       .isSpriteRef = isSpriteRef});
    copy->setAnimationParams(_frames, _columns, _rows, _intervalMs);
    copy->_source = shared_from_this();
    copy->_followsSourceUrl = !url;
    // A picture that was in memory has come before the grid was known.
    if (copy->_loaded)
        copy->invalidate();
    return copy;
}

void Art::setAnimationParams(int frames, int columns, int rows, int intervalMs) {
    if (frames <= 0)
        Log::warn(fmt::format("Negative frames for art {}, setting to 1", artIndex()));
    if (intervalMs < 0)
        Log::warn(fmt::format("Negative interval for art {}, setting to 0", artIndex()));
    _frames = std::clamp(frames, 1, MAX_FRAMES);
    _columns = std::max(columns, 1);
    _rows = std::max(rows, 1);
    _intervalMs = std::max(intervalMs, 0);
    ++_stateTick;
}

Art::Picture Art::getFrame(int frame, double zoom) {
    if (frame < 0 || frame >= _frames) {
        Log::warn(fmt::format("frame out of bounds for art {}, bad frame {}", artIndex(), frame));
        return newPicture(scaleX * TILE_SIZE, scaleY * TILE_SIZE, BAD_FRAME_COLOR);
    }
    if (!_raster)
        Log::warn("getting the frame when there's no loaded art " + artUrl());
    if (!_raster || !_loaded)
        return SHARED_BLANK_BITMAP();

    if (zoom != 1 && std::exchange(_worldZoom, zoom) != zoom)
        _worldFrames.clear();
    Picture& cached = (zoom == 1 ? _placeFrames : _worldFrames)[frame];
    if (!cached)
        cached = cutFrame(frame, zoom);
    return cached;
}

Art::Picture Art::cutFrame(int frame, double zoom) const {
    auto picture = newPicture(zoom * roundHalfUp(scaleX * TILE_SIZE), zoom * roundHalfUp(scaleY * TILE_SIZE));
    const double width = picture->width();
    const double height = picture->height();
    const int column = frame % _columns;
    const int row = frame / _columns;

    Matrix matrix = Matrix::scaling(width / std::max(_pixelWidth, 1), height / std::max(_pixelHeight, 1))
                        .then(Matrix::translation(-column * width, -row * height));
    if (mirror & MIRROR_X)
        matrix = matrix.then({.a = -1, .tx = width});
    if (mirror & MIRROR_Y)
        matrix = matrix.then({.d = -1, .ty = height});
    picture->draw(*_raster, {.matrix = matrix, .colorTransform = {}, .clipRect = {}, .smoothing = true});
    return picture;
}

void Art::dropFrames() {
    _placeFrames.clear();
    _worldFrames.clear();
}

void Art::addInstance() {
    ++_instances;
    ++_instancesEver;
    if (!_loaded && !_movie && !_status && !artUrl().empty())
        loadPicture();
}

void Art::removeInstance() {
    --_instances;
    if (_source)
        release();
    else if (_instances == 0)
        engine::GameTime::push({this, &Art::release}, RELEASE_DELAY);
}

void Art::release() {
    if (_neverExpires || (_instances != 0 && !_source))
        return;
    _loaded = false;
    dropFrames();
    dispose();
}

void Art::dispose() {
    _raster = nullptr;
    ++_stateTick;
}

void Art::invisibleConsumer(loading::ResourceCallback onComplete) {
    _neverExpires = true;
    if (_loaded)
        return;
    if (artUrl().empty() || artUrl() == "null") {
        Log::error(fmt::format("Sprite ID [{}] has an invalid URL", assetID()));
        return setFailedArt();
    }
    if (isArtUrlMovie())
        return loadMovie();

    loadPicture();
    if (onComplete)
        XResourceLoader::instance().loadImage(artUrl(), std::move(onComplete), _priority);
}

void Art::scanDefaultSortOffset() {
    sortOffsetX = 0;
    if (!_raster || _raster->rect().isEmpty())
        return;

    const Rectangle all = _raster->rect();
    const Rectangle ink = _raster->getColorBoundsRect(0xFFFFFF, 0, false);
    int left = 0;
    int right = _raster->width() - 1;
    if (!ink.isEmpty()) {
        const int lowestRow = toInt(ink.bottom()) - 1;
        while (_raster->getPixel(left, lowestRow) == 0)
            ++left;
        while (_raster->getPixel(right, lowestRow) == 0)
            --right;
    }
    sortOffsetX = (left + right) * 0.5 / all.width;
}

Art::Picture Art::rotateSpriteBitmapData(const display::BitmapData& sheet, int x, int y, int width,
                                         int height) {
    auto upright = newPicture(width, height);
    for (int row = 0; row < upright->height(); ++row) {
        for (int column = 0; column < upright->width(); ++column)
            upright->setPixel32(column, row, sheet.getPixel32(x + height - 1 - row, y + column));
    }
    return upright;
}

int Art::getSourceWidth() const {
    return _raster ? _raster->width() : TILE_SIZE;
}

int Art::getSourceHeight() const {
    return _raster ? _raster->height() : TILE_SIZE;
}

std::string Art::baseUrl() const {
    const bool endsInPath = artUrl().ends_with(defaultRelativePath());
    return artUrl().substr(0, artUrl().size() - (endsInPath ? defaultRelativePath().size() : 0));
}

bool Art::isArtUrlAJpeg() const {
    const std::string upper = toUpper(artUrl());
    return contains(upper, ".AJPEG") || contains(upper, ".AJPG");
}

std::string Art::loadPriorityName() const {
    return std::to_string(loading::value(_definition.priority.value_or(LoadPriority::NEVER_0)));
}

} // namespace mirel::legacy
