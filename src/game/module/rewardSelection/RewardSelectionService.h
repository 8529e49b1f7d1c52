/*
 * Offers two ways to answer a reward selection, both going through one private send. They differ
 * in the command and in whose uid goes along: the chosen item's, or the whole selection's when
 * everything is taken.
 */
#pragma once

#include "base/Instances.h"

#include <string>

namespace mirel::game {

/// Sends the player's choice to the server.
class RewardSelectionService : public Tracked, public Singleton<RewardSelectionService> {
public:
    static constexpr const char* REWARD_SELECTION_ITEM = "player.rewardselection.rewardItem";
    static constexpr const char* REWARD_SELECTION_ALL = "player.rewardselection.rewardAll";

    void rewardSelectionItem(const std::string& itemUid) { send(REWARD_SELECTION_ITEM, itemUid); }
    void rewardSelectionAll(const std::string& selectionUid) { send(REWARD_SELECTION_ALL, selectionUid); }

private:
    friend class mirel::Factory;
    RewardSelectionService() = default;

    void send(const char* action, const std::string& uid);
};

} // namespace mirel::game
