#pragma once

#include "platform/display/Sprite.h"
#include "system/ui/IWindow.h"

namespace mirel::ui {

/// Asks whether a building is to be sold.
// TODO: all of it.
class ConfirmWindow : public display::Sprite, public IWindow {
public:
    explicit ConfirmWindow(const std::string& /*buildableUid*/) {}

    void load() { dispatchEvent("windowFailed"); }
    bool confirmedYes() const { return false; }

    void doOpen() override {}
    void doClose() override {}
    std::shared_ptr<display::DisplayObject> getSprite() override { return shared(); }
};

} // namespace mirel::ui
