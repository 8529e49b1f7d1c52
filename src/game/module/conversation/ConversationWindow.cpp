/*
 * Plays a conversation in a modal window, one step for each press of the next button. A step runs
 * as a chain of callbacks: next takes the step and plays its exit motions, updateActors changes
 * the frame and asks for the pictures, onPictureReady plays the entrance, and showText shows the
 * line. _locked is held from the start of that chain until endStep, so steps cannot overlap.
 * Closing acknowledges the conversation first and runs the end callback last.
 */
#include "game/module/conversation/ConversationWindow.h"

#include "core/CommandCallManager.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/ConversationData.h"
#include "model/content/SoundFile.h"
#include "platform/display/Display.h"
#include "services/QVETrackingFactory.h"
#include "shell/FrontController.h"
#include "system/ui/ModalWindowManager.h"
#include "system/ui/RepeatingBackgroundMaker.h"
#include "system/ui/UIRegistry.h"

#include <cmath>

namespace mirel::game {

using namespace display;

namespace {

constexpr int ONE_ACTOR_FRAME = 3;
constexpr double LISTENER_ALPHA = 0.5;

void acknowledge(const ConversationData& conversation) {
    shell::playerCommand(ConversationWindow::CONVERSATION_ACKNOWLEDGE)
        ->param("conversationId", conversation.uid)
        .call();
    // At once, so that the reply, which names the conversation again, does not reopen it.
    model::Model::instance().setPlayerScalar(conversation.uid, ConversationData::COMPLETE);
}

bool isExit(const ConversationStepData* step) {
    return step && step->exit == "true";
}

} // namespace

void Conversation::start(Callback<> onEnd) {
    _data.reset();
    if (!_data.conversationSteps.empty()) {
        create<ConversationWindow>(_data, std::move(onEnd));
        return;
    }
    // Its window would have no button to leave by.
    acknowledge(_data);
    onEnd();
}

ConversationWindow::ConversationWindow(ConversationData& data, Callback<> endCallback)
    : _data(data), _endCallback(std::move(endCallback)) {}

void ConversationWindow::onCreated() {
    // Until the skin has come, the request is the window's only owner.
    const auto take = [self = shared_from_this()](const auto& skin) { self->onSkin(skin); };
    ui::UIRegistry::instance().autoRetryGetSkin("Conversation_mc",
                                                ui::UIRegistry::SkinCallback::unowned(take));
}

// The order matters: both actors must exist before next can play motions on them, and measure must
// read the skin before fitBubble moves its parts. The window is handed to the window manager last,
// so doClose and onScale can count on the skin and the actors.
void ConversationWindow::onSkin(const std::shared_ptr<DisplayObject>& skin) {
    _skin = hud::asClip(skin);
    _skin->gotoAndStop(1);
    hud::onClick(*_skin, "close_btn", this, &ConversationWindow::close);
    hud::onClick(*_skin, "next_btn", this, &ConversationWindow::next);
    _actor1.emplace(_skin->findClip("npc_left"));
    _actor2.emplace(_skin->findClip("npc_right"));
    measure();
    showPortraits(false);
    showBubble(false);
    ui::RepeatingBackgroundMaker::autoFillPattern(_skin.get());

    next();
    updateButtons();
    shell::FrontController::instance().windowManager()->openModalWindow(
        shared_from_this(), ui::ModalWindowManager::POS_CENTER, true);
}

// These distances are taken from the skin as drawn, for fitBubble to restore around a line of
// another height. With the line at y 200, a field 80 high and the button at y 300, nextOffset is
// 20. If the button is 40 high and the bubble ends at 350, bubbleOffset is 10.
void ConversationWindow::measure() {
    _layout.width = _skin->width();
    const auto& button = _skin->require("next_btn");
    _layout.nextOffset =
        button.y() - _skin->require("desc_txt").y() - _skin->require("desc_txt.txt").height();
    if (const auto* bubble = _skin->find("bubble_mc"))
        _layout.bubbleOffset = bubble->y() + bubble->height() - button.y() - button.height();
}

void ConversationWindow::next() {
    // The exchange takes the lock and tests it in one go; endStep gives it back.
    if (_isClosed || std::exchange(_locked, true))
        return;
    // The exit motions played below belong to the step that is coming, not to the one that is
    // leaving.
    _lastStep = std::exchange(_currentStep, _data.getNextStep());
    if (_currentStep)
        playMotions(_currentStep->exitTransition, {this, &ConversationWindow::updateActors});
    else
        endStep();
}

void ConversationWindow::playMotions(const Strings& motions, Callback<> onEnd) {
    // The first motion that starts takes the continuation along.
    for (const auto& entry : motions) {
        // An entry such as "actor1_outLeft" splits into the actor and the motion for play. Entries
        // with another actor or an unknown motion are skipped.
        const std::string key = before(entry, "_");
        auto* actor = key == "actor1" ? &*_actor1 : key == "actor2" ? &*_actor2 : nullptr;
        if (actor && actor->play(after(entry, "_"), onEnd))
            onEnd = nullptr;
    }
    // This runs the continuation at once when no motion has started. Otherwise onEnd is empty by
    // now, and the slide that took it will run it, so the chain goes on only once.
    onEnd();
}

void ConversationWindow::updateActors() {
    const auto& step = *_currentStep;
    const bool leftSpeaks = step.speaker <= 1;
    // These are set before the entrance, because play reads them as the alpha to fade to, and
    // showText applies them again at the end.
    _actor1->transitionFinalAlpha = leftSpeaks ? 1 : LISTENER_ALPHA;
    _actor2->transitionFinalAlpha = leftSpeaks ? LISTENER_ALPHA : 1;

    const std::string right = _data.getActorImageURN(step.actor2);
    // Frame 1 is for two actors with the left one speaking, frame 2 for the right one speaking.
    // Without a second picture the one-actor frame is used, whoever speaks.
    switchToFrame(right.empty() ? ONE_ACTOR_FRAME : leftSpeaks ? 1 : 2);
    showPortraits(false);
    updateButtons();

    const Callback<> onReady{this, &ConversationWindow::onPictureReady};
    // The count must stand before the first updateArt, which calls back at once for an unchanged
    // address. When both pictures are unchanged, onPictureReady has already gone on to the
    // entrance before this method returns.
    _picturesAwaited = right.empty() ? 1 : 2;
    _actor1->updateArt(_data.getActorImageURN(step.actor1), onReady);
    if (!right.empty())
        _actor2->updateArt(right, onReady);
}

void ConversationWindow::switchToFrame(int frame) {
    _skin->gotoAndStop(frame);
    showBubble(false);
    auto& line = _skin->require<MovieClip>("desc_txt");
    line.setMouseEnabled(false);
    line.setMouseChildren(false);
    // Until the window manager has measured the window by it, it must stay: a portrait may be anywhere.
    if (_isPlaced)
        _skin->removeChild(_skin->find("blockingArt"));

    // The new frame may bring other clips, so the controllers are pointed at them before any
    // picture is fitted or added.
    _actor1->setActor(_skin->findClip("npc_left"));
    _actor2->setActor(_skin->findClip("npc_right"));
    for (const auto* portrait : {_actor1->actor(), _actor2->actor()})
        if (auto* placeholder = portrait ? portrait->getChildAt(0) : nullptr)
            placeholder->setVisible(false);
}

void ConversationWindow::onPictureReady() {
    if (--_picturesAwaited > 0)
        return;
    _actor1->addArt();
    // The right controller keeps the portrait of an earlier step, which has no place in the
    // one-actor frame.
    if (_skin->currentFrame() != ONE_ACTOR_FRAME)
        _actor2->addArt();
    showPortraits(true);
    playMotions(_currentStep->enterTransition, {this, &ConversationWindow::showText});
}

void ConversationWindow::showText() {
    if (_currentStep->sfx)
        hud::playSound(_currentStep->sfx->uid);
    // The text has to be in the field before fitBubble, which works from its textHeight.
    hud::UIHelper::setFittedText(_skin->findText("desc_txt.txt"), _currentStep->dialogue->toString());
    fitBubble();
    showBubble(true);
    // A portrait without an entrance motion has not been faded, so each one gets its final alpha
    // here.
    for (const auto* controller : {&*_actor1, &*_actor2})
        if (auto* portrait = controller->actor())
            portrait->setAlpha(controller->transitionFinalAlpha);
    updateButtons();
    endStep();
}

void ConversationWindow::fitBubble() {
    auto& line = _skin->require("desc_txt");
    auto& button = _skin->require("next_btn");
    const auto& field = _skin->require<TextField>("desc_txt.txt");
    // Continuing the numbers in measure, with the field at y 0 and text 40 high, the button goes
    // to y 260. A bubble at y 180 then needs a height of 130 instead of 170, so the shift is 20
    // and its middle stays at 265. Without a bubble only the button moves.
    button.setY(line.y() + field.y() + field.textHeight() + _layout.nextOffset);

    auto* bubble = _skin->find("bubble_mc");
    if (!bubble)
        return;
    // The bubble keeps its middle while it grows or shrinks to the line.
    const double height = button.y() + button.height() - bubble->y() + _layout.bubbleOffset;
    const double shift = (bubble->height() - height) / 2;
    bubble->setHeight(height);
    for (auto* part : {bubble, &button, &line})
        part->setY(part->y() + shift);
    if (auto* tail = _skin->find("carrot_mc"))
        tail->setY(bubble->y() + (height - tail->height()) / 2);
}

void ConversationWindow::showBubble(bool show) {
    for (const auto* name : {"bubble_mc", "carrot_mc", "desc_txt", "next_btn"})
        _skin->setChildVisible(name, show);
}

void ConversationWindow::showPortraits(bool show) {
    _skin->setChildVisible("npc_left", show);
    _skin->setChildVisible("npc_right", show);
}

void ConversationWindow::updateButtons() {
    if (!_currentStep)
        return;
    const auto label = [this](std::string_view path, const model::StringValue* text, std::string_view usual) {
        hud::UIHelper::setFittedText(_skin->findText(path),
                                     text == model::NO_VALUE ? hud::textOf(usual) : text->toString());
    };
    label("next_btn.text_next.STRING_btn_next", _currentStep->buttonText, "btn_next");
    label("close_btn.text_skip.STRING_btn_skip", _currentStep->skipText, "btn_skip");
    // An exit step cannot be skipped; the next button is the way out of it.
    _skin->setChildVisible("close_btn", !isExit(_currentStep));
}

void ConversationWindow::endStep() {
    _locked = false;
    // The test is on the step before the current one, so an exit step stays on screen after its
    // own line has shown. The next press makes it _lastStep, and the window closes here.
    if (isExit(_lastStep))
        close();
}

void ConversationWindow::close() {
    if (std::exchange(_isClosed, true))
        return;
    // Closing may release the window manager's hold on this window, yet the skin and _endCallback
    // are still needed below.
    const auto keepAlive = shared_from_this();
    acknowledge(_data);
    ui::RepeatingBackgroundMaker::clearRepeatingBackground(_skin.get());
    hud::HUD::instance().closeWindow();
    _endCallback();
}

void ConversationWindow::onScale() {
    _isPlaced = true;
    auto* container = _skin->parent();
    if (!container || !container->stage())
        return;
    Stage::instance().addEventListener(DisplayEvent::RESIZE, this, &ConversationWindow::onScale, -1);

    // On a stage 1200 wide, a skin 800 wide at scale 1.25 covers 1000. The spare 200 stage pixels
    // are 160 in the skin's own units, which is what the skin's children are moved by.
    const double scale = container->scaleX();
    const double spare = std::ceil(Stage::instance().stageWidth() - _layout.width * scale);
    const double extra = std::ceil(std::max(0.0, spare) / scale);
    // A little more than the screen, so that no seam shows at its edges.
    const double growth = extra + 4 - std::exchange(_extraWidth, extra + 4);
    // Only the difference from the previous call is added: 164 the first time, and 0 when the size
    // has not changed. Half of it goes to the left, so the backdrop stays centred.
    for (const auto* name : {"PATTERN_starMagentaPattern", "bg_gradient"}) {
        if (auto* backdrop = _skin->find(name)) {
            backdrop->setWidth(backdrop->width() + growth);
            backdrop->setX(backdrop->x() - growth / 2);
        }
    }
    // With an extra of 160 the actors rest at -80 and 880. A slide that is running carries on from
    // the new place, since it is measured from the origin.
    _actor1->setOriginX(-extra / 2);
    _actor2->setOriginX(_layout.width + extra / 2);
    ui::RepeatingBackgroundMaker::autoFillPattern(_skin.get());
}

void ConversationWindow::trackForNewPlayers(const std::string& action) const {
    if (model::player().getScalar("nuf_complete") == 0)
        services::QVETrackingFactory::getTracker().logGameAction("nuf", action, _data.uid);
}

void ConversationWindow::doOpen() {
    trackForNewPlayers("npc_dialog_open");
}

void ConversationWindow::doClose() {
    trackForNewPlayers("npc_dialog_close");
    _actor1->destroy();
    _actor2->destroy();
    expire();
}

std::shared_ptr<DisplayObject> ConversationWindow::getSprite() {
    return _skin;
}

} // namespace mirel::game
