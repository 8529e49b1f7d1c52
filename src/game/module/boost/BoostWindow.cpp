/*
 * Shows how long a building's current step still takes and offers boosts that shorten it. The skin
 * arrives through a callback, and `takeSkin` then finds the offer clips, fills them and writes the
 * texts. While the window is open, `update` runs on every frame, redraws the progress and closes
 * the window when the time is up. The remaining time is derived from the value given at the start
 * and the clock, without asking the building again.
 */
#include "game/module/boost/BoostWindow.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/boost/BoostItem.h"
#include "game/module/crafting/CraftingModule.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "iso/world/BuildableObject.h"
#include "model/Model.h"
#include "model/content/ActionType.h"
#include "model/content/BuildSequence.h"
#include "model/content/Buildable.h"
#include "model/content/Consumable.h"
#include "model/content/CoreCodecs.h"
#include "platform/display/Display.h"
#include "system/nativebridge/NativeBridge.h"
#include "system/sound/SoundConst.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

using hud::UIHelper::setFittedText;
using model::Model;

// `stepNumber` counts from 1, so step 1 reads `steps[0]`. A number outside the sequence selects no
// step, and the texts then do without an action.
BoostWindow::BoostWindow(std::string buildingId, const std::string& buildableUid, int stepNumber,
                         int secondsLeft, int totalSeconds)
    : _buildingId(std::move(buildingId)),
      _buildable(Model::instance().buildableCodec().getItem(buildableUid)), _totalTime(totalSeconds),
      _secondsLeftAtStart(secondsLeft), _start(Clock::currentTimeMS()),
      _autoCloseTime(Model::instance().constantCodec().numberOr("BOOST_AUTO_CLOSE_TIME", NOT_A_NUMBER)) {
    if (const auto* sequence = _buildable.sequence;
        sequence && stepNumber >= 1 && stepNumber <= std::ssize(sequence->steps))
        _step = sequence->steps[stepNumber - 1];
}

void BoostWindow::onCreated() {
    ui::UIRegistry::instance().autoRetryGetSkin("BoostWindow_mc", {this, &BoostWindow::takeSkin});
}

// The order matters: the look selects the frame, the clips are searched on that frame, and the
// offers need the clips.
void BoostWindow::takeSkin(const std::shared_ptr<display::DisplayObject>& skin) {
    _skin = hud::asClip(skin);
    if (const std::string look = hud::constantText("SPEED_UP_TYPE"); !look.empty())
        _skin->gotoAndStop(look);
    findBoostClips();
    ui::AutoPopulateUI{*_skin};
    populateBoostItems();

    auto* target = _skin->findClip("boostTarget_mc");
    // A target clip without children can't hold the icon, so "image" takes it instead.
    hud::loadIntoHolder(_buildable.getIconURN(),
                        target && target->numChildren() > 0 ? target : _skin->findClip("image"));
    writeTexts();
    hud::onClick(*_skin, "close_btn", this, [] { hud::HUD::instance().closeWindow(); });
    showProgress();
}

// Each find goes to the front, so the list runs against the child order: children A, B become B,
// A. `populateBoostItems` pairs by index, which gives the last child the first currency.
void BoostWindow::findBoostClips() {
    for (const auto& child : _skin->children()) {
        // Clips named "speedUp" count only while visible; those named "BOOST" count regardless.
        const bool isOffer =
            child->name().starts_with("BOOST") || (child->name().starts_with("speedUp") && child->visible());
        if (auto clip = std::dynamic_pointer_cast<display::MovieClip>(child); clip && isOffer)
            _boostClips.insert(_boostClips.begin(), std::move(clip));
    }
}

void BoostWindow::populateBoostItems() {
    const Strings currencies =
        hud::constantText("SPEED_UP_TYPE") == "gold" ? Strings{"GEMSTONE"} : Strings{"GEMSTONE", "GOLD"};
    // Currencies and clips are paired one to one, so a skin with another number of clips gets no
    // offers at all.
    if (currencies.size() != _boostClips.size())
        return Log::error(
            "BoostWindow._populateBoostItems(): Error: failed to select enough boosts to populate "
            "all boost clips. Quitting.");

    const auto& consumables = Model::instance().consumableCodec();
    const auto boosts = consumables.getListByTag("@BOOST");
    for (std::size_t index = 0; index < currencies.size(); ++index) {
        // The boost is chosen by currency and by the time left when the window was made. Where
        // there is none, `BoostItem` hides the clip.
        const auto* boost = consumables.getBoost(currencies[index], _secondsLeftAtStart, boosts);
        _offers.push_back(create<BoostItem>(boost, *_boostClips[index], _buildingId));
    }
}

void BoostWindow::writeTexts() {
    setFittedText(_skin->findText("title_txt"), _buildable.label->toString());

    const ActionType* action = _step ? _step->action : nullptr;
    const bool isWaiting = _step && _step->waitTimeMs > 0 && _step->waitTimeMs == _totalTime;
    // Without a step or action this stays empty, which goes unseen when a crafted item supplies
    // the text.
    const std::string doing = action ? (isWaiting ? action->waitText : action->verb)->toString() : "";
    const auto& wording = hud::stringOf(isWaiting ? "Boost_ReadyIn" : "Boost_TimeUntilCompletion");
    // A station names what it is making.
    const std::string making = craftedItemName();
    setFittedText(_skin->findText("desc_txt"), making.empty()
                                                   ? wording.format({{"value", doing}})
                                                   : hud::stringOf("Boost_Crafting").format({{"value", making}}));
    Utilities::setDynamicText(*_skin, true);
}

// Empty when the building is not found, has no known recipe, or the recipe yields no end item;
// `writeTexts` then falls back to the action.
std::string BoostWindow::craftedItemName() const {
    const auto* building = iso::BuildableObject::find(_buildingId);
    const auto* recipe =
        building ? CraftingModule::instance().craftingRecipeCodec().find(building->moduleParam("CRAFTING")) : nullptr;
    if (!recipe || recipe->endItem.empty())
        return {};
    return hud::scalarRow(recipe->endItem).label->toString();
}

// With 120 seconds at the start and 30000 ms gone since, 90 are left. The result turns negative
// once the time has passed.
double BoostWindow::secondsLeft() const {
    return _secondsLeftAtStart - (Clock::currentTimeMS() - _start) / 1000;
}

bool BoostWindow::isOver() const {
    // The first test ends the window even without a "BOOST_AUTO_CLOSE_TIME", since no comparison
    // with a NaN holds. With a value of 5 it closes when 5 seconds are left.
    return secondsLeft() < 0 || secondsLeft() <= _autoCloseTime;
}

void BoostWindow::showProgress() {
    // With 90 of 120 seconds left the bar stands at 0.25. The lower bound of 1 avoids a division
    // by zero, and the clamp keeps the bar in range when more time is left than the total.
    if (auto* bar = _skin->find("progress_mc.bar_mc"))
        bar->setScaleX(std::clamp(1 - secondsLeft() / std::max(_totalTime, 1), 0.0, 1.0));
    auto* time = _skin->findText("progress_mc.time_txt");
    // This runs on every frame, so the text is fitted anew only when it has changed.
    if (const std::string text = Utilities::convertTimeSec(secondsLeft()); time && time->htmlText() != text)
        setFittedText(time, text);
}

/// Runs only while the window is the open one, so that it never closes another.
void BoostWindow::update() {
    if (!isOver())
        return showProgress();
    // Unhooked before closing, so that no further frame asks for another close.
    Clock::removeEnterFrameCallBack({this, &BoostWindow::update});
    hud::HUD::instance().closeWindow();
}

// The banner shown and the frame callback added here are both taken back in `doClose`.
void BoostWindow::doOpen() {
    hud::playSound(sound::SoundConst::POPUP_ENTRANCE);
    nativebridge::NativeBridge::instance().getBurstlyManager().showBanner();
    if (_skin)
        Clock::addEnterFrameCallBack({this, &BoostWindow::update});
}

void BoostWindow::doClose() {
    // The player may close the window before the time is up, with the callback still in place.
    Clock::removeEnterFrameCallBack({this, &BoostWindow::update});
    hud::playSound(sound::SoundConst::POPUP_EXIT);
    nativebridge::NativeBridge::instance().getBurstlyManager().hideBanner();
}

void BoostWindow::onScale() {
    // Applies only to the lesson about this very buildable. Clips exist only once the skin has
    // been taken, so the test for them also covers the use of `_skin` below.
    auto* tutorial = hud::HUD::instance().guided();
    if (!tutorial || _boostClips.empty() || tutorial->pointToBoostUID() != _buildable.uid)
        return;
    // The front clip is the one offered for "GEMSTONE". The pointer goes to the middle of its
    // width: x is 100 on a card 200 wide.
    display::MovieClip& card = *_boostClips.front();
    tutorial->stealUIAtPart(card, "cost", {card.width() / 2, 0});
    // The lesson is about the time that the crop still takes, and the card that it points at. The hint may
    // cover the other offer, which the lesson has no use for.
    for (const char* part : {"boostTarget_mc", "desc_txt", "progress_mc", "STRING_boost_offer"}) {
        // Not every look need have all of these parts.
        if (const auto* shown = _skin->find(part))
            tutorial->hints().keepClearOf(*shown);
    }
}

// Null until the skin has arrived.
std::shared_ptr<display::DisplayObject> BoostWindow::getSprite() {
    return _skin;
}

} // namespace mirel::game
