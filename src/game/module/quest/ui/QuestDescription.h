#pragma once

#include "game/module/quest/ui/QuestStepCarousel.h"
#include "game/module/quest/ui/QuestingCarousel.h"
#include "system/ui/IWindow.h"

namespace mirel::game {

/// The quest window. It shows one quest with its steps, or the list of all, and switches between them.
class QuestDescription : public Tracked, public ui::IWindow {
public:
    static constexpr std::string_view REGULAR_QUEST_LABEL = "_regular";
    static constexpr std::string_view BLOCK_QUEST_LABEL = "blockQuest";
    static constexpr std::string_view TIMED_BLOCKQUEST_LABEL = "_timedBlockQuest";
    static constexpr std::string_view TIMED_QUEST_LABEL = "_timedQuest";
    static constexpr std::string_view QUEST_MANAGER_LABEL = "_questManager";

    /// Null shows the list. The first quest chooses the skin.
    void setData(QuestProgressPtr quest);

    void doOpen() override;
    void doClose() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;
    /// Opened on a quest, the window has no list behind it that the player has seen: the back key closes it.
    bool backKeyCloses() const override { return !_bookShown; }

private:
    void onSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void buildView();
    void buildQuestView();
    void buildManagerView();
    void leaveView();
    void setStepsEnabled(bool enabled);

    void onClose();
    void onShare();
    void onBack();
    void onQuestRow(QuestDescriptionEvent& event);
    void _onToggleQuestHeader(QuestDescriptionEvent& event);
    void onBookChanged();

    QuestProgressPtr _quest;
    std::shared_ptr<display::MovieClip> _sprite;
    /// As they were when the list was first shown.
    std::optional<std::vector<QuestHeader>> _groups;
    std::shared_ptr<QuestStepCarousel> _steps;
    std::shared_ptr<QuestingCarousel> _manager;
    QuestCountdown _countdown;
    /// The list has shown in this window, and a quest opened from it goes back to it.
    bool _bookShown = false;
};

} // namespace mirel::game
