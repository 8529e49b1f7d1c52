#pragma once

#include "base/Tracked.h"
#include "system/ui/IWindow.h"

namespace mirel::display {
class MovieClip;
}
namespace mirel::hud {
class NoticeType;
}

namespace mirel::ui {

/// The base of popups whose skin has the standard buttons. A subclass adds IWindow.
class BasePopup : public Tracked {
protected:
    /// Tracks the showing of `_notice` and hooks up the buttons of `_sprite`, as far as they are set by now.
    void onCreated() override;

    void _hookUpButtons();
    virtual void _close();
    virtual void _closeWithViral();
    void _nextFrame();
    void _prevFrame();

    std::shared_ptr<display::MovieClip> _sprite;
    const hud::NoticeType* _notice = nullptr;

private:
    void onFrameChanged();
};

} // namespace mirel::ui
