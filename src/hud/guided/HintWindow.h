#pragma once

#include "platform/display/MovieClip.h"

namespace mirel::game {
class PlayerQuestProgress;
}

namespace mirel::hud {

/// Explains the step of the tutorial that the player is at. Texts are HTML.
class HintWindow : public Tracked {
public:
    /// The skin "Hint_mc". Until it arrives this is an empty clip, whose place the skin then takes.
    const std::shared_ptr<display::MovieClip>& sprite() const { return _sprite; }
    /// Sends "complete" when the OK button is pressed.
    EventDispatcher& events() { return _events; }

    /// Shows the first step that is still open. Null is ignored.
    void setData(const game::PlayerQuestProgress* quest);
    void setTitle(std::string_view title);
    void setDesc(std::string_view description);
    void setHintGiverImage(const std::string& address);
    /// `setData` takes the button off the window; it shows only for a caller that puts it back.
    void showCloseButton(bool show);
    void showOkBtn();
    void hideOkBtn();
    /// The OK button while it shows on the stage; null otherwise.
    const display::DisplayObject* okButton() const;
    /// Grows with the screen, as the rest of the interface does.
    void fitScreen();

private:
    void onCreated() override;
    void onSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void restoreDescriptionWidth();
    void placeDescription();
    void onOk();

    std::shared_ptr<display::MovieClip> _sprite = create<display::MovieClip>();
    Weak<const game::PlayerQuestProgress> _quest;
    std::optional<double> _descriptionWidth;
    /// Where the description stands under a title, in the skin: its top and its height.
    std::optional<std::pair<double, double>> _descriptionUnderTitle;
    EventDispatcher _events;
};

} // namespace mirel::hud
