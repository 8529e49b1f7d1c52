#pragma once

#include "platform/display/Sprite.h"

namespace mirel::engine {

/// Keeps an ordered list of child stacks and shows the visible ones in that order, the last in front. A
/// hidden child keeps its place in the list.
class VisibilityStack : public display::Sprite {
public:
    using Stacks = std::vector<std::shared_ptr<VisibilityStack>>;

    /// Holds the children that are shown.
    display::Sprite& sprite() const { return *_sprite; }
    void setStackSprite(std::shared_ptr<display::Sprite> sprite);

    VisibilityStack* owner() const { return _owner; }

    /// The place in the owner's list; -1 without an owner.
    int sortIndex() const;
    Stacks uiChildren() const { return _stacks; }

    /// An index of -1 is the end. A child of another stack leaves that one first.
    void registerChild(VisibilityStack& child, int index = -1);
    void unregisterChild(VisibilityStack& child);
    void pushToFront(VisibilityStack& child) { moveTo(child, -1); }
    void pushToBack(VisibilityStack& child) { moveTo(child, 0); }

    /// Without `writeState` the display changes, and what `getVisible` answers does not.
    virtual void setShown(bool shown, bool writeState = true);
    bool getVisible() const { return _shown; }

    virtual void dispose();

protected:
    void onCreated() override;

private:
    void moveTo(VisibilityStack& child, int index);
    void show(VisibilityStack& child);

    std::shared_ptr<display::Sprite> _sprite;
    Weak<VisibilityStack> _owner;
    Stacks _stacks;
    bool _shown = true;
};

} // namespace mirel::engine
