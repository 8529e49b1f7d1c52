/*
 * Keeps a posable tree of nodes and lines in step with a mesh, plays clips on it and carries child
 * figures. setMesh builds the nodes through _defineMesh and listens for mesh changes, which
 * _updateMesh turns into new line styles. playAnim and start hand a clip's keys to the nodes and
 * schedule onComplete, which loops the clip or reports its end. _ownNodes and _lines own their
 * objects, while _vertices and the two hashes hold plain pointers to them, so they are emptied and
 * refilled together.
 */
#include "skeleton/stickPeople/Figure.h"

#include <cmath>

namespace mirel::skeleton {

void StickNode::updateView(double scale, double pMul, const Point2d& centre, bool perspective) {
    // The perspective factor equals `scale` at z = 2 · pMul and half of it at z = 3 · pMul. z must
    // differ from pMul, where the divisor is 0.
    const double s = perspective ? scale * pMul / (absPos.z - pMul) : scale;
    render.x = s * absPos.x + centre.x;
    render.y = -s * absPos.y + centre.y;
    vRadius = std::trunc(radius * s);
    scratchScale = s;
}

void StickNode::inverseViewOffset(double dx, double dy, bool maintainLength) {
    if (!_parent)
        return;
    Point3d u = absPos;
    u.subtract(_parent->absPos);
    u.x += dx;
    u.y -= dy;
    // absPos is rebuilt from the offset before u is turned into the parent's frame, the frame in
    // which relPos is held and the two directions are compared.
    absPos = _parent->absPos;
    absPos.combine(u);

    Quat4d inverse = _parent->absQuaternion;
    inverse.conjugate();
    inverse.rotatePoint(u);
    u.normalize();
    Point3d v = relPos;
    if (maintainLength)
        v.normalize();
    Point3d axis = u;
    axis.cross(v);
    axis.normalize();
    Quat4d turn;
    // The axis is u × v, so the negative angle turns v, the rest direction, onto u, the wanted
    // one: with v along x and u along y the axis is −z, and −90° about it takes x to y.
    turn.createFromAxisAngle(axis, -std::acos(u.dot(v)));
    // Parallel u and v have a zero cross product, which gives no axis; an invalid turn leaves the
    // old rotation in place.
    if (turn.isValid())
        quaternion.setRotation(turn);
}

void StickNode::buildFromMesh(MeshNode& mesh, std::vector<std::unique_ptr<StickNode>>& newNodes) {
    label = mesh.label;
    radius = mesh.radius;
    relPos.setPosition(mesh.point);
    meshNode = &mesh;
    // Depth first, each node before its children, without recursion for deep models.
    std::vector<std::pair<MeshNode*, StickNode*>> pending;
    const auto pushChildren = [&](MeshNode& from, StickNode* under) {
        // Pushed last to first, so that the stack hands them out first to last: children A, with a
        // child B, and C come out as A, B, C.
        for (auto child = from.children.rbegin(); child != from.children.rend(); ++child)
            pending.emplace_back(child->get(), under);
    };
    pushChildren(mesh, this);
    while (!pending.empty()) {
        const auto [from, parent] = pending.back();
        pending.pop_back();
        // The node itself stays put when `newNodes` grows, since only the unique_ptrs move; the
        // parent pointers in `pending` rely on that.
        auto& node = *newNodes.emplace_back(std::make_unique<StickNode>(parent));
        node.label = from->label;
        node.radius = from->radius;
        node.relPos.setPosition(from->point);
        node.meshNode = from;
        pushChildren(*from, &node);
    }
}

std::unique_ptr<StickNode> StickNode::copy() const {
    auto node = std::make_unique<StickNode>();
    node->clone(*this);
    return node;
}

std::unique_ptr<StickNode> StickNode::deepCopy(std::vector<std::unique_ptr<StickNode>>& owned) const {
    auto top = copy();
    top->meshNode = meshNode;
    top->_parent = _parent;
    std::vector<std::pair<const StickNode*, StickNode*>> pending{{this, top.get()}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        for (auto* child : from->children()) {
            const auto* original = static_cast<const StickNode*>(child);
            auto& made = *owned.emplace_back(original->copy());
            made.meshNode = original->meshNode;
            made.setParent(to);
            pending.emplace_back(original, &made);
        }
    }
    return top;
}

// This changes the mesh itself, so a later scale() or a figure built from the same mesh starts
// from the stored offsets.
void StickNode::writeToMesh() const {
    std::vector<const StickNode*> pending{this};
    while (!pending.empty()) {
        const auto* node = pending.back();
        pending.pop_back();
        if (node->meshNode)
            node->meshNode->point = node->relPos;
        for (auto* child : node->children())
            pending.push_back(static_cast<const StickNode*>(child));
    }
}

void StickNode::clone(const StickNode& node) {
    radius = node.radius;
    label = node.label;
    // setRotation and setPosition copy the bare values, so an animation running on the source does
    // not come along.
    quaternion.setRotation(node.quaternion);
    absQuaternion = node.absQuaternion;
    absPos = node.absPos;
    relPos.setPosition(node.relPos);
}

Figure::Figure() {
    _root->label = "root";
    _vertices.push_back(_root.get());
    _verticeHash["root"] = _root.get();
}

Figure::~Figure() {
    // The pending completion is bound to this object and must not fire once it is gone.
    Clock::cancel(_completion);
}

void Figure::clear() {
    // The root is a separate member and survives, under whatever label the last mesh gave it.
    // Child figures stay in _figures.
    _ownNodes.clear();
    _vertices.assign(1, _root.get());
    _verticeHash.clear();
    _verticeHash[_root->label] = _root.get();
    _lines.clear();
    _lineHash.clear();
}

void Figure::destroy() {
    animCompleteCallback = nullptr;
    Clock::cancel(std::exchange(_completion, 0));
    if (_mesh)
        _mesh->removeEventListeners(this);
    _mesh = nullptr;
}

void Figure::playAnim(std::shared_ptr<Sequence> clip) {
    if (!clip)
        clip = _currentClip;
    // A running clip is left alone, but one that has ended can be played again, because onComplete
    // empties _currentClip.
    if (!clip || clip == _currentClip)
        return;
    start(std::move(clip));
}

void Figure::start(std::shared_ptr<Sequence> clip) {
    // Stored before setFacing below, which reads the correction from _currentClip.
    _currentClip = std::move(clip);
    _lastStartTime = Clock::frameDueMS();
    _currentClip->apply(*this, _lastStartTime);
    // Comes after apply, so that the facing replaces any keys the clip holds for the root.
    setFacing(_currentFacing, COMPLETION_LEAD_MS);
    // Read after apply, which fills in a missing duration. A clip of 10000 ms completes after 9960
    // ms; one of 50 ms after 40, not 10.
    const double duration = _currentClip->getDuration();
    _completion = Clock::reschedule(_completion, {this, &Figure::onComplete},
                                    Millis(std::max(duration - COMPLETION_LEAD_MS, COMPLETION_LEAD_MS)));
}

void Figure::onComplete() {
    _completion = 0;
    if (_looping && _currentClip) {
        // playAnim would turn this clip away as the current one, so the loop goes straight to
        // start.
        start(_currentClip);
        return;
    }
    // Emptied before the callback runs, so that the callback can play the same clip again and its
    // choice is not wiped afterwards.
    _currentClip = nullptr;
    animCompleteCallback();
}

// `mesh` must not be null. The old listener is removed first, so setting the same mesh twice still
// leaves one.
void Figure::setMesh(std::shared_ptr<Mesh> mesh) {
    if (_mesh)
        _mesh->removeEventListeners(this);
    _mesh = std::move(mesh);
    hipTranslationScale = _mesh->getBVHhipYMultiplier();
    _mesh->addEventListener(Event::CHANGE, this, [this] { _updateMesh(); });
    _defineMesh();
    _root->updateState();
}

void Figure::clearSlerps() {
    for (auto* node : _vertices) {
        // The root carries the facing, so its twist runs on while the other nodes stop in their
        // present pose.
        if (node == _root.get())
            continue;
        node->quaternion.resetSlerps();
        node->relPos.resetLerps();
    }
}

void Figure::_defineMesh() {
    clear();
    _root->removeChildren();
    if (!_mesh)
        return;

    _root->buildFromMesh(_mesh->root(), _ownNodes);
    for (const auto& node : _ownNodes)
        _vertices.push_back(node.get());
    // buildFromMesh may have renamed the root, so the entry that clear() made is dropped. Where
    // labels repeat, node() finds the last one, though _vertices keeps them all.
    _verticeHash.clear();
    for (auto* node : _vertices)
        _verticeHash[node->label] = node;

    for (const auto& meshLine : _mesh->lines) {
        // Ends are matched by label to this figure's own nodes; a line with an end missing is left
        // out.
        auto* v1 = node(meshLine->v1->label);
        auto* v2 = node(meshLine->v2->label);
        if (!v1 || !v2)
            continue;
        auto& line = *_lines.emplace_back(std::make_unique<StickLine>());
        line.label = meshLine->label;
        line.v1 = v1;
        line.v2 = v2;
        line.visible = meshLine->visible;
        line.style = meshLine->style;
        line.styleLabelHint = meshLine->styleLabelHint;
        _lineHash[line.label] = &line;
    }
    // The nodes that the children hung from went with the old tree, so each child is hung by name
    // from the new one.
    for (const auto& child : _figures)
        hang(*child);
}

void Figure::hang(Figure& child) {
    child._root->setParent(node(child.targetNodeName));
}

void Figure::_updateMesh() {
    if (!_mesh)
        return;
    // Only the style and its hint are carried over. Changed ends, visibility or added lines need
    // _defineMesh.
    for (const auto& meshLine : _mesh->lines) {
        const auto found = _lineHash.find(meshLine->label);
        if (found == _lineHash.end())
            continue;
        found->second->style = meshLine->style;
        found->second->styleLabelHint = meshLine->styleLabelHint;
    }
}

void Figure::scale(double mul) {
    for (auto* node : _vertices)
        if (auto* meshNode = _mesh ? _mesh->vertex(node->label) : nullptr) {
            // Starts from the mesh's offset and not the node's, so calls do not compound: scale(2)
            // twice still gives twice the mesh's size. fatten works likewise.
            Point3d offset = meshNode->point;
            offset.scale(mul);
            node->relPos.setPosition(offset);
        }
}

void Figure::fatten(double mul) {
    for (auto* node : _vertices)
        if (auto* meshNode = _mesh ? _mesh->vertex(node->label) : nullptr)
            node->radius = meshNode->radius * mul;
}

// `index` is the write position, and the answer is the position after the last entry. The list
// grows but never shrinks: 5 own nodes and a child's 3 written from 0 into a list of 12 answer 8,
// and the last 4 entries are old ones to be ignored.
std::size_t Figure::getAllVerts(std::vector<StickNode*>& list, std::size_t index) const {
    if (list.size() < index + _vertices.size())
        list.resize(index + _vertices.size());
    std::ranges::copy(_vertices, list.begin() + std::ptrdiff_t(index));
    index += _vertices.size();
    for (const auto& child : _figures)
        index = child->getAllVerts(list, index);
    return index;
}

std::size_t Figure::getAllLines(std::vector<StickLine*>& list, std::size_t index) const {
    if (list.size() < index + _lines.size())
        list.resize(index + _lines.size());
    for (const auto& line : _lines)
        list[index++] = line.get();
    for (const auto& child : _figures)
        index = child->getAllLines(list, index);
    return index;
}

// Each node counts as a sphere of its radius about absPos. Child figures are not included.
Cube3d Figure::getBounds() const {
    Cube3d box;
    for (const auto* node : _vertices) {
        const double r = node->radius;
        box.includePoint({node->absPos.x + r, node->absPos.y + r, node->absPos.z + r});
        box.includePoint({node->absPos.x - r, node->absPos.y - r, node->absPos.z - r});
    }
    return box;
}

void Figure::setFacing(double radians, double delayMs) {
    _currentFacing = radians;
    // _currentFacing keeps the angle without the correction, so that start can apply it again
    // without adding up: facing 1 with a correction of 0.5 aims at 1.5 on every loop.
    const double target = radians + (_currentClip ? _currentClip->animCorrection : 0);
    _root->quaternion.twist(target, delayMs);
}

void Figure::addFigure(const std::string& nodeName, std::shared_ptr<Figure> figure) {
    // Named before hang, which reads it; _defineMesh uses it again whenever the tree is rebuilt.
    figure->targetNodeName = nodeName;
    hang(*figure);
    _figures.push_back(std::move(figure));
}

// Looks at direct children only and answers the first match; the pointer does not keep the figure
// alive.
Figure* Figure::getFigure(std::string_view label) const {
    const auto found = std::ranges::find(_figures, label, &Figure::modelLabel);
    return found != _figures.end() ? found->get() : nullptr;
}

void Figure::removeChildFigureAt(const std::string& vertexLabel, const std::string& label) {
    std::erase_if(_figures, [&](const auto& child) {
        if (child->modelLabel != label || child->targetNodeName != vertexLabel)
            return false;
        // Clears the shared mesh object itself, which another holder of the same mesh will notice.
        if (child->_mesh)
            child->_mesh->clear();
        return true;
    });
}

void Figure::removeChildFigures() {
    for (const auto& child : _figures)
        if (child->_mesh)
            child->_mesh->clear();
    _figures.clear();
}

StickNode* Figure::node(std::string_view label) const {
    const auto found = _verticeHash.find(label);
    return found != _verticeHash.end() ? found->second : nullptr;
}

} // namespace mirel::skeleton
