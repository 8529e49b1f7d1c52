#pragma once

#include "engine/ui/HostedMovie.h"
#include "platform/display/Sprite.h"

namespace mirel::engine {

/// Hosts one class of the interface, made by name: one of the game's own, or a symbol of a UI movie. Calls to
/// it wait, in order, until it is there and has had its first frame.
class MovieLoader : public display::Sprite {
public:
    /// "library address,class name". Throws without the ",".
    void setUrl(const std::string& url);

    void sendDataToMovie(const std::string& method, const std::string& data);
    void setGameProperties(Value properties);
    void setOptionalGameProperties(Value properties);
    void setDisplaySettings(Value settings) { _displaySettings = std::move(settings); }

    /// Null until it has been made.
    display::DisplayObjectContainer* content() const { return _content.get(); }
    void dispose();

    /// Goes before every text of the movie that is no system command.
    std::string serverCommandPrefix;
    bool scaleWithWorld = false;

private:
    IHostedMovie* hosted() const { return _ready ? dynamic_cast<IHostedMovie*>(_content.get()) : nullptr; }
    void adopt(std::shared_ptr<display::DisplayObjectContainer> content);
    void onFirstFrame();
    void setUp(IHostedMovie& movie);
    void onText(const std::string& text);
    void followZoom();

    std::string _url;
    std::shared_ptr<display::DisplayObjectContainer> _content;
    MethodBus _bus;
    Value _gameProperties;
    Value _optionalGameProperties;
    Value _displaySettings;
    bool _ready = false;
    bool _disposed = false;
};

} // namespace mirel::engine
