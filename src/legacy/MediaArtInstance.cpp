/*
 * Binds one consumer to one piece of art and tells it when to redraw. setArtIndex, spriteRef and
 * setSrc all end in switchTo, which gives up the old art, counts itself in on the new one and, for
 * a movie, waits for onMovieLoaded. Changes only set flags; the static update steps the registered
 * instances, and mediaUpdate turns the flags into one setDirty call once the art is loaded. The
 * consumer can then fetch the picture from bitmapdata and its placement from getLocalRect.
 */
#include "legacy/MediaArtInstance.h"

#include "engine/Command.h"
#include "engine/ui/HostedMovie.h"
#include "foundation/Log.h"
#include "legacy/MediaLibrary.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"

#include <fmt/format.h>

namespace mirel::legacy {
namespace {

constexpr int INTERVAL_WITHOUT_ART = 100;

// Plain pointers that own nothing, so an instance has to leave the list in destroy or in its
// destructor at the latest.
struct LiveArtInstances : Singleton<LiveArtInstances> {
    std::vector<MediaArtInstance*> all;
};

/// A size within a pixel of the source's becomes the source's, which needs no scaling.
int snappedSize(double size, int sourceSize) {
    // With a source of 64, a size of 63 or 65 becomes 64, while 62 differs by 2 and stays 62.
    return std::abs(double(toInt(size)) - sourceSize) < 2 ? sourceSize : toInt(size);
}

} // namespace

MediaArtInstance::MediaArtInstance(IDisplay* consumer) : _consumer(consumer) {}

MediaArtInstance::~MediaArtInstance() {
    // The list may already be gone at shutdown, and asking for the existing one avoids making it
    // anew.
    if (auto* live = LiveArtInstances::existing())
        std::erase(live->all, this);
    if (!Instances::clearing())
        releaseArt();
}

void MediaArtInstance::onCreated() {
    // An instance without a consumer stays out of the list, so update() does not step it.
    if (_consumer)
        LiveArtInstances::instance().all.push_back(this);
}

void MediaArtInstance::destroy() {
    // The number erased doubles as the check for a repeated call: zero means that this is not in
    // the list, and nothing is released again.
    if (std::erase(LiveArtInstances::instance().all, this) == 0)
        return Log::error("art instance was destroyed more than once, data may be corrupted.");
    _consumer = nullptr;
    releaseArt();
    // releaseArt leaves the movie in place, because switchTo wants to keep showing it, so it is
    // dropped here.
    _movie = nullptr;
}

// May run twice, as from destroy and then the destructor: the exchange empties _art, so each
// addInstance is matched by just one removeInstance.
void MediaArtInstance::releaseArt() {
    _movieRequest.reset();
    detachMovie();
    if (const auto art = std::exchange(_art, nullptr))
        art->removeInstance();
}

void MediaArtInstance::setArtIndex(std::string spriteId) {
    // The id alone does not suffice: after destroy the old id is still stored but no art is bound,
    // and the same id must bind again.
    if (_art && spriteId == _artIndex)
        return;
    _artIndex = std::move(spriteId);
    switchTo(MediaLibrary::instance().getArtAtIndex(_artIndex));
}

void MediaArtInstance::spriteRef(const std::string& spriteId, const std::string& url) {
    _artIndex = spriteId;
    switchTo(MediaLibrary::instance().getUrlClone(spriteId, url));
}

void MediaArtInstance::setSrc(std::shared_ptr<Art> art) {
    _artIndex = art ? art->artIndex() : std::string();
    switchTo(std::move(art));
}

// Null becomes the blank art before the comparison, so binding null twice in a row changes nothing
// and _art is set afterwards in any case.
void MediaArtInstance::switchTo(std::shared_ptr<Art> art) {
    if (!art)
        art = MediaLibrary::blankArt();
    if (art == _art)
        return;

    releaseArt();
    _art = std::move(art);
    _art->addInstance();
    _shapeChanged = true;
    // An empty value differs from every tick, so the next mediaUpdate counts the new art as
    // changed whatever its tick is.
    _seenArtState.reset();

    // The movie shown so far stays until the next one is there.
    if (_art->isMovie())
        _art->getResource({&_movieRequest.emplace(),
                           [this](const loading::XResource& resource) { onMovieLoaded(resource); }});
    else
        _movie = nullptr;
}

void MediaArtInstance::onMovieLoaded(const loading::XResource& resource) {
    // After a failed load the movie shown before remains, though without its callbacks, which
    // releaseArt has taken away.
    if (!resource.success())
        return;
    _movie = resource.displayObject();
    // The bus outlives a change of art and must be pointed at the new movie; one that takes no
    // method calls gives it a null target.
    if (_bus)
        _bus->setTarget(dynamic_cast<engine::IMethodTarget*>(_movie.get()));
    attachMovie();
}

void MediaArtInstance::attachMovie() {
    if (auto* movie = dynamic_cast<IReportUpdates*>(_movie.get())) {
        guardMovieCall("setUpdateCallback",
                       {this, [&] {
                            movie->setUpdateCallback({this, &MediaArtInstance::invalidateCallback});
                            // Set only once the call has returned. If the movie throws, the flag
                            // stays false and mediaUpdate redraws it in every step instead.
                            _movieReportsUpdates = true;
                        }});
    }
    if (auto* movie = dynamic_cast<engine::IHostedMovie*>(_movie.get())) {
        Log::info(_artIndex + " movie has configureCallBack");
        guardMovieCall("configureCallBack",
                       {this, [&] {
                            movie->configureCallBack({this, &MediaArtInstance::onMovieData});
                        }});
    }
}

void MediaArtInstance::detachMovie() {
    _movieReportsUpdates = false;
    if (auto* movie = dynamic_cast<IReportUpdates*>(_movie.get()))
        guardMovieCall("remove setUpdateCallback", {this, [movie] { movie->setUpdateCallback({}); }});
    if (auto* movie = dynamic_cast<engine::IHostedMovie*>(_movie.get()))
        guardMovieCall("remove configureCallBack", {this, [movie] { movie->configureCallBack({}); }});
}

// Movies are outside code, so a standard exception from one ends as a log line and the caller
// carries on.
void MediaArtInstance::guardMovieCall(std::string_view what, const Callback<>& call) const {
    try {
        call();
    } catch (const std::exception& failure) {
        Log::error(fmt::format("exception movie {} on {}: {}", what, _artIndex, failure.what()));
    }
}

void MediaArtInstance::onMovieData(const std::string& text) {
    // Only the first line goes on, so that one message cannot carry several commands: "a\nb"
    // becomes "a". Without a line return, the whole text is kept.
    const std::string line = text.substr(0, text.find_first_of("\r\n"));
    if (line.size() != text.size())
        Log::warn("Data from the movie " + _artIndex + " was truncated at a line return");
    // Art is downloaded, and these two marks would give it the engine's tags and the console.
    if (line.starts_with('$') || line.starts_with('!'))
        return Log::warn("Dropped a command from the movie " + _artIndex);

    engine::Command::instance().sendCommand(line, true);
    Log::info(line);
}

void MediaArtInstance::call(const std::string& method, const std::string& argument) {
    if (!artIsMovie())
        return Log::error(fmt::format("Cannot call {} on the art {}, which is no movie", method, _artIndex));
    // Made at the first call. If the movie is still loading, no target is set here, and
    // onMovieLoaded sets it later.
    if (!_bus) {
        _bus = std::make_unique<engine::MethodBus>();
        if (_movie)
            _bus->setTarget(dynamic_cast<engine::IMethodTarget*>(_movie.get()));
    }
    _bus->call(method, argument);
}

void MediaArtInstance::setZoom(double zoom) {
    if (std::exchange(_zoom, zoom) != zoom)
        _changed = _shapeChanged = true;
}

void MediaArtInstance::update() {
    // A consumer may destroy instances while it redraws.
    const auto& live = LiveArtInstances::instance().all;
    // Runs over a copy of weak pointers, since the live list may shrink or grow meanwhile. A
    // deleted instance reads as null; one that was only destroyed has no art, and mediaUpdate
    // returns at once.
    for (MediaArtInstance* instance : std::vector<Weak<MediaArtInstance>>(live.begin(), live.end())) {
        if (instance)
            instance->mediaUpdate();
    }
}

void MediaArtInstance::mediaUpdate() {
    if (!_art)
        return;
    // A movie that does not report its updates counts as changed in every step.
    if (_movie && (std::exchange(_movieChanged, false) || !_movieReportsUpdates))
        _shapeChanged = true;
    if (std::exchange(_seenArtState, _art->stateTick()) != _art->stateTick())
        _changed = true;
    // While the art is loading the flags stay set, so the consumer hears of the change once it is
    // there.
    if (!_art->isLoaded() || !(_changed || _shapeChanged))
        return;

    // Both flags are cleared before the consumer is called, so a change it makes during setDirty
    // is kept for the next step.
    _changed = false;
    const bool shape = std::exchange(_shapeChanged, false);
    if (_consumer)
        _consumer->setDirty(shape);
}

std::shared_ptr<display::BitmapData> MediaArtInstance::bitmapdata() {
    if (!_movie)
        return _art ? _art->getFrame(0, _zoom) : nullptr;

    const Rectangle box = measureMovie();
    if (box.width < 1 || box.height < 1)
        return nullptr;
    auto picture = newPicture(box.width, box.height);
    display::DrawOptions options;
    // Moves the top left corner of the scaled box to 0,0. Bounds that start at -10,-20 at zoom 2
    // give a box at -20,-40, and the shift by 20,40 brings that corner to the origin.
    options.matrix = Matrix::scaling(_zoom, _zoom).then(Matrix::translation(-box.x, -box.y));
    picture->draw(*_movie, options);
    return picture;
}

// Needs a movie; both callers test for one first. The position is cut to whole pixels, the size is
// not.
Rectangle MediaArtInstance::measureMovie() const {
    const Rectangle bounds = _movie->localBounds();
    return Rectangle(toInt(bounds.x * _zoom), toInt(bounds.y * _zoom), bounds.width * _zoom,
                     bounds.height * _zoom);
}

bool MediaArtInstance::getLocalRect(Rectangle& rectangle) const {
    const Art& art = _art ? *_art : *MediaLibrary::blankArt();
    if (_movie) {
        rectangle = measureMovie();
    } else {
        const int width = snappedSize(_zoom * art.scaleX * Art::TILE_SIZE, art.pixelWidth());
        const int height = snappedSize(_zoom * art.scaleY * Art::TILE_SIZE, art.pixelHeight());
        // The offset counts in widths and heights of the art: a width of 64 and an offset of -0.5
        // put the left edge at -32.
        const Point offset = art.originMode.offset;
        rectangle = Rectangle(toInt(width * offset.x), toInt(height * offset.y), width, height);
    }
    // Answered from the art even when a movie gave the rectangle.
    return art.originMode.canSlice && art.scaleX > 1 && art.numFrames() < 2;
}

double MediaArtInstance::getSortOffset() const {
    return _art && _art->originMode.value == ArtOriginMode::CUSTOM_SORTED ? _art->sortOffsetX : 0.5;
}

int MediaArtInstance::getArtNumCols() const {
    return _art ? _art->getAnimColumns() : 1;
}

int MediaArtInstance::getArtNumRows() const {
    return _art ? _art->getAnimRows() : 1;
}

int MediaArtInstance::getInterval() const {
    return _art ? _art->interval() : INTERVAL_WITHOUT_ART;
}

std::string MediaArtInstance::artUrl() const {
    return _art ? _art->artUrl() : std::string();
}

bool MediaArtInstance::artIsMovie() const {
    return _art && _art->isMovie();
}

int MediaArtInstance::getMovieCurrentFrame() const {
    const auto* clip = dynamic_cast<display::MovieClip*>(_movie.get());
    return clip ? clip->currentFrame() : 0;
}

int MediaArtInstance::getMovieTotalFrames() const {
    const auto* clip = dynamic_cast<display::MovieClip*>(_movie.get());
    return clip ? clip->totalFrames() : 1;
}

} // namespace mirel::legacy
