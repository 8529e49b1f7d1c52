#pragma once

#include "engine/ui/HostedMovie.h"
#include "platform/display/MovieClip.h"

namespace mirel::hud {

/// A drawn cursor that the engine can host. Its states are the labelled frames of "MouseCursor_mc".
class MouseCursor : public display::Sprite, public engine::IHostedMovie {
public:
    /// Until the skin arrives, the last state asked for is kept.
    void setCursorState(const std::string& state, bool mouseDown = false) override;
    bool showsCursorState() const override { return true; }

private:
    void onCreated() override;
    void onSkin(const std::shared_ptr<display::DisplayObject>& skin);

    Weak<display::MovieClip> _sprite;
    std::string _queuedState;
};

} // namespace mirel::hud
