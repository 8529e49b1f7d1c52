/*
 * Builds the achievement popup in stages and awards the achievement when it closes. `onCreated`
 * looks up the step and asks for the skin; `onSkin` fills in the texts, requests the icon and only
 * then hands the window to the front controller. The icon arrives on its own through `showIcon`,
 * so the window can open before it. `doClose` passes the condition uid on to AchievementsModule.
 */
#include "game/module/achievements/AchievementWindow.h"

#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/module/achievements/AchievementsModule.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/content/NoticeType.h"
#include "model/content/QuestStep.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "system/sound/SoundConst.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

using namespace display;

void AchievementWindow::onCreated() {
    // Returning here skips the request for the skin, so such a window never opens.
    if (_conditionUid.empty())
        return Log::error("AchievementWindow - achievementId is empty");
    auto& model = model::Model::instance();
    // Null for an unknown uid: the window still opens, but with the heading alone, without the
    // step's title, hint or icon.
    _step = model.questStepCodec().find(_conditionUid);
    _notice = model.noticeCodec().find(NOTICE);
    BasePopup::onCreated();

    // Until the window manager has it, the window belongs to the skin that it waits for.
    const auto take = [self = shared_from_this()](const auto& skin) { self->onSkin(skin); };
    ui::UIRegistry::instance().autoRetryGetSkin(SKIN, ui::UIRegistry::SkinCallback::unowned(take));
}

void AchievementWindow::onSkin(const std::shared_ptr<DisplayObject>& skin) {
    _sprite = hud::asClip(skin);
    _sprite->gotoAndStop(1);
    _hookUpButtons();
    fillTexts();

    if (auto* holder = _sprite->findClip("icon_mc"); holder && _step) {
        hud::loadPicture(_step->getImageURN(), {this, &AchievementWindow::showIcon});
    }
    shell::FrontController::instance().openModalWindow(shared_from_this());
}

void AchievementWindow::fillTexts() {
    if (auto* heading = _sprite->findText("heading_txt"))
        hud::UIHelper::setFittedText(heading, hud::textOf("a_AchievementUnlocked_st"));
    if (auto* title = _sprite->findText("title_txt"); title && _step)
        hud::UIHelper::setFittedText(title, _step->title->toString());
    if (auto* desc = _sprite->findText("desc_txt"); desc && _step)
        hud::UIHelper::setFittedText(desc, _step->hint->toString());
    Utilities::setDynamicText(*_sprite, true);
}

void AchievementWindow::showIcon(const std::shared_ptr<BitmapData>& picture) {
    auto* holder = _sprite ? _sprite->findClip("icon_mc") : nullptr;
    if (!picture || !holder)
        return Log::warn("AchievementWindow::_onIconLoaded - Unable to load icon for achievement");
    // The icons are drawn larger than the medal, so a picture that would spill over it shrinks to its area.
    const double side = std::min(holder->width(), holder->height()) / holder->scaleX();
    // The side was measured first, while the holder still had its old content and scale. Dividing
    // by the scale gives the length in the holder's own units: 60 wide at scale 0.5 makes 120.
    holder->removeChildren();
    if (holder->scaleX() != 1)
        holder->setScale(1);
    auto& icon = holder->addNew<Bitmap>(picture);
    // With a side of 120, a picture of 240 by 160 is scaled by 120 / 240 = 0.5 and shows as 120 by
    // 80; one no wider than the side keeps its size.
    if (side > 0 && picture->width() > side)
        icon.setScale(side / std::max(picture->width(), picture->height()));
}

void AchievementWindow::doOpen() {
    hud::playSound(sound::SoundConst::POPUP_ENTRANCE);
}

void AchievementWindow::doClose() {
    hud::playSound(sound::SoundConst::POPUP_EXIT);
    // The window manager closes a window once; this guards a close that also comes from elsewhere.
    if (!std::exchange(_closed, true))
        AchievementsModule::instance().awardAchievement(_conditionUid);
}

std::shared_ptr<DisplayObject> AchievementWindow::getSprite() {
    return _sprite;
}

} // namespace mirel::game
