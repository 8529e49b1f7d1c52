#pragma once

namespace mirel::game {

class PlayerQuestProgress;

/// Opens the quest window on a quest, or on the list of all for null. A window that is open is reused.
class ShowQuestDescription {
public:
    explicit ShowQuestDescription(PlayerQuestProgress* quest);
};

} // namespace mirel::game
