#pragma once

#include <memory>
#include <string_view>

namespace mirel::display {
class DisplayObject;
}

namespace mirel::ui {

/// What a window manager opens, scales and closes. A window is used once.
class IWindow {
public:
    virtual ~IWindow() = default;

    /// The opening animation starts.
    virtual void doOpen() = 0;
    /// The window's clip has been taken off and emptied.
    virtual void doClose() = 0;
    /// The window has been scaled and placed, and is about to open.
    virtual void onScale() {}

    /// The same object for the window's whole life.
    virtual std::shared_ptr<display::DisplayObject> getSprite() = 0;

    /// Whether a request for another window closes this one.
    virtual bool isReplaceable() const { return false; }
    /// Whether the window holds a flow of its own, such as a play that the player has paid for, which only that
    /// flow may end: what closes the open window for a purpose of its own leaves this one alone.
    virtual bool holdsItsFlow() const { return false; }
    /// Whether it is scaled to the art's resolution instead of being fitted to the stage.
    virtual bool scaleOverride() const { return false; }
    /// The button that the back key presses in a window that has neither a "back_btn" nor a "close_btn".
    virtual std::string_view backButton() const { return {}; }
    /// Whether the back key presses "close_btn" before "back_btn": where the back button would lead to a view
    /// that the player has not come from.
    virtual bool backKeyCloses() const { return false; }
    /// Answers true when the window takes the back key for itself, before any of its buttons is pressed.
    virtual bool takeBackKey() { return false; }
    /// Whether the picture that its exit plays is worth painting now, while it stands open and still: not
    /// while it plays something as large as itself, whose pixels would be held and painted again and again
    /// for a close that seldom comes from there.
    virtual bool exitPaintedAhead() const { return true; }
};

} // namespace mirel::ui
