#pragma once

#include "engine/loading/WorldLoadingModel.h"
#include "platform/display/MovieClip.h"

namespace mirel::engine {

/// Covers the screen while a place loads. Its sprite sends "ANIMCOMPLETE" when it is done.
///
/// On the first load of a run the movie's timeline is the progress bar, and plays out at the end. Later loads
/// show a still. The start parameters name the movie.
class ExternalLoadingScreenMovie : public Tracked {
public:
    explicit ExternalLoadingScreenMovie(WorldLoadingModel& model, std::string shortUrl = {})
        : _model(&model), _shortUrl(std::move(shortUrl)) {}

    /// Makes ahead the pictures of the first screen, a clip of that symbol, while the frames before it
    /// shows have nothing else to do. The screen that shows the symbol finds them made.
    static void makeAhead(const std::string& symbol);

    display::Sprite& sprite() { return *_sprite; }
    void setLoadingText(const std::string& html);
    void setLoaderShortUrl(std::string url) { _shortUrl = std::move(url); }

    /// True until the first screen of the run has gone.
    bool isFirstLoad() const;
    /// While the first screen of the run plays out its progress, the place being in.
    static bool playsOut();
    /// While the first screen of the run shows, before the place is in: what it waits for comes in steps of
    /// requests and answers, and a step whose answer is there need not wait for its frame's time.
    static bool showsFirstLoad();
    void removeLoadingScreen();
    void destroy();

private:
    void onCreated() override;
    void load(const std::string& address);
    void showPlainText();
    void showBackdrop();
    void setUp(std::shared_ptr<display::MovieClip> movie);
    /// Shows the frame of the player's language, as the first screen does.
    static void showLanguageFrame(display::MovieClip& movie);
    /// Places the movie over the stage, as `doScale` does.
    static void fit(display::MovieClip& movie, const Rectangle& movieBounds);
    void fitFramesToMovie();
    void doScale();
    void followProgress();
    void onLoadComplete();

    Weak<WorldLoadingModel> _model;
    std::string _shortUrl;
    std::shared_ptr<display::Sprite> _sprite = create<display::Sprite>();
    std::shared_ptr<display::MovieClip> _movie;
    /// The movie class that it shows, when a class was named.
    std::string _spriteClass;
    Rectangle _movieBounds;
    bool _worldLoaded = false;
    int _progressStartFrame = 1;
    int _progressEndFrame = 59;
    int _outFrame = 59;
};

} // namespace mirel::engine
