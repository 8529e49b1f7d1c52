#pragma once

#include "base/Text.h"
#include "system/ui/BasePopup.h"

namespace mirel::display {
class Sprite;
}

namespace mirel::hud {

class CompleteRewardCarousel;

/// Shows what a new level or a finished quest pays. Closing it collects.
class CompleteRewardPopup : public ui::BasePopup, public ui::IWindow {
public:
    /// Also the frame of the skin.
    enum Kind { LEVEL_UP = 1, QUEST_COMPLETE = 2 };

    explicit CompleteRewardPopup(Kind goalCompleted, std::string questUid = {});

    /// Takes the level that the player has reached. It may come before the skin.
    void initLevelUpContent(std::uint32_t level);

    void doOpen() override;
    void doClose() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;

private:
    void onCreated() override;
    void onSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void initQuestContent();
    /// Without any `cards` it hides the strip.
    void showCards(const std::optional<Strings>& cards);
    void showPortrait(std::string_view holderName, std::string_view constant);
    void trackTutorial(const std::string& step) const;
    void _close() override;
    void _closeWithViral() override;

    Kind _instanceType;
    std::string _uid;
    std::uint32_t _queuedLevel = 0;
    bool _isCollected = false;
    std::shared_ptr<display::Sprite> _container;
    std::shared_ptr<CompleteRewardCarousel> _gestureCarousel;
};

} // namespace mirel::hud
