#include "engine/loading/ExternalLoadingScreenMovie.h"

#include "engine/Network.h"
#include "foundation/Log.h"
#include "hud/UIHelper.h"
#include "loading/XResourceLoader.h"
#include "model/Model.h"
#include "platform/display/Display.h"
#include "platform/display/Drawing.h"
#include "platform/movie/MovieLibrary.h"

namespace mirel::engine {
namespace {

/// Once the world is in, what is left of the progress runs this many frames at a time.
constexpr int FRAMES_PER_STEP = 10;
/// The most that the picture may be high, against the stage.
constexpr double MAX_OVERHANG = 1.08;

struct LoadingScreens : Singleton<LoadingScreens> {
    bool anyEnded = false;
    bool playsOut = false;
    /// The first screen of the run, until it has gone.
    Weak<const ExternalLoadingScreenMovie> first;
    /// The clip whose pictures are made ahead, until the first screen shows.
    std::shared_ptr<display::MovieClip> madeAhead;
};

Rectangle stageBox() {
    return Rectangle(0, 0, display::Stage::instance().stageWidth(), display::Stage::instance().stageHeight());
}

} // namespace

void ExternalLoadingScreenMovie::makeAhead(const std::string& symbol) {
    auto movie = display::MovieLibrary::instance().createClip(symbol);
    if (!movie)
        return;
    showLanguageFrame(*movie);
    fit(*movie, movie->localBounds());
    auto& stage = display::Stage::instance();
    stage.prepare(*movie, stage);
    // The screen takes taps, and shows where the pointer most often is: the first frame after it appears
    // tests what lies under the pointer.
    display::Drawing::makeCoveragesAhead(*movie);
    LoadingScreens::instance().madeAhead = std::move(movie);
}

bool ExternalLoadingScreenMovie::playsOut() {
    return LoadingScreens::instance().playsOut;
}

bool ExternalLoadingScreenMovie::showsFirstLoad() {
    const ExternalLoadingScreenMovie* first = LoadingScreens::instance().first;
    // A movie played over the start hides the screen, and keeps its own pace.
    return first && !first->_worldLoaded && first->_movie && first->_sprite->visible() && first->_sprite->stage();
}

bool ExternalLoadingScreenMovie::isFirstLoad() const {
    return !LoadingScreens::instance().anyEnded;
}

void ExternalLoadingScreenMovie::onCreated() {
    _model->addEventListener(LoadingScreenEvents::LOADCOMPLETE, this,
                             &ExternalLoadingScreenMovie::onLoadComplete);
    display::Stage::instance().addEventListener(display::DisplayEvent::RESIZE, this,
                                                &ExternalLoadingScreenMovie::doScale);

    if (isFirstLoad())
        LoadingScreens::instance().first = this;
    const auto& params = Network::instance().params;
    if (params.MOVIE_SPRITE_CLASS.value().truthy()) {
        _spriteClass = params.MOVIE_SPRITE_CLASS.stringValue();
        return setUp(display::MovieLibrary::instance().createClip(_spriteClass));
    }
    if (isFirstLoad())
        return load(params.MOVIE_LOADER.stringValue());

    const std::string address = trim(_shortUrl.empty() ? params.MOVIE_LOADER_SHORT.stringValue() : _shortUrl);
    if (address.empty())
        return showPlainText();
    showBackdrop();
    load(address);
}

void ExternalLoadingScreenMovie::load(const std::string& address) {
    if (address.empty())
        return;
    const auto onLoaded = [this](const loading::XResource& resource) {
        setUp(std::dynamic_pointer_cast<display::MovieClip>(resource.displayObject()));
    };
    loading::XResourceLoader::instance().loadMovie(address, {this, onLoaded},
                                                   loading::LoadPriority::IMMEDIATE_1000);
}

void ExternalLoadingScreenMovie::showPlainText() {
    _sprite->graphics().beginFill(0x000000).drawRect(stageBox());
    auto& text = _sprite->addNew<display::TextField>();
    text.setAutoSize(display::AutoSize::LEFT);
    text.setTextColor(0xFFFFFF);
    text.setText("LOADING...");
    text.setPosition(stageBox().center() - text.localBounds().center());
}

void ExternalLoadingScreenMovie::showBackdrop() {
    const auto picture = std::make_shared<display::BitmapData>(display::Stage::instance().capture(), false);
    picture->colorTransform(picture->rect(),
                            {.redMultiplier = 0.6, .greenMultiplier = 0.6, .blueMultiplier = 0.6});
    picture->applyFilter(*picture, picture->rect(), {}, display::BlurFilter{});
    _sprite->addNew<display::Bitmap>(picture);
}

void ExternalLoadingScreenMovie::setUp(std::shared_ptr<display::MovieClip> movie) {
    if (!movie)
        return;
    _movie = std::move(movie);
    if (isFirstLoad()) {
        fitFramesToMovie();
        _movie->addEventListener(display::DisplayEvent::ENTER_FRAME, this,
                                 &ExternalLoadingScreenMovie::followProgress);
    }

    showLanguageFrame(*_movie);
    _movieBounds = _movie->localBounds();
    _sprite->addChild(_movie);
    doScale();
    // Its pictures, made or not, are this movie's now.
    LoadingScreens::instance().madeAhead.reset();
}

void ExternalLoadingScreenMovie::showLanguageFrame(display::MovieClip& movie) {
    const std::string language = slice(model::Model::instance().locale(), 0, 2);
    movie.gotoAndStop(movie.frameOf(movie.hasLabel(language) ? language : "en"));
}

void ExternalLoadingScreenMovie::fitFramesToMovie() {
    const auto limit = [](int& frame, int most, const std::string& name) {
        if (frame > most)
            Log::warn("Intro swf " + name + " frame reset to " + std::to_string(frame = most));
    };
    limit(_outFrame, _movie->totalFrames() - 1, "out");
    limit(_progressEndFrame, _movie->totalFrames() - 1, "progress end");
    limit(_progressStartFrame, _progressEndFrame, "progress start");
}

/// Covers the stage and keeps the picture's shape, so its sides may be cut off. On a very wide stage it is
/// stretched, as the logo and the progress bar would be cut off too.
void ExternalLoadingScreenMovie::doScale() {
    if (_movie)
        fit(*_movie, _movieBounds);
}

void ExternalLoadingScreenMovie::fit(display::MovieClip& movie, const Rectangle& movieBounds) {
    if (movieBounds.isEmpty())
        return;
    const double scale =
        std::max(stageBox().width / movieBounds.width, stageBox().height / movieBounds.height);
    movie.setScale(scale, std::min(scale, MAX_OVERHANG * stageBox().height / movieBounds.height));
    movie.setPosition(stageBox().center() - Matrix::scaling(scale, movie.scaleY()).apply(movieBounds.center()));
}

void ExternalLoadingScreenMovie::setLoadingText(const std::string& html) {
    if (auto* field = _movie ? _movie->findText("loadingText") : nullptr) {
        field->setHtmlText(html);
        hud::UIHelper::makeTextFit(*field);
    }
}

void ExternalLoadingScreenMovie::followProgress() {
    const int frame = _movie->currentFrame();
    if (_worldLoaded && frame > _outFrame)
        return removeLoadingScreen();
    if (_worldLoaded)
        return _movie->gotoAndPlay(frame + FRAMES_PER_STEP > _progressEndFrame ? frame
                                                                               : frame + FRAMES_PER_STEP);
    if (!_model)
        return;

    const double earned = _model->showPercentage() ? _progressEndFrame - 1.0 * _model->remaining()
                                                   : _progressEndFrame * _model->progress();
    if (frame > _progressStartFrame && frame >= earned)
        _movie->stop();
    else
        _movie->play();
}

void ExternalLoadingScreenMovie::onLoadComplete() {
    _worldLoaded = true;
    if (!_movie || !isFirstLoad())
        return removeLoadingScreen();
    LoadingScreens::instance().playsOut = true;
}

void ExternalLoadingScreenMovie::removeLoadingScreen() {
    _sprite->dispatchEvent(LoadingScreenEvents::ANIMCOMPLETE);
    destroy();
}

void ExternalLoadingScreenMovie::destroy() {
    // Nothing may reach it from here on, least of all a movie that arrives late.
    expire();
    // The title screen shows once a run: the loads after the first show a movie of another class, so its
    // pictures, a screen large, go now rather than when they have long been unseen.
    if (_movie && isFirstLoad() && !_spriteClass.empty() &&
        Network::instance().params.MOVIE_SPRITE_CLASS.stringValue() != _spriteClass)
        display::Stage::instance().forgetPictures(*_movie);
    LoadingScreens::instance().anyEnded = true;
    LoadingScreens::instance().playsOut = false;
    if (LoadingScreens::instance().first.get() == this)
        LoadingScreens::instance().first = nullptr;
    _sprite->removeFromParent();
    _sprite->removeChildren();
    _movie = nullptr;
}

} // namespace mirel::engine
