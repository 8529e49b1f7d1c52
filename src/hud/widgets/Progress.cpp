/*
 * Shows how far a timed action has come, as a dial or as a bar. The shared base reads the times in
 * setup, and beginWhenReady holds back until skin, fields and model are all there. From then on
 * update runs on each frame, works out the fraction from the clock and hands it to the subclass's
 * draw, until the action is over or is found not to be running. Steps are looked up through
 * findStep, which logs why a lookup failed.
 */
#include "hud/widgets/Progress.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "hud/HUD.h"
#include "hud/IndicatorScaleHelper.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "hud/widgets/Indicators.h"
#include "iso/world/BuildableObject.h"
#include "model/Model.h"
#include "model/content/ActionType.h"
#include "model/content/BuildSequence.h"
#include "model/content/Buildable.h"
#include "model/content/CoreCodecs.h"
#include "model/player/WorldModel.h"
#include "platform/display/TextField.h"

#include <cmath>
#include <fmt/format.h>

namespace mirel::hud {

using namespace display;

namespace {

struct ProgressBarEvents : EventDispatcher, Singleton<ProgressBarEvents> {};

// Never during the tutorial. Otherwise only the game code named here has further conditions: the
// player must not be visiting and must hold a scalar of at least 1.
bool maySpeedUp() {
    auto& model = model::Model::instance();
    if (HUD::isGuiding())
        return false;
    return model.gameCode() != "talvorn" ||
           (!model.worldModel().isVisiting() && model::player().getScalar("CAN_SPEEDUP_ps") >= 1);
}

} // namespace

void ProgressWidget::callMethod(std::string_view name, const std::string& argument) {
    if (name == "setup")
        setup(argument);
}

void ProgressWidget::setup(const std::string& arguments) {
    _fields = split(arguments, ",");
    _total = toNumber(pieceAt(_fields, 2));
    start = Clock::currentTimeMS();
    // The fourth field is the time still left, in seconds. A total of 60 with 45 left gives 15
    // elapsed.
    actionTimeElapsed = _total - toNumber(pieceAt(_fields, 3));
    _wasComplete = false;
    beginWhenReady();
}

// May be called too early without harm: it returns while the skin or fields are missing, and calls
// itself again once the model is complete.
void ProgressWidget::beginWhenReady() {
    if (!_sprite || _fields.empty())
        return;
    if (auto& model = model::Model::instance(); !model.ready())
        return model.once(model::Model::COMPLETE, this, &ProgressWidget::beginWhenReady);

    _sprite->setVisible(true);
    addChild(_sprite);
    begin();
    // Must come before the update below, which may stop at once for an action that is not running;
    // registering afterwards would undo that stop.
    Clock::addEnterFrameCallBack({this, &ProgressWidget::update});
    update();
}

// The clock counts milliseconds and the other times are seconds. With a total of 60 and 15 elapsed
// at the start, 40 are left after five seconds. The result turns negative once the time is up,
// which lifts the fraction above 1.
double ProgressWidget::secondsLeft() const {
    return _total - actionTimeElapsed - (Clock::currentTimeMS() - start) / 1000;
}

double ProgressWidget::getPercentComplete() const {
    // An action that takes no time, or whose times are no numbers, is over at once.
    const double fraction = 1 - secondsLeft() / _total;
    return _total > 0 && !std::isnan(fraction) ? fraction : INFINITE;
}

// A step that is returned has an action, so callers need to test only the step itself. Each check
// guards the one after it.
const game::SequenceStep* ProgressWidget::findStep(std::string_view caller) const {
    const std::string& uid = _fields[0];
    // Steps are numbered from 1, so 1 becomes index 0, and 0 becomes -1, which is refused below.
    // Widening first keeps the subtraction from overflowing.
    const auto index = std::int64_t{toInt(pieceAt(_fields, 1))} - 1;
    const auto fail = [&](const std::string& what) {
        Log::error(fmt::format("{}._loadProgress, null building.sequence{}", caller, what));
        return nullptr;
    };

    const auto* sequence = model::Model::instance().buildableCodec().getBuildable(uid).sequence;
    if (!sequence)
        return fail(" " + uid);
    if (sequence->steps.empty())
        return fail(".steps " + uid);
    if (index < 0 || index >= std::ssize(sequence->steps))
        return fail(fmt::format(".steps[major] {},{}", uid, index));
    if (!sequence->steps[index]->action)
        return fail(fmt::format(".steps[major].action {},{}", uid, index));
    return sequence->steps[index];
}

void ProgressWidget::update() {
    const double fraction = getPercentComplete();
    // The full state shows for one frame.
    if (std::exchange(_wasComplete, fraction > 1) && fraction > 1) {
        _sprite->setVisible(false);
        return stop();
    }
    // The fraction may lie outside 0 to 1, so it is limited before it sets a frame or a width.
    draw(std::clamp(fraction, 0.0, 1.0));
    if (!isRunning()) {
        // Has to follow draw, which writes a time into the same field. The widget stays visible,
        // unlike one that has finished.
        _sprite->setChildHtml("time_txt", "");
        stop();
    }
}

void ProgressWidget::stop() {
    Clock::removeEnterFrameCallBack({this, &ProgressWidget::update});
    // Makes the next showTime write its text even if the seconds are the same as before.
    _shownSeconds.reset();
    onStopped();
}

void ProgressWidget::showTime(double seconds, bool hideSeconds) {
    // The field is written only when the value differs from the last one, as draw runs on every
    // frame.
    if (std::exchange(_shownSeconds, seconds) != seconds)
        _sprite->setChildHtml("time_txt", Utilities::convertTimeSec(seconds, hideSeconds));
}

void ProgressDial::begin() {
    activeDials().add(objectId(), *this);
    setScale(IndicatorScaleHelper::getIndicatorScale());
    if (auto* time = _sprite->findText("time_txt"))
        time->setAutoSize(AutoSize::CENTER);
    _sprite->addEventListener(MouseEvent::CLICK, this, &ProgressDial::onTap);
    loadIcon();
}

void ProgressDial::loadIcon() {
    auto* holder = _sprite->findClip("icon_mc");
    // findStep serves only as a check here; the icon comes from the step that the building itself
    // is at.
    const auto* building = findStep("ProgressDial") ? iso::BuildableObject::find(objectId()) : nullptr;
    const auto* step = building ? building->getMajorStep() : nullptr;
    if (!holder)
        return;

    const bool crafts = step && step->completeIndicatorFrame == RewardsIndicator::CRAFTING_INDICATOR;
    // Outside crafting, only a frame text that names a .png file is a picture to load; for others
    // the holder stays hidden.
    holder->setVisible(crafts || (step && mirel::contains(step->indicatorFrame, ".png")));
    if (!holder->visible())
        return;
    const std::string address = crafts ? craftedItemIcon(*building) : model::iconUri(step->indicatorFrame);
    const auto fill = [holder](const auto& picture) {
        holder->setVisible(UIHelper::fillHolder(holder, picture));
    };
    // A crafted item may have no icon address, and then nothing is loaded.
    if (!crafts || !address.empty())
        loadPicture(address, {holder, fill});
}

void ProgressDial::draw(double fraction) {
    // Frames run from 1 to 100: a fraction of 0 gives 1, 0.333 gives 34 and 1 gives 100.
    const int frame = std::max(1, toInt(std::ceil(100 * fraction)));
    if (auto* dial = _sprite->findClip("dial_mc");
        dial && (dial->isPlaying() || dial->currentFrame() != frame))
        dial->gotoAndStop(frame);
    // Rounded up, so 0.4 seconds left still counts as 1, and the text changes only once a second.
    showTime(std::ceil(secondsLeft()), true);
}

void ProgressDial::onTap() {
    if (stage())
        useBuilding(objectId());
}

EventDispatcher& ActionProgressBar::events() {
    return ProgressBarEvents::instance();
}

void ActionProgressBar::callMethod(std::string_view name, const std::string& argument) {
    if (name == "fixProgressBarY")
        fixProgressBarY(argument);
    else
        ProgressWidget::callMethod(name, argument);
}

void ActionProgressBar::fixProgressBarY(const std::string& y) {
    // begin sets y too, so a value given before it is replaced there.
    setY(toInt(y));
    if (_sprite)
        addChild(_sprite);
}

void ActionProgressBar::begin() {
    Utilities::setDynamicText(*_sprite);
    setY(-_sprite->height());

    const bool speedsUp = maySpeedUp();
    // The button shows only while the action runs, but the tap listener below does not depend on
    // that.
    _sprite->setChildVisible("speedUp_btn", speedsUp && isRunning());
    if (speedsUp && !objectId().empty())
        addEventListener(MouseEvent::CLICK, this, &ActionProgressBar::onTap);

    const auto* step = findStep("ActionProgressBar");
    const std::string verb = step ? step->action->verb->toString() : std::string();
    _sprite->setChildHtml("verb_txt", "<b>" + (isRunning() ? verb : textOf("ProgressBar_Paused")) + "</b>");

    // Bars with the toon skin are not registered and announce nothing. For the others the event
    // comes after the entry, so listeners find the new bar in the registry.
    if (_skinName != TOON_BAR_SKIN) {
        runningBars().add(objectId(), *this);
        events().dispatchEvent(Event::CHANGE);
    }
}

void ActionProgressBar::draw(double fraction) {
    if (auto* bar = _sprite->find("bar_mc"))
        bar->setScaleX(fraction);
    showTime(getTimeRemaining(), false);
}

} // namespace mirel::hud
