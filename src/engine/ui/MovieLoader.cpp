/*
 * Makes a display object from a class name, connects it to the engine and passes calls and data to
 * it. Control runs from setUrl through adopt to onFirstFrame, one frame later, and only then does
 * hosted() return the movie. Properties set earlier are stored and delivered during setup, while
 * method calls go through the bus, which gets its target last. Disposal can come at any point, so
 * the later steps check for it.
 */
#include "engine/ui/MovieLoader.h"

#include "engine/AppDataObject.h"
#include "engine/Command.h"
#include "engine/SystemCommands.h"
#include "engine/display/Layout.h"
#include "engine/display/PlaceView.h"
#include "foundation/Log.h"
#include "game/module/interaction/InteractionGuide.h"
#include "loading/XResourceLoader.h"
#include "platform/FrameLoop.h"

namespace mirel::engine {

void MovieLoader::setUrl(const std::string& url) {
    const Strings parts = split(url, ",");
    if (parts.size() < 2)
        throw std::invalid_argument("Invalid url syntax passed");

    _url = url;
    // The game's own classes are adopted at once and the library address is ignored. Other names
    // are adopted when the resource loader calls back, possibly after dispose.
    if (auto own = createHostedClass(parts[1]))
        return adopt(std::move(own));
    loading::XResourceLoader::instance().loadClassInstance(
        parts[0], parts[1],
        {this, [this](const loading::XResource& resource) {
             adopt(std::dynamic_pointer_cast<display::DisplayObjectContainer>(resource.displayObject()));
         }});
}

void MovieLoader::adopt(std::shared_ptr<display::DisplayObjectContainer> content) {
    if (_disposed)
        return;
    // Also reached when the loaded resource is not a container, since the cast then gives null.
    if (!content)
        return Log::error("Could not instantiate movie clip: " + split(_url, ",")[1]);
    _content = std::move(content);
    platform::FrameLoop::instance().nextFrame({this, &MovieLoader::onFirstFrame});
}

void MovieLoader::onFirstFrame() {
    // dispose may have run between adopt and this frame, and it clears the content.
    if (!_content)
        return;
    addChild(_content);
    // Must precede setUp, because hosted() returns null until this is set.
    _ready = true;
    try {
        if (IHostedMovie* movie = hosted())
            setUp(*movie);
        if (scaleWithWorld) {
            Command::instance().placeView().addEventListener(Event::CHANGE, this, &MovieLoader::followZoom);
            // The listener reports only later changes, so the current zoom is applied once by
            // hand.
            followZoom();
        }
    } catch (const std::exception& error) {
        Log::error(std::string("Loaded swf file failed during setup:") + error.what());
    }
    // Set after setup, so that waiting calls meet a movie that already has its callbacks and
    // properties. It is also set when setup has thrown, so a failed setup does not hold the calls
    // back.
    _bus.setTarget(hosted());
}

void MovieLoader::setUp(IHostedMovie& movie) {
    movie.configureCallBack({this, &MovieLoader::onText});
    movie.configureSystemCallBack({this, [](const std::string& text) { SystemCommands::process(text); }});
    if (movie.showsCursorState())
        Command::layout().interactionGuide().addMouseMovieRef(movie);
    if (movie.showsCursorData())
        Command::layout().interactionGuide().addObjectDataMovieRef(movie);
    if (auto* subscriber = dynamic_cast<IAppDataSubscriber*>(&movie))
        Command::instance().appdata().subscribe(*subscriber);
    if (!_gameProperties.isNull())
        movie.setGameProperties(_gameProperties);
    if (!_optionalGameProperties.isNull())
        movie.setOptionalGameProperties(_optionalGameProperties);
    // The movie's own settings replace those given by setDisplaySettings as a whole; the two are
    // not merged.
    if (Value settings = movie.getDisplaySettings(); !settings.isNull())
        _displaySettings = std::move(settings);
    if (_displaySettings.contains("scaleWithWorld"))
        scaleWithWorld = _displaySettings["scaleWithWorld"].truthy();
}

// Only the text before the first line feed is sent. A line starting with "$" goes out as it
// stands; with the prefix "abc", the text "go 1" becomes "abc go 1".
void MovieLoader::onText(const std::string& text) {
    if (mirel::contains(text, "\n"))
        Log::warn("Truncated data coming from UiSwfRef - found line return");
    const std::string line = before(text, "\n");
    if (line.starts_with('$'))
        Command::instance().sendCommand(line, true);
    else
        Command::instance().sendCommand(serverCommandPrefix + " " + line);
}

void MovieLoader::followZoom() {
    if (_content)
        _content->setScale(Command::instance().placeView().zoom());
}

void MovieLoader::sendDataToMovie(const std::string& method, const std::string& data) {
    if (!_disposed)
        _bus.call(method, data);
}

void MovieLoader::setGameProperties(Value properties) {
    _gameProperties = std::move(properties);
    try {
        // Before the first frame there is no hosted movie, and the stored value waits for setUp.
        if (IHostedMovie* movie = hosted())
            movie->setGameProperties(_gameProperties);
    } catch (const std::exception& failure) {
        Log::error("exception setting game properties on " + _url + ": " + failure.what());
    }
}

void MovieLoader::setOptionalGameProperties(Value properties) {
    _optionalGameProperties = std::move(properties);
    if (IHostedMovie* movie = hosted())
        movie->setOptionalGameProperties(_optionalGameProperties);
}

void MovieLoader::dispose() {
    _disposed = true;
    // The local pointer keeps the content alive for the casts below, while the member is already
    // null for anything that calls back in. The casts use it directly because hosted() would now
    // return null, and so a movie disposed before its first frame is told as well.
    const auto content = std::exchange(_content, nullptr);
    releaseAtFrameEnd(content);
    _bus.setTarget(nullptr);
    if (const auto* subscriber = dynamic_cast<IAppDataSubscriber*>(content.get()))
        Command::instance().appdata().unsubscribe(*subscriber);
    if (auto* movie = dynamic_cast<IHostedMovie*>(content.get()))
        movie->onUnhosted();
}

} // namespace mirel::engine
