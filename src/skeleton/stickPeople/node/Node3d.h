#pragma once

#include "skeleton/stickPeople/animation/Sequence.h"

namespace mirel::skeleton {

/// A node of the scene graph: a rotation and a position relative to its parent, which can move through timed
/// keys, and the absolute rotation and position that `updateState` derives from them. A node's own rotation
/// turns its children, never its own position, unless it has no parent.
///
/// Parents do not own their children: the figure that built a node keeps it.
class Node3d {
public:
    explicit Node3d(Node3d* parent = nullptr);
    virtual ~Node3d();
    Node3d(const Node3d&) = delete;
    Node3d& operator=(const Node3d&) = delete;

    void setParent(Node3d* parent);
    Node3d* parent() const { return _parent; }
    const std::vector<Node3d*>& children() const { return _children; }
    void removeChildren();

    /// Moves the keyed values of this node and all below it to the time.
    void updateAnimation(double ms);
    /// This node first, then the children in order.
    void updateState();

    bool hasChildren = false;
    SlerpingQuaternion quaternion;
    Quat4d absQuaternion;
    LerpingPoint3d relPos;
    Point3d absPos;

protected:
    Node3d* _parent = nullptr;
    std::vector<Node3d*> _children;
};

} // namespace mirel::skeleton
