#pragma once

#include "foundation/Mutator.h"
#include "foundation/Quiesce.h"
#include "platform/display/Sprite.h"

namespace mirel::game {

/// The bar of the shiny grab. It does nothing until its skin is in.
class DooberGrabView : public display::Sprite {
public:
    void showWindow();
    void hideWindow();
    void displayProgress(int grabbed, int needed);
    /// Blinks through the last seconds.
    void displayTime(int secondsLeft, int secondsAllowed);
    void displayAward(const std::string& title);
    void startAlert();
    void stopAlert();

    bool displayTextProgress = true;

private:
    void onCreated() override;
    void takeSkin(const std::shared_ptr<DisplayObject>& skin);

    std::shared_ptr<display::MovieClip> _skin;
    Mutator _dim;
    Quiesce _blink{this, &DooberGrabView::startAlert, 250ms};
};

} // namespace mirel::game
