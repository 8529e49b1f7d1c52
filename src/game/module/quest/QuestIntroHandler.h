#pragma once

#include "base/Instances.h"

#include <string>

namespace mirel::game {

class QuestType;

/// Offers a new quest: plays its conversation, unless the player has seen it, and then shows the quest.
class QuestIntroHandler : public Tracked, public Singleton<QuestIntroHandler> {
public:
    void handleQuestIntro(const std::string& questUid);

    /// Ends the quest's offer: the player has taken note of it.
    static void acknowledge(const QuestType& quest);

private:
    static void endIntro(const QuestType& quest);
};

} // namespace mirel::game
