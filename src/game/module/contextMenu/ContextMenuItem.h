#pragma once

#include "base/Callback.h"

#include <string>

namespace mirel::display {
class DisplayObjectContainer;
class MovieClip;
} // namespace mirel::display

namespace mirel::game {

class ContextMenuItemType;

/// One slot of a strip of the menu bar. A slot that is not in use is off its strip.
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
};

} // namespace mirel::game
