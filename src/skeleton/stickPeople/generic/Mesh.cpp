/*
 * Keeps a tree of labelled nodes and the bones drawn between them, and turns both into bytes and
 * back. A node is owned by its parent's child list and by the flat vertex list, while the label
 * maps, the parent links and the bone ends are bare pointers, so removing a node means clearing
 * those too. Positions are stored as offsets and summed up the parent chain on demand. One line
 * object is set aside for the head and moves in and out of the line list. The byte form names
 * nodes by number, with the root as 0, so parents have to be written before their children.
 */
#include "skeleton/stickPeople/generic/Mesh.h"

#include "foundation/Log.h"
#include "skeleton/stickPeople/lineStyles/LineStyles.h"

#include <cmath>

namespace mirel::skeleton {

MeshNode::MeshNode(double x, double y, double z, double radius, std::string label, bool animates)
    : animates(animates), radius(radius), label(std::move(label)), point{x, y, z} {}

Point3d MeshNode::absPoint() const {
    Point3d sum = point;
    for (const MeshNode* above = parent; above; above = above->parent)
        sum.combine(above->point);
    return sum;
}

// Does not take the node out of an earlier parent's list; a node that moves has to be detached
// first, as deserialize does.
void MeshNode::addChild(const std::shared_ptr<MeshNode>& node) {
    children.push_back(node);
    node->parent = this;
}

void MeshNode::connectChildrenToParent() {
    if (!parent)
        return;
    // The list may own the last reference to this node, so a caller that goes on using it must
    // hold one of its own. The parent pointer is left as it was.
    std::erase_if(parent->children, [this](const auto& child) { return child.get() == this; });
}

Mesh::Mesh() {
    clear();
}

// Replacing the root lets go of the old tree, so node and line pointers taken earlier must not be
// used afterwards. The root is in the label map but not in the vertex list, which is why loops
// over the vertices pass it by. The head line object is kept, along with any style it was given.
void Mesh::clear() {
    _root = std::make_shared<MeshNode>(0, 0, 0, 0, "root", true);
    _verticeHash.clear();
    _lineHash.clear();
    vertices.clear();
    lines.clear();
    _verticeHash["root"] = _root.get();
}

void Mesh::destroy() {
    clear();
    _defaultStyle = nullptr;
}

double Mesh::getBVHhipYMultiplier() const {
    const auto* foot = vertex("lFoot");
    if (!vertex("lThigh") || !vertex("lShin") || !foot)
        return 1;
    // Feet hang below the origin, hence the minus sign: a foot at y -86 gives 86 / 43 = 2.
    return -foot->absPoint().y / 43;
}

// Scaling each offset once scales the summed positions by the same factor. Radii stay as they are.
void Mesh::scale(double mul) {
    for (const auto& node : vertices)
        node->point.scale(mul);
}

MeshNode& Mesh::addVertex(const std::string& label, double x, double y, double z, double radius,
                          bool animates, const std::string& parentLabel) {
    if (std::isnan(radius))
        radius = 0;
    // An empty label goes straight to the real root without asking the map, because a vertex that
    // is itself labelled "root" takes over that map entry.
    MeshNode* parent = parentLabel.empty() ? _root.get() : vertex(parentLabel);
    if (!parent)
        parent = _root.get();
    auto node = std::make_shared<MeshNode>(x, y, z, radius, label, animates);
    node->uid = std::uint32_t(vertices.size() + 1);
    parent->addChild(node);
    vertices.push_back(node);
    // With a repeated label the newest vertex wins the lookup; the older one stays in the tree and
    // in the vertex list.
    _verticeHash[label] = node.get();
    return *node;
}

// Removes the node with everything below it. The doomed list grows while it is walked, so
// children, then grandchildren, are collected without recursion; the outer loop uses an index
// because growth may move the elements.
void Mesh::deleteVertex(MeshNode& node) {
    std::vector<MeshNode*> doomed{&node};
    for (std::size_t i = 0; i < doomed.size(); ++i)
        for (const auto& child : doomed[i]->children)
            doomed.push_back(child.get());
    const auto isDoomed = [&](const MeshNode* candidate) { return contains(doomed, candidate); };

    std::erase_if(lines, [&](const auto& line) {
        if (!isDoomed(line->v1) && !isDoomed(line->v2))
            return false;
        // Another line may have taken over this label in the map, so the entry goes only if it
        // points at the line being removed.
        if (auto mapped = _lineHash.find(line->label); mapped != _lineHash.end() && mapped->second == line.get())
            _lineHash.erase(mapped);
        return true;
    });
    std::erase_if(_verticeHash, [&](const auto& entry) { return isDoomed(entry.second); });
    // The parent's list may hold the last reference, and the node must outlive its own removal.
    const auto listed = std::ranges::find_if(vertices, [&](const auto& v) { return v.get() == &node; });
    const auto held = listed != vertices.end() ? *listed : nullptr;
    std::erase_if(vertices, [&](const auto& v) { return isDoomed(v.get()); });
    node.connectChildrenToParent();
}

// Refuses a label that is already in use, which includes renaming a line to its own label.
bool Mesh::renameLineLabel(const std::string& oldLabel, const std::string& newLabel) {
    if (_lineHash.contains(newLabel))
        return false;
    auto* line = getMeshLine(oldLabel);
    if (!line)
        return false;
    if (auto mapped = _lineHash.find(oldLabel); mapped != _lineHash.end() && mapped->second == line)
        _lineHash.erase(mapped);
    line->label = newLabel;
    _lineHash[newLabel] = line;
    return true;
}

// Takes out all lines with this label. If the head line is among them, its object lives on outside
// the list and can be added again.
void Mesh::deleteLine(const std::string& label) {
    std::erase_if(lines, [&](const auto& line) { return line->label == label; });
    _lineHash.erase(label);
}

MeshLine* Mesh::addLine(std::string label, const std::string& start, const std::string& end,
                        const std::string& styleLabel, const std::string& textureSlot,
                        std::shared_ptr<ALineStyle> style) {
    auto* v1 = vertex(start);
    auto* v2 = vertex(end);
    if (!v1 || !v2) {
        Log::debug("bad mesh line " + label);
        return nullptr;
    }
    const bool isHead = isHeadLabel(styleLabel);
    // A head style reuses the one head object instead of making a line. Whatever the caller leaves
    // empty below then keeps the value it had, such as the style set by setHeadStyle.
    auto line = isHead ? _headLine : std::make_shared<MeshLine>();
    // The mesh holds one head line: a second one takes its place.
    const bool alreadyListed = isHead && contains(lines, line);
    // The old label has to go before the clash test; otherwise adding the head again as "head"
    // would clash with itself and become "head1".
    if (alreadyListed)
        _lineHash.erase(line->label);

    if (_lineHash.contains(label)) {
        // The suffix is the number of lines that bear exactly this label: with one "arm" present,
        // the next "arm" becomes "arm1".
        const auto sameLabel = std::ranges::count_if(lines, [&](const auto& l) { return l->label == label; });
        label += std::to_string(sameLabel);
    }
    line->v1 = v1;
    line->v2 = v2;
    line->label = label;
    if (!styleLabel.empty())
        line->styleLabelHint = styleLabel;
    if (!textureSlot.empty())
        line->textureSlot = textureSlot;
    if (style)
        line->style = std::move(style);
    // A head that is already listed keeps its place in the order.
    if (!alreadyListed)
        lines.push_back(line);
    _lineHash[label] = line.get();
    return line.get();
}

// The head object exists from the start, so being in the list is what tells whether the mesh has a
// head.
bool Mesh::hasHeadLine() const {
    return contains(lines, _headLine);
}

const std::shared_ptr<ALineStyle>& Mesh::defaultStyle() {
    if (!_defaultStyle)
        _defaultStyle = LineStyleManager::getDefaultLineStyle();
    return _defaultStyle;
}

// Two opposite corners are enough to take in a node's whole thickness: a node at x 10 with radius
// 3 covers 7 to 13.
Cube3d Mesh::getBounds() const {
    Cube3d box;
    for (const auto& node : vertices) {
        const auto at = node->absPoint();
        const double r = node->radius;
        box.includePoint({at.x + r, at.y + r, at.z + r});
        box.includePoint({at.x - r, at.y - r, at.z - r});
    }
    return box;
}

namespace {

constexpr std::uint8_t VERTEX_RECORD = 1;
constexpr std::uint8_t LINE_RECORD = 2;
constexpr std::uint8_t END_RECORD = 0;

} // namespace

// Offsets go out as whole numbers, and the radius and node numbers as one byte each, so a number
// must be at most 255 to come back as itself. Texture slots, visibility and style objects are not
// written.
void Mesh::serialize(ByteBuffer& buffer) const {
    buffer.writeText(label);
    for (const auto& node : vertices) {
        buffer.writeUint8(VERTEX_RECORD);
        buffer.writeText(node->label);
        buffer.writeInt32(toInt(node->point.x));
        buffer.writeInt32(toInt(node->point.y));
        buffer.writeInt32(toInt(node->point.z));
        buffer.writeUint8(std::uint8_t(toInt(node->radius) & 0xFF));
        buffer.writeUint8(node->animates ? 1 : 0);
        buffer.writeUint8(std::uint8_t((node->parent ? node->parent->uid : 0) & 0xFF));
    }
    for (const auto& line : lines) {
        buffer.writeUint8(LINE_RECORD);
        buffer.writeText(line->label);
        buffer.writeUint8(std::uint8_t(line->v1->uid & 0xFF));
        buffer.writeUint8(std::uint8_t(line->v2->uid & 0xFF));
        buffer.writeText(line->styleLabelHint);
    }
    buffer.writeUint8(END_RECORD);
}

// Empties the mesh first. On failure, including data that ends early, the mesh keeps the records
// read up to that point.
Result<> Mesh::deserialize(ByteBuffer& buffer) {
    clear();
    // Position in this list is the number used in the data: the root is 0 and the first vertex 1.
    // The third vertex can therefore name 0, 1 or 2 as its parent, and a higher number is a
    // failure.
    std::vector<MeshNode*> read{_root.get()};
    const auto numbered = [&](std::uint8_t number) -> MeshNode* {
        return number < read.size() ? read[number] : nullptr;
    };
    try {
        label = buffer.readText();
        for (;;) {
            const auto tag = buffer.readUint8();
            if (tag == END_RECORD)
                return {};
            if (tag == VERTEX_RECORD) {
                const auto name = buffer.readText();
                const double x = buffer.readInt32(), y = buffer.readInt32(), z = buffer.readInt32();
                const double radius = buffer.readUint8();
                const bool animates = buffer.readUint8() == 1;
                auto* parent = numbered(buffer.readUint8());
                if (!parent)
                    return Failure{"the vertex " + name + " names a parent that comes after it"};
                auto& node = addVertex(name, x, y, z, radius, animates, parent->label);
                // addVertex looks the parent up by label, which finds the newest of several
                // vertices with that label. The number is exact, so the node is moved under the
                // parent it names; the vertex list keeps it alive in between.
                if (node.parent != parent) {
                    node.connectChildrenToParent();
                    parent->addChild(vertices.back());
                }
                read.push_back(&node);
            } else if (tag == LINE_RECORD) {
                auto name = buffer.readText();
                const auto* v1 = numbered(buffer.readUint8());
                const auto* v2 = numbered(buffer.readUint8());
                const auto styleLabel = buffer.readText();
                if (!v1 || !v2)
                    return Failure{"the line " + name + " names a vertex that is not there"};
                addLine(std::move(name), v1->label, v2->label, styleLabel);
            }
        }
    } catch (const ByteBuffer::EndOfData& end) {
        return Failure{end.what()};
    }
}

void Mesh::setTexture(const std::shared_ptr<display::BitmapData>& bitmap) {
    // Styles are in place before the event goes out, so listeners already see the new ones.
    LineStyleManager::styleMesh(*this, bitmap);
    dispatchEvent(Event::CHANGE);
}

void Mesh::setLineStyleLabel(const std::string& lineLabel, const std::string& styleLabel) {
    auto* line = getMeshLine(lineLabel);
    if (!line)
        return;
    line->styleLabelHint = styleLabel;
    if (line->style)
        line->style->label = styleLabel;
    if (isHeadLabel(styleLabel) && line != _headLine.get()) {
        const auto at = std::ranges::find_if(lines, [&](const auto& l) { return l.get() == line; });
        *_headLine = *line;
        std::erase_if(lines, [&](const auto& l) { return l == _headLine; });
        *at = _headLine;
        _lineHash[_headLine->label] = _headLine.get();
    }
}

void Mesh::setLineTextureSlot(const std::string& lineLabel, const std::string& slot) {
    if (auto* line = getMeshLine(lineLabel))
        line->textureSlot = slot;
}

// Searches the list, not the map, so the earliest line with the label is found where labels
// repeat.
MeshLine* Mesh::getMeshLine(const std::string& label) const {
    const auto found = std::ranges::find_if(lines, [&](const auto& line) { return line->label == label; });
    return found != lines.end() ? found->get() : nullptr;
}

// Lines that are not named keep their visibility, and unknown labels are ignored.
void Mesh::setLinesVisible(const Strings& labels, bool visible) {
    for (const auto& line : lines)
        if (contains(labels, line->label))
            line->visible = visible;
}

void Mesh::setHeadStyle(std::shared_ptr<ALineStyle> style) {
    // Works with no head in the list as well: the style waits on the head object and is worn when
    // a head line is added without one.
    _headLine->style = std::move(style);
    dispatchEvent(Event::CHANGE);
}

MeshNode* Mesh::vertex(std::string_view label) const {
    const auto found = _verticeHash.find(label);
    return found != _verticeHash.end() ? found->second : nullptr;
}

} // namespace mirel::skeleton
