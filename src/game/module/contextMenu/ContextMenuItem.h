#pragma once

#include "base/Callback.h"
#include "base/Geometry.h"

#include <optional>
#include <string>

namespace mirel::display {
class DisplayObject;
class DisplayObjectContainer;
class MouseEvent;
class MovieClip;
} // namespace mirel::display

namespace mirel::game {

class ContextMenuItemType;

/// One slot of a strip of the menu bar. A slot that is not in use is off its strip.
///
/// The strips move by themselves: the default one opens for a drop and folds again a moment later, and the
/// context strip's items fly in one by one. A finger that presses an item and lifts where it pressed has tapped
/// that item, though the item has moved from under it meanwhile.
class ContextMenuItem : public Tracked {
public:
    explicit ContextMenuItem(display::MovieClip& clip);

    display::MovieClip& sprite() const { return *_sprite; }

    /// Null until it has been given an item.
    const ContextMenuItemType* data() const { return _data; }
    /// Shows the item before the background of that name, and joins the strip.
    void setData(const ContextMenuItemType& data, std::string_view background = "bg");

    void playInAnimation(Callback<> onFinished = {});
    void playOutAnimation(Callback<> onFinished = {});
    /// Leaves at once, and tells nobody.
    void forceOut();

private:
    void onCreated() override;
    void onClick();
    void onPress(display::MouseEvent& event);
    void onRelease(display::MouseEvent& event);
    void setLabel();
    void loadIcon();
    void showBackground(std::string_view name);
    void attach();
    void play(std::string_view from, std::string_view to, Callback<> onFinished);
    void watchAnimation();

    std::shared_ptr<display::MovieClip> _sprite;
    Weak<display::DisplayObjectContainer> _parent;
    const ContextMenuItemType* _data = nullptr;
    /// The label on which the running animation ends.
    std::string_view _endLabel;
    Callback<> _onFinished;
    /// Where a press on the item began, in stage pixels, until its release.
    std::optional<Point> _pressedAt;
    /// What the press went to, inside the item. A release on it makes a click of its own.
    Weak<display::DisplayObject> _pressedOn;
};

} // namespace mirel::game
