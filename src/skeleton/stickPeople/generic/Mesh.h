#pragma once

#include "base/Events.h"
#include "base/Text.h"
#include "skeleton/math/Quat4d.h"
#include "skeleton/stickPeople/src/ByteBuffer.h"

#include <memory>

namespace mirel::display {
class BitmapData;
}

namespace mirel::skeleton {

class ALineStyle;

/// A node of an unposed skeleton: an offset from its parent, in the parent's frame, and a thickness.
class MeshNode {
public:
    MeshNode(double x, double y, double z, double radius, std::string label, bool animates);

    /// The offsets of this node and all above it, summed without rotation.
    Point3d absPoint() const;
    void addChild(const std::shared_ptr<MeshNode>& node);
    /// Leaves the parent's children; its own children stay with it.
    void connectChildrenToParent();

    MeshNode* parent = nullptr;
    bool animates;
    double radius;
    std::string label;
    /// 0 for the root, else the node's 1-based place in the mesh's vertices when it was added.
    std::uint32_t uid = 0;
    Point3d point;
    std::vector<std::shared_ptr<MeshNode>> children;
};

/// A bone between two nodes, with the style label and texture slot that choose what draws it.
struct MeshLine {
    MeshNode* v1 = nullptr;
    MeshNode* v2 = nullptr;
    std::shared_ptr<ALineStyle> style;
    std::string label;
    bool visible = true;
    std::string styleLabelHint{"Texture"};
    std::string textureSlot{"0"};
};

/// An unposed skeleton model: a tree of named nodes under a root labelled "root", and named bones. Figures are
/// made from it and hear its "change" whenever its line styles change.
class Mesh : public EventDispatcher, public ISerialize {
public:
    static constexpr std::string_view HEAD = "Head";
    static constexpr std::string_view FLAT_HEAD = "FlatHead";
    static constexpr std::string_view TEXTURE = "Texture";

    Mesh();

    void clear();
    void destroy();
    /// How far the hip of this model moves for a motion's translation: legs of 43 units play it unscaled.
    double getBVHhipYMultiplier() const;
    void wipeClean() { dispatchEvent(Event::CHANGE); }
    void scale(double mul);

    /// A radius that is not a number becomes 0. A parent label that names no vertex hangs it under the root.
    MeshNode& addVertex(const std::string& label, double x, double y, double z, double radius, bool animates,
                        const std::string& parentLabel = {});
    void deleteVertex(MeshNode& node);
    bool renameLineLabel(const std::string& oldLabel, const std::string& newLabel);
    void deleteLine(const std::string& label);
    /// Adds nothing, with a note on the debug output, unless both ends are vertices.
    MeshLine* addLine(std::string label, const std::string& start, const std::string& end,
                      const std::string& styleLabel = {}, const std::string& textureSlot = {},
                      std::shared_ptr<ALineStyle> style = nullptr);
    MeshLine& getHeadLine() const { return *_headLine; }
    bool hasHeadLine() const;
    const std::shared_ptr<ALineStyle>& defaultStyle();
    Cube3d getBounds() const;

    void serialize(ByteBuffer& buffer) const override;
    Result<> deserialize(ByteBuffer& buffer) override;

    /// Gives every line a style by its style label, cut from the bitmap, then says "change".
    void setTexture(const std::shared_ptr<display::BitmapData>& bitmap);
    void setLineStyleLabel(const std::string& lineLabel, const std::string& styleLabel);
    void setLineTextureSlot(const std::string& lineLabel, const std::string& slot);
    MeshLine* getMeshLine(const std::string& label) const;
    void setLinesVisible(const Strings& labels, bool visible);
    void setHeadStyle(std::shared_ptr<ALineStyle> style);

    MeshNode* vertex(std::string_view label) const;
    const MeshNode& root() const { return *_root; }
    MeshNode& root() { return *_root; }

    std::string label{"Unnamed Mesh"};
    std::vector<std::shared_ptr<MeshNode>> vertices;
    std::vector<std::shared_ptr<MeshLine>> lines;

private:
    static bool isHeadLabel(std::string_view label) { return label == HEAD || label == FLAT_HEAD; }

    std::shared_ptr<ALineStyle> _defaultStyle;
    std::shared_ptr<MeshNode> _root;
    StringMap<MeshNode*> _verticeHash;
    StringMap<MeshLine*> _lineHash;
    std::shared_ptr<MeshLine> _headLine = std::make_shared<MeshLine>();
};

} // namespace mirel::skeleton
