#include "hud/popups/CompleteRewardPopup.h"

#include "game/module/quest/PlayerQuests.h"
#include "model/Model.h"
#include "platform/display/MovieClip.h"

namespace mirel::hud {

CompleteRewardPopup::CompleteRewardPopup(Kind goalCompleted, std::string questUid)
    : _goalCompleted(goalCompleted), _uid(std::move(questUid)) {
    _sprite = create<display::MovieClip>();
}

void CompleteRewardPopup::doClose() {
    if (_goalCompleted != QUEST_COMPLETE)
        return;
    auto& book = model::Model::instance().playerData().quests();
    book.questCompleted(_uid);
    book.removeQuest(_uid);
}

std::shared_ptr<display::DisplayObject> CompleteRewardPopup::getSprite() {
    return _sprite;
}

} // namespace mirel::hud
