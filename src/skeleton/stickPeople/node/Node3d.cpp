/*
 * Maintains the two-way links of a node tree and walks it with an explicit stack, first to advance
 * keyed values, then to derive absolute rotations and positions. The links are raw pointers, so a
 * change at one end is made at the other too.
 */
#include "skeleton/stickPeople/node/Node3d.h"

namespace mirel::skeleton {

Node3d::Node3d(Node3d* parent) {
    if (parent)
        setParent(parent);
}

Node3d::~Node3d() {
    // Unlinks both ways, so that neither the parent nor a child keeps a pointer to this node.
    setParent(nullptr);
    removeChildren();
}

void Node3d::setParent(Node3d* parent) {
    if (_parent) {
        std::erase(_parent->_children, this);
        if (_parent->_children.empty())
            _parent->hasChildren = false;
    }
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        parent->hasChildren = true;
    }
}

void Node3d::removeChildren() {
    for (auto* child : _children)
        child->_parent = nullptr;
    _children.clear();
}

void Node3d::updateAnimation(double ms) {
    // Deep figures are walked without recursion.
    std::vector<Node3d*> pending{this};
    while (!pending.empty()) {
        auto* node = pending.back();
        pending.pop_back();
        if (node->relPos.isLerping())
            node->relPos.update(ms);
        if (node->quaternion.isSlerping())
            node->quaternion.update(ms);
        // Pushed in reverse because the stack pops from the back: children A, B go on as B, A, and
        // A comes off first.
        pending.insert(pending.end(), node->_children.rbegin(), node->_children.rend());
    }
}

void Node3d::updateState() {
    std::vector<Node3d*> pending{this};
    while (!pending.empty()) {
        auto* node = pending.back();
        pending.pop_back();
        if (const auto* parent = node->_parent) {
            // A parent is popped before its children, so its absolute values are already new here.
            // Above the node where the walk starts, they are used as they stand.
            node->absQuaternion.product(parent->absQuaternion, node->quaternion);
            node->absQuaternion.normalize();
            node->absPos = node->relPos;
            parent->absQuaternion.rotatePoint(node->absPos);
            node->absPos.combine(parent->absPos);
        } else {
            node->absQuaternion.clone(node->quaternion);
            node->absQuaternion.normalize();
            node->absPos = node->relPos;
            node->absQuaternion.rotatePoint(node->absPos);
        }
        pending.insert(pending.end(), node->_children.rbegin(), node->_children.rend());
    }
}

} // namespace mirel::skeleton
