#pragma once

#include "base/Geometry.h"
#include "base/Text.h"
#include "base/Tracked.h"
#include "system/ui/IModule.h"

namespace mirel::display {
class KeyboardEvent;
class MovieClip;
} // namespace mirel::display
namespace mirel::iso {
class PlayMode;
}

namespace mirel::game {

/// What stands in for the HUD during a play mode: a frame around the screen, a hint, and a Done button.
/// Make one with `create`; it lets go of everything when its sprite leaves the stage.
class ModeBar : public Tracked, public ui::IReposition {
public:
    /// Null until the skin is in.
    const std::shared_ptr<display::MovieClip>& sprite() const { return _sprite; }

    void reposition(int width, int height) override;
    /// What its Done button does: back to play. The HUD drops the bar in the course of this.
    virtual void leave();

protected:
    struct Look {
        const char* skin;
        const char* hintKey;
        const iso::PlayMode& mode;
        /// The children that keep their proportions while the skin is stretched.
        Strings unstretched;
    };

    explicit ModeBar(Look look) : _look(std::move(look)) {}

    void onCreated() override;

    virtual void onSkinReady() {}
    virtual void onRemoved() {}
    virtual bool backKeyLeaves() const { return true; }
    /// Shows the string of that key as the hint, now or once the skin is in.
    void setHint(const char* key);

private:
    void takeSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void writeTexts();
    void onAddedToStage();
    void onRemovedFromStage();
    void onKeyDown(display::KeyboardEvent& event);

    Look _look;
    std::shared_ptr<display::MovieClip> _sprite;
    /// The scales that the skin gives the unstretched children, in their order.
    std::vector<Point> _authoredScales;
};

} // namespace mirel::game
