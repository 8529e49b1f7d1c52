/*
 * Maintains two orders side by side: the list of children, and the sprite that holds only the
 * shown ones. `registerChild` and `setShown` both lead to `show`, which works out a child's place
 * in the sprite from its place in the list.
 */
#include "engine/ui/VisibilityStack.h"

#include "base/Instances.h"
#include "foundation/Log.h"

namespace mirel::engine {

void VisibilityStack::onCreated() {
    setStackSprite(create<display::Sprite>());
}

void VisibilityStack::setStackSprite(std::shared_ptr<display::Sprite> sprite) {
    _sprite = std::move(sprite);
    addChild(_sprite);
}

int VisibilityStack::sortIndex() const {
    if (!_owner)
        return -1;
    const Stacks& siblings = _owner->_stacks;
    return static_cast<int>(std::ranges::find(siblings, this, &Stacks::value_type::get) - siblings.begin());
}

void VisibilityStack::registerChild(VisibilityStack& child, int index) {
    if (child._owner.get() == this)
        return;
    // The walk starts at this stack itself, so it also refuses to make a stack its own child.
    for (const VisibilityStack* ancestor = this; ancestor; ancestor = ancestor->_owner) {
        if (ancestor == &child)
            return Log::error("can't attach child ui");
    }
    if (child._owner)
        child._owner->unregisterChild(child);

    child._owner = this;
    const bool atEnd = index < 0 || index > std::ssize(_stacks);
    _stacks.insert(atEnd ? _stacks.end() : _stacks.begin() + index, child.shared<VisibilityStack>());
    if (child._shown)
        show(child);
}

void VisibilityStack::unregisterChild(VisibilityStack& child) {
    if (child._owner.get() != this)
        return;
    releaseAtFrameEnd(child.shared());
    // `sortIndex` needs the owner, so this comes before the owner is cleared.
    _stacks.erase(_stacks.begin() + child.sortIndex());
    child._owner = nullptr;
    _sprite->removeChild(child);
}

void VisibilityStack::moveTo(VisibilityStack& child, int index) {
    unregisterChild(child);
    registerChild(child, index);
}

void VisibilityStack::setShown(bool shown, bool writeState) {
    // Without `writeState` the display is updated even when `_shown` already has that value.
    if (writeState && std::exchange(_shown, shown) == shown)
        return;
    if (_owner && shown)
        _owner->show(*this);
    else if (_owner)
        _owner->_sprite->removeChild(*this);
}

void VisibilityStack::show(VisibilityStack& child) {
    if (child.parent() == _sprite.get())
        return;
    const auto isShown = [this](const auto& sibling) { return sibling->parent() == _sprite.get(); };
    // With A and C shown and B hidden between them, showing B counts one shown sibling before it
    // and inserts it at 1, which pushes C to 2.
    const auto shownBefore = std::count_if(_stacks.begin(), _stacks.begin() + child.sortIndex(), isShown);
    _sprite->addChildAt(child, static_cast<int>(shownBefore));
}

void VisibilityStack::dispose() {
    if (_owner)
        _owner->unregisterChild(*this);
}

} // namespace mirel::engine
