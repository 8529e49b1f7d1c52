#pragma once

namespace mirel::game {

class PlayerQuestProgress;

/// Opens the quest window on a quest, or refreshes the one that is open.
// TODO: the window.
class ShowQuestDescription {
public:
    explicit ShowQuestDescription(PlayerQuestProgress* /*quest*/) {}
};

} // namespace mirel::game
