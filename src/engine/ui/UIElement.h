#pragma once

#include "platform/display/Sprite.h"

namespace mirel::engine {

/// A node of the tree of UI elements.
// TODO: the list of child stacks and their visibility.
class VisibilityStack : public display::Sprite {};

/// A piece of interface that tags address by id, on the screen or over a world object.
// TODO: offsets, attachment to objects, hover windows and disposal.
class UIElement : public VisibilityStack {
public:
    enum AttachType { AT_NONE, AT_OBJECT, AT_CURSOR };

    void setAttachType(AttachType type) { _attachType = type; }
    bool disposed() const { return false; }

private:
    AttachType _attachType = AT_NONE;
};

} // namespace mirel::engine
