#pragma once

#include "system/ui/IWindow.h"

#include "base/Instances.h"

namespace mirel::display {
class KeyboardEvent;
class MovieClip;
class TextField;
} // namespace mirel::display

namespace mirel::game {

/// The player's name, history and statistics, with a field to rename the town's owner.
class StatsWindow : public Tracked, public ui::IWindow {
public:
    /// The name may not grow beyond this many characters.
    static constexpr unsigned NAME_LIMIT = 20;
    /// What the name field refuses, besides control characters; letters and digits of ASCII always pass.
    static constexpr std::string_view REFUSED_IN_NAME = " \"áéíóúñÁÉÍÓÚÑ@.\\-'/#$%()=?¡¿,&;|°!>:_";

    void doOpen() override;
    void doClose() override;
    void onScale() override {}
    std::shared_ptr<display::DisplayObject> getSprite() override;
    bool isReplaceable() const override { return false; }
    bool scaleOverride() const override { return false; }

private:
    void onCreated() override;
    void onSkin(const std::shared_ptr<display::DisplayObject>& skin);
    /// Also again when the player picks another language.
    void showTexts();
    void showTitle(std::string_view name);
    void onKeyDown(display::KeyboardEvent& key);
    void rename();
    void onChecked(const std::string& name, bool containsProfanity);

    std::shared_ptr<display::MovieClip> _skin;
    display::TextField* _name = nullptr;
    display::TextField* _counter = nullptr;
};

} // namespace mirel::game
