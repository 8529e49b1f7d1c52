#pragma once

#include "base/Events.h"
#include "base/Instances.h"

namespace mirel::game {
class ConversationData;
class PlayerQuestProgress;
} // namespace mirel::game

namespace mirel::hud {

/// The screen interface above the world, and the host of its windows.
// TODO: all that it shows. Until then each request is a line in the log.
class HUD : public Tracked, public Singleton<HUD> {
public:
    static constexpr const char* EVENT_HUD_READY = "hudReady";

    /// Sends EVENT_HUD_READY. It exists before the HUD does.
    static EventDispatcher& eventDispatcher();

    void openModalWindow(const std::string& windowName, const std::string& gotoUid = {});
    void closeWindow();

    /// Takes uids joined with ",", and shows the first.
    void notEnough(const std::string& uids);
    void userLevelUp();
    void userCollectionComplete(const std::string& itemUid);
    /// Has the quest list show its indicators.
    void forceShowQuestIndicators() {}
    void questPrompt(const std::string& questUid);
    void openQuestWindow(game::PlayerQuestProgress* quest = nullptr);
    void openConversationWindow(const game::ConversationData& conversation, Callback<> onEnd = {});
};

} // namespace mirel::hud
