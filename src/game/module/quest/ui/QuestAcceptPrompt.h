#pragma once

#include "base/Events.h"
#include "system/ui/BasePopup.h"
#include "system/ui/IWindow.h"

namespace mirel::display {
class KeyboardEvent;
class TextField;
} // namespace mirel::display

namespace mirel::game {

class QuestType;

/// Runs the screens that a quest's own accept skin may have, by their frame labels: "splash", "gender",
/// "name" and "intro".
class TutorialHelper : public Tracked {
public:
    static constexpr unsigned NAME_LIMIT = 20;

    TutorialHelper(display::MovieClip& sprite, const QuestType& quest, Callback<> onNextFrame,
                   Callback<> onPrevFrame);

    /// Wires the screen that the skin shows now. `owner`'s handlers on the paging buttons give way to its
    /// own.
    void hookupControls(const Tracked* owner);

private:
    void showGenderScreen();
    void showNameScreen();
    void askForName(std::string_view textKey);
    void onNameInput(Event& event);
    void onNext();
    bool acceptName();
    void checkForImage_mc();
    display::TextField* nameField() const;

    display::MovieClip& _sprite;
    const QuestType& _quest;
    Callback<> _onNextFrame;
    Callback<> _onPrevFrame;
    std::string _gender = "DEFAULT_MALE";
    bool _hasTyped = false;
};

/// A popup that offers a quest, in the quest's own skin if it names one. Make it with `create`.
class QuestAcceptPrompt : public ui::BasePopup,
                          public ui::IWindow,
                          public std::enable_shared_from_this<QuestAcceptPrompt> {
public:
    /// Opens the prompt once its skin and the giver's picture are there; keep it alive until then.
    void setData(const QuestType& quest);

    void doOpen() override;
    void doClose() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;

private:
    void onSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void hookUpScreen();
    void turnPage(void (BasePopup::*step)());
    void _close() override;

    const QuestType* _quest = nullptr;
    std::optional<TutorialHelper> _screens;
};

} // namespace mirel::game
