#include "game/module/quest/QuestIntroHandler.h"

#include "hud/HUD.h"
#include "model/Model.h"
#include "model/content/ConversationData.h"
#include "model/player/PlayerQuests.h"

namespace mirel::game {

void QuestIntroHandler::handleQuestIntro(const std::string& questUid) {
    const QuestType& quest = model::Model::instance().questCodec().getQuest(questUid);
    ConversationData* intro = quest.questIntro;
    // Each conversation carries its own quest, since a second may be offered while the first is talking.
    if (intro && model::player().getScalar(intro->uid) < ConversationData::COMPLETE)
        hud::HUD::instance().openConversationWindow(*intro, {this, [&quest] { endIntro(quest); }});
    else
        endIntro(quest);
}

void QuestIntroHandler::endIntro(const QuestType& quest) {
    if (quest.hasTag("@LIST")) {
        hud::HUD::instance().openQuestWindow(
            model::player().quests().getPlayerQuestProgress(quest.uid).get());
        // The guiding must wait for the window, which acknowledges the quest as it closes.
        if (quest.hasTag("@GUIDED") && !quest.hasTag("@GUIDED_START"))
            return;
    }
    acknowledge(quest);
}

void QuestIntroHandler::acknowledge(const QuestType& quest) {
    PlayerQuests& book = model::player().quests();
    book.currentlyAcceptedQuests.erase(quest.uid);
    book.questAcknowledged(quest.uid);
}

} // namespace mirel::game
