/*
 * Shows the current step of a quest in a bubble: step count, progress bar, title, hint and the
 * quest giver's picture. The skin arrives later than the window, so `setData` remembers the quest
 * and `onSkin` runs it again once the art has taken the placeholder's place. Title and description
 * share the bubble's room, so setting either one lays out the description again. A tap on the OK
 * button goes out as a COMPLETE event.
 */
#include "hud/guided/HintWindow.h"

#include "foundation/Log.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/player/PlayerQuestProgress.h"
#include "model/player/WorldModel.h"
#include "platform/display/Display.h"
#include "system/ui/UIRegistry.h"

#include <fmt/format.h>

namespace mirel::hud {

using namespace display;

namespace {

// Gives 0 both when all steps have reached their count and when there are none, so a caller must
// check for an empty list before indexing with it.
std::size_t firstOpenStep(const game::PlayerQuestProgress& quest) {
    const auto& steps = quest.getType().steps;
    for (std::size_t index = 0; index < steps.size(); ++index)
        if (quest.countAt(index) < steps[index]->count)
            return index;
    return 0;
}

} // namespace

void HintWindow::onCreated() {
    ui::UIRegistry::instance().autoRetryGetSkin("Hint_mc", {this, &HintWindow::onSkin});
}

void HintWindow::onSkin(const std::shared_ptr<DisplayObject>& skin) {
    // `_sprite` must already hold a placeholder here, as its parent, position and depth are handed
    // on to the skin.
    const auto placeholder = std::exchange(_sprite, asClip(skin));
    if (auto* parent = placeholder->parent()) {
        _sprite->setPosition(placeholder->position());
        parent->addChildAt(_sprite, parent->getChildIndex(placeholder));
        placeholder->removeFromParent();
    }
    _sprite->stop();
    hideOkBtn();
    fitScreen();
    setData(_quest);
}

void HintWindow::fitScreen() {
    const auto& stage = Stage::instance();
    double scale = stage.uiScale();
    // A missing or unreadable width leaves the stage's own scale and avoids dividing by zero. With
    // "1000x600" a stage 800 wide gives 0.8, and one 1500 wide stays at 1.
    if (const double artWidth = toNumber(before(constantText("ART_RESOLUTION"), "x")); artWidth > 0)
        scale = std::min(1.0, stage.stageWidth() / artWidth);
    _sprite->setScale(scale);
}

// Null is ignored and leaves the earlier quest in place.
void HintWindow::setData(const game::PlayerQuestProgress* quest) {
    if (!quest)
        return;
    _quest = quest;

    const auto& type = quest->getType();
    const std::size_t index = firstOpenStep(*quest);
    // Counts the open step as well: with two of four steps met, the index is 2, the text gets 3
    // and 4, and the bar stands at 0.75.
    const double stepsDone = index + 1;
    const double totalSteps = type.steps.size();
    _sprite->setChildHtml(
        "verb_txt",
        stringOf("Quest_StepCount").format({{"stepsDone", stepsDone}, {"totalSteps", totalSteps}}));
    if (type.steps.empty()) {
        _sprite->setVisible(false);
        return Log::error(fmt::format(" invalid guided step returned from look up, index: {} isVisiting: {}",
                                      index, model::Model::instance().worldModel().isVisiting()));
    }

    const auto& step = *type.steps[index];
    // Before the words, which take the bar's room when it is hidden.
    for (const auto* name : {"bar_mc", "progress_bg", "verb_txt"})
        _sprite->setChildVisible(name, !step.hasTag("@HIDE_PROGRESSBAR"));
    setTitle(step.title->toString());
    if (!step.tutorialHints.empty())
        setDesc(step.tutorialHints.front()->toString());
    if (auto* bar = _sprite->find("bar_mc"))
        bar->setScaleX(stepsDone / totalSteps);
    if (!type.questGiverImage.empty())
        setHintGiverImage(type.getQuestGiverImageURN());
    _sprite->removeChild(_sprite->find("close_btn"));
}

void HintWindow::setTitle(std::string_view title) {
    _sprite->setChildHtml("title_txt", title);
    placeDescription();
}

/// Without a title the words stand in the middle of the bubble rather than under an empty line; above the
/// progress bar, or, when the step hides the bar, with as much room below them as above.
void HintWindow::placeDescription() {
    auto* heading = _sprite->findText("title_txt");
    auto* field = _sprite->findText("desc_txt");
    if (!heading || !field)
        return;
    // Taken once, before the field is first moved; later calls would read the moved place instead.
    if (!_descriptionUnderTitle)
        _descriptionUnderTitle.emplace(field->y(), field->height());
    const auto [top, height] = *_descriptionUnderTitle;
    if (!heading->text().empty()) {
        field->setY(top);
        field->setHeight(height);
        return;
    }
    // With the title at 10 and the field at 40, 60 high, the words run from 10 to 100. If the bar
    // is hidden in a bubble at 0, 150 high, they run to 140.
    double bottom = top + height;
    const auto* bar = _sprite->find("progress_bg");
    if (const auto* bubble = _sprite->find("bg"); bubble && bar && !bar->visible())
        bottom = bubble->y() + bubble->height() - (heading->y() - bubble->y());
    field->setY(heading->y());
    field->setHeight(bottom - heading->y());
}

void HintWindow::setDesc(std::string_view description) {
    restoreDescriptionWidth();
    UIHelper::setFittedText(_sprite->findText("desc_txt"), description);
    placeDescription();
}

// Must run before new text is fitted, so that the first call records the untouched width. If the
// field has gone from 200 to 180, it gets 20 back, the background grows by 20 and the close button
// moves 20 right.
void HintWindow::restoreDescriptionWidth() {
    auto* field = _sprite->findText("desc_txt");
    auto* background = _sprite->find("bg");
    if (!field || !background)
        return;
    if (!_descriptionWidth)
        _descriptionWidth = field->width();

    const double lost = *_descriptionWidth - field->width();
    if (lost == 0)
        return;
    field->setWidth(*_descriptionWidth);
    background->setWidth(background->width() + lost);
    if (auto* close = _sprite->find("close_btn"))
        close->setX(close->x() + lost);
}

void HintWindow::setHintGiverImage(const std::string& address) {
    loadIntoHolder(address, _sprite->findClip("image_mc"));
}

void HintWindow::showCloseButton(bool show) {
    _sprite->setChildVisible("close_btn", show);
}

void HintWindow::showOkBtn() {
    if (auto* button = _sprite->find("ok_btn")) {
        button->addEventListener(MouseEvent::CLICK, this, &HintWindow::onOk);
        _sprite->addChild(button);
    }
}

void HintWindow::hideOkBtn() {
    _sprite->removeChild(_sprite->find("ok_btn"));
}

// `find` can still return a button that `hideOkBtn` has taken off, hence the check of its parent.
const DisplayObject* HintWindow::okButton() const {
    const auto* button = _sprite->find("ok_btn");
    return button && button->parent() == _sprite.get() && button->isShowing() ? button : nullptr;
}

void HintWindow::onOk() {
    // Dropped before the event goes out, so one `showOkBtn` gives one COMPLETE, and a listener may
    // call `showOkBtn` again without losing the new registration.
    _sprite->require("ok_btn").removeEventListeners(this);
    _events.dispatchEvent(Event::COMPLETE);
}

} // namespace mirel::hud
