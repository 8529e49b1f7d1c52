#pragma once

#include "base/Instances.h"
#include "game/module/pvp/PvPmodel.h"
#include "system/ui/IWindow.h"

namespace mirel::display {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
} // namespace mirel::display
namespace mirel::ui {
class Carousel;
class CarouselUIController;
} // namespace mirel::ui

namespace mirel::game {

/// The contests' window. On one skin it shows, a frame at a time, the list of opponents (1), the advice for
/// the chosen one (2), the contest's animation from the results movie (4), and the outcome beside the
/// player's own numbers (3). Requests go out as texts for the page, whose answers reach the shared model.
class PvPwindow : public Tracked, public ui::IWindow {
public:
    static constexpr int LIST_FRAME = 1;
    static constexpr int ADVICE_FRAME = 2;
    static constexpr int RESULT_FRAME = 3;
    static constexpr int ANIMATION_FRAME = 4;
    static constexpr const char* RESULTS_MOVIE = "movies/PVPResults.movie";
    /// The feed post of a won contest, with the opponent's name and the kind ("raid", "trade", "party").
    static constexpr const char* SHARE_VIRAL = "publish:PvP_Victory";

    ~PvPwindow() override;

    void doOpen() override;
    void doClose() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;

    /// The frame of the skin that shows; 0 before the skin has come.
    int screen() const;
    PvPkind currentKind() const { return _kind; }

private:
    void onCreated() override;
    void onSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void onResultsMovie(const std::shared_ptr<display::DisplayObject>& movie);
    void onModelChange();

    void showList();
    void requestList(const char* request);
    void chooseTarget(const std::string& uid);
    void showAdvice();
    void fillAdvice();
    void startContest(PvPkind kind, const std::string& button);
    void startAnimation();
    void watchAnimation();
    void awaitOutcome();
    void fillResult(const PvPresult& result);
    void shareWin();
    /// The button's post went out: a line says so where the button was.
    void tellSent(const char* button, const char* textKey);
    void backToList();
    void close();

    void drawStatIcon(display::DisplayObjectContainer* holder);
    std::shared_ptr<display::MovieClip> makeRow(int index);

    std::shared_ptr<display::MovieClip> _skin;
    std::shared_ptr<ui::Carousel> _carousel;
    std::shared_ptr<ui::CarouselUIController> _controller;
    std::shared_ptr<const PvPtarget> _target;
    PvPkind _kind = OVER_NONE;
    /// Once a kind is pressed, until the list shows again.
    PvPkind _contest = OVER_NONE;
    std::string _pressedButton;
    std::string _currentStat;

    std::shared_ptr<display::MovieClip> _results;
    bool _resultsFailed = false;
    bool _waitingForMovie = false;
    Weak<display::MovieClip> _watched;
    /// Only a result set after the contest was asked for is shown.
    std::uint64_t _resultsBefore = 0;
    bool _awaitingResult = false;
};

} // namespace mirel::game
