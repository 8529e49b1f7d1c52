/*
 * Puts markers over buildings and characters and turns taps on them into actions in the game. For
 * markers built on Indicator, setup and onSkin may come in either order; the later one triggers
 * show, which runs once, registers the marker under its object id and picks its picture. The toon
 * marker chooses its skin from the uid it is given, so it requests the skin in setup, then stays
 * hidden until the toon has a usable height. The boost glow takes no taps: it loads a movie and
 * changes its alpha on each frame.
 */
#include "hud/widgets/Indicators.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "game/module/avatar/AvatarManager.h"
#include "game/module/avatar/AvatarObject.h"
#include "game/module/toons/ToonManager.h"
#include "hud/HUD.h"
#include "hud/IndicatorScaleHelper.h"
#include "hud/Shortcuts.h"
#include "hud/bars/SettingsButtonsSetup.h"
#include "iso/world/BuildableObject.h"
#include "loading/CMS.h"
#include "loading/XResourceLoader.h"
#include "model/Model.h"
#include "model/content/BuildSequence.h"
#include "model/content/CoreCodecs.h"
#include "model/content/QuestType.h"
#include "platform/Random.h"
#include "shell/FrontController.h"

#include <cmath>

namespace mirel::hud {

using namespace display;

namespace {

// Does nothing for an id that belongs to no avatar, so callers may pass a building's id too.
void tapCharacter(std::string_view objectId) {
    if (auto* avatar = game::AvatarManager::instance().getAvatarByID(objectId))
        avatar->clicked();
}

} // namespace

void Indicator::callMethod(std::string_view name, const std::string& argument) {
    if (name == "setup")
        setup(argument);
    else if (name == "fixIndicatorY")
        fixIndicatorY(argument);
}

// Once the marker is shown, a further call changes the id that taps use, but show does not run
// again and the picture stays.
void Indicator::setup(const std::string& arguments) {
    const Strings fields = split(arguments, ",");
    _objectId = fields[0];
    _frameText = pieceAt(fields, 1);
    showWhenReady();
}

void Indicator::onSkin() {
    _sprite->gotoAndStop(1);
    // onTap is virtual, so this one listener reaches the handling of each subclass.
    _sprite->addEventListener(MouseEvent::CLICK, this, &Indicator::onTap);
    addChild(_sprite);
    setScale(IndicatorScaleHelper::getIndicatorScale());
    showWhenReady();
}

void Indicator::showWhenReady() {
    // The order of the tests matters: the flag is set only when skin and id are both there. Were
    // it set first, the earlier of setup and onSkin would use it up and show would never run.
    if (_sprite && !_objectId.empty() && !std::exchange(_isShown, true))
        show();
}

void Indicator::loadIcon(const std::string& address) const {
    loadIntoHolder(address, _sprite->findClip("indicator_mc.icon_mc"));
}

void Indicator::showIconFrame() const {
    // Without a text, or on a skin with a single frame, the first frame chosen in onSkin stays.
    if (_frameText.empty() || _sprite->totalFrames() < 2)
        return;
    _sprite->gotoAndStop(2);
    loadIcon(model::iconUri(_frameText));
}

void Indicator::hideWhileGuiding() {
    // Checked on every frame, so the marker comes back by itself when the guiding ends.
    addEventListener(DisplayEvent::ENTER_FRAME, this, [this] { _sprite->setVisible(!HUD::isGuiding()); });
}

void BuildableIndicator::show() {
    hideWhileGuiding();
    WidgetRegistry<BuildableIndicator>::instance().add(_objectId, *this);
    // A text that is a label of the skin wins; otherwise it is taken for an icon file.
    if (_sprite->hasLabel(_frameText))
        _sprite->gotoAndStop(_frameText);
    else
        showIconFrame();
}

void BuildableIndicator::onTap() {
    if (HUD::isGuiding())
        return;
    // The id is tried as a building first and goes to the avatars only if no building has it.
    if (auto* building = iso::BuildableObject::find(_objectId))
        building->useBuildable();
    else
        tapCharacter(_objectId);
}

void BucketsIndicator::show() {
    hideWhileGuiding();
    WidgetRegistry<BucketsIndicator>::instance().add(_objectId, *this);
    if (_frameText != "ARROW")
        showIconFrame();
}

void BucketsIndicator::onTap() {
    if (HUD::isGuiding())
        return;
    useBuilding(_objectId);
    tapCharacter(_objectId);
}

void RewardsIndicator::show() {
    WidgetRegistry<RewardsIndicator>::instance().add(_objectId, *this);
    const auto* building = iso::BuildableObject::find(_objectId);
    const auto* step = building ? building->getMajorStep() : nullptr;
    if (!step || step->completeIndicatorFrame.empty())
        return;

    // A step was found only through a building, so the pointer may be dereferenced below. The
    // crafting mark is not a file name; it stands for the icon of the crafted item.
    const std::string& icon = step->completeIndicatorFrame;
    _sprite->gotoAndStop(ICON_LABEL);
    loadIcon(icon == CRAFTING_INDICATOR ? craftedItemIcon(*building) : model::iconUri(icon));
}

void RewardsIndicator::onTap() {
    // Comes before the building is used, so that a second tap cannot use it again.
    _sprite->removeEventListeners(MouseEvent::CLICK, this);
    useBuilding(_objectId);
}

void ToonRewardIndicator::callMethod(std::string_view name, const std::string& argument) {
    if (name == "setup")
        setup(argument);
}

void ToonRewardIndicator::setup(const std::string& arguments) {
    const Strings fields = split(arguments, ",");
    const std::string& uid = pieceAt(fields, 1);
    _objectId = fields[0];

    auto& model = model::Model::instance();
    const bool isQuest = model.questCodec().contains(uid);
    const bool isNotice = !isQuest && model.noticeCodec().contains(uid);
    // A uid in both codecs counts as a quest; one in neither is logged and gets the quest skin as
    // well.
    if (!isQuest && !isNotice)
        Log::error("ToonRewardIndicator could not determine valid indicator type for uid [" + uid +
                   "]; returning QUEST type");
    // Comes last because onSkin leads to place, which needs the id stored above.
    requestSkin(isNotice ? "NoticeIndicator_mc" : "QuestIndicator_mc");
}

void ToonRewardIndicator::onSkin() {
    setScale(SystemButtons::currentZoom());
    _sprite->setVisible(false);
    _sprite->gotoAndStop(1);
    _sprite->addEventListener(MouseEvent::CLICK, this, &ToonRewardIndicator::onTap);
    addChild(_sprite);
    place();
}

// Asks again every second until it has seen a height other than zero twice, and uses the second
// one. A missing toon counts as height 0, which does not use up the first check. With heights 0,
// 80 and 90 on successive calls, the third places the marker at y = -90 / 2 - 5 = -50 and shows
// it.
void ToonRewardIndicator::place() {
    const auto* toon = game::ToonManager::instance().lib.get(toInt(_objectId));
    const double height = toon ? toon->getHeight() : 0;
    // A toon's first height may be that of a figure which is only partly drawn.
    if (height == 0 || !std::exchange(_secondCheckDone, true)) {
        Clock::schedule({this, &ToonRewardIndicator::place}, 1000ms);
        return;
    }
    _sprite->setY(-height / 2 - 5);
    _sprite->setVisible(true);
}

void ToonRewardIndicator::onTap() {
    if (HUD::isGuiding())
        return;
    _sprite->removeEventListeners(MouseEvent::CLICK, this);
    _sprite->setVisible(false);
    shell::FrontController::instance().send("collect " + _objectId);
}

void NeighborBoostIndicator::callMethod(std::string_view name, const std::string& argument) {
    if (name == "fixNeighborBoostY")
        fixNeighborBoostY(argument);
}

void NeighborBoostIndicator::onCreated() {
    static constexpr char MOVIE[] = "movies/animation_boost.movie";
    // Lets taps through to what lies under the glow.
    setMouseEnabled(false);
    setMouseChildren(false);

    const auto onLoaded = [this](const loading::XResource& movie) {
        if (auto animation = std::dynamic_pointer_cast<MovieClip>(movie.displayObject()))
            start(std::move(animation));
        else
            Log::error(std::string("NeighborBoostIndicator: failed to load ") + MOVIE);
    };
    const auto load = [this, onLoaded](const std::string& address) {
        loading::XResourceLoader::getInstance().loadMovie(address, {this, onLoaded});
    };
    loading::CMS::getFileUriAsync(MOVIE, {this, load});
}

void NeighborBoostIndicator::start(std::shared_ptr<MovieClip> animation) {
    using platform::Random;
    _sprite = std::move(animation);
    // Random angle, frame and alpha keep several glows from moving in step.
    _sprite->setRotation(std::ceil(360 * Random::next()));
    _sprite->gotoAndPlay(toInt(std::ceil(Random::next() * _sprite->totalFrames())));
    _sprite->setY(-_sprite->height());
    _sprite->setAlpha(roundHalfUp(Random::next() * 100) / 100);
    addChild(_sprite);
    addEventListener(DisplayEvent::ENTER_FRAME, this, &NeighborBoostIndicator::pulse);
}

// The limit depends on the direction, which makes the alpha swing instead of trembling around one
// value. From 0.50 it falls by 0.01 a frame to about 0.20, turns, rises until it has passed 0.98,
// and turns again. A start below 0.20 brightens at once.
void NeighborBoostIndicator::pulse() {
    const double alpha = _sprite->alpha();
    _isBrightening = alpha <= (_isBrightening ? 0.98 : 0.2);
    _sprite->setAlpha(alpha + (_isBrightening ? 0.01 : -0.01));
}

} // namespace mirel::hud
