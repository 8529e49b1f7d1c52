/*
 * Sorts quests into their display groups, fills in quest pictures and keeps countdown texts up to
 * date for the views that list quests. The group is worked out from a quest's tags and place on
 * each call, so the same quest can change group when the player moves. Pictures arrive later
 * through a callback, which must cope with a view that has moved on in the meantime.
 */
#include "game/module/quest/ui/QuestViews.h"

#include "engine/CommandHandler.h"
#include "foundation/Utilities.h"
#include "game/module/timedquests/TimedQuestsModule.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/player/PlaceModel.h"
#include "platform/display/Display.h"

#include <fmt/format.h>

namespace mirel::game {

using namespace display;

// The tests run in order of precedence: a quest with both tags counts as premium, and a tagged
// quest never falls into a place group, even when it belongs to the current place.
QuestGroup groupOf(const PlayerQuestProgress& quest) {
    if (quest.getType().hasTag(PREMIUM_QUEST_TAG))
        return QuestGroup::PREMIUM;
    if (quest.getType().hasTag(MAIN_STORY_QUEST_TAG))
        return QuestGroup::MAIN_STORY;
    return quest.locationUID() == model::Model::instance().placeModel().currentPlace()
               ? QuestGroup::CURRENT_PLACE
               : QuestGroup::ELSEWHERE;
}

QuestProgressList listedQuestsByGroup() {
    QuestProgressList quests = model::player().quests().getQuestsForList();
    // The sort key is the enumerator itself, so the declaration order of QuestGroup decides the
    // order on screen.
    std::ranges::stable_sort(quests, {}, [](const auto& quest) { return groupOf(*quest); });
    return quests;
}

void showPicture(MovieClip* holder, const std::string& address, double share) {
    if (!holder || holder->numChildren() == 0)
        return;
    // The placeholder has to stay the first child. The picture is added behind it in the list, so
    // the next call finds the same placeholder again.
    const Weak<DisplayObject> placeholder = holder->getChildAt(0);
    holder->removeChild(holder->getChildByName("picture"));
    // An earlier picture may have hidden it, and it should show while the new one loads.
    placeholder->setVisible(true);

    auto* picture = &holder->addNew<Sprite>();
    picture->setName("picture");
    const auto onLoaded = [=](const std::shared_ptr<BitmapData>& pixels) {
        // A picture that a later call has replaced has no parent any more, so its late result is
        // dropped here.
        if (!pixels || !placeholder || !picture->parent())
            return;
        const Rectangle box = placeholder->getBounds(picture->parent());
        picture->addNew<Bitmap>(pixels).setSmoothing(true);
        // The smaller ratio makes the whole picture fit. A 200x200 picture in a 100x50 box with
        // share 0.9 gets 0.9 * min(0.5, 0.25) = 0.225, so it is 45x45. The position below uses
        // this scaled size, which gives offsets of 27.5 and 2.5.
        picture->setScale(share * std::min(box.width / picture->width(), box.height / picture->height()));
        picture->setPosition(box.x + (box.width - picture->width()) / 2,
                             box.y + (box.height - picture->height()) / 2);
        placeholder->setVisible(false);
    };
    hud::loadPicture(address, {picture, onLoaded});
}

std::string inBold(std::string_view html) {
    return fmt::format("<b>{}</b>", html);
}

void showExpiredWindow(const PlayerQuestProgress& quest) {
    engine::CommandHandler::instance().sendCommand(
        fmt::format("{} {}", TimedQuestsModule::SHOW_TIME_QUEST_EXPIRED_WINDOW, quest.getType().uid));
}

void QuestCountdown::start(TextField* field, QuestProgressPtr quest, Callback<> onExpired) {
    _field = field;
    _quest = std::move(quest);
    _onExpired = std::move(onExpired);
    // The members must be set by now, because refresh reads them and may run the callback straight
    // away.
    refresh();
}

void QuestCountdown::refresh() {
    if (!_field)
        return;
    const int seconds = _quest->timeRemaining();
    _field->setHtmlText(seconds > 0 ? Utilities::convertTimeSec(seconds)
                                    : hud::textOf("TimedQuestExpired_st"));
    // The timer is armed again only while time is left, so the expiry callback ends the cycle. A
    // field that is gone ends it too, by the early return above, without the callback.
    if (seconds > 0)
        _tick.reset();
    else
        _onExpired();
}

} // namespace mirel::game
