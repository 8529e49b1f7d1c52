#pragma once

#include "foundation/Clock.h"
#include "skeleton/stickPeople/generic/Mesh.h"
#include "skeleton/stickPeople/node/Node3d.h"

namespace mirel::skeleton {

/// A node of a figure: a mesh node's name and thickness, and where it lands on the screen.
class StickNode : public Node3d {
public:
    explicit StickNode(Node3d* parent = nullptr) : Node3d(parent) {}

    /// Orthographic: the screen position is `scale` times the camera-space position about `centre`, y turned
    /// down. With perspective, the factor is scale · pMul ÷ (z − pMul).
    void updateView(double scale, double pMul, const Point2d& centre, bool perspective = false);
    /// Adds a node under this one for each child of the mesh node, depth first, appending each to `newNodes`.
    void buildFromMesh(MeshNode& mesh, std::vector<std::unique_ptr<StickNode>>& newNodes);
    /// Turns the node so that it moves by a screen offset, keeping the bone's length or not.
    void inverseViewOffset(double dx, double dy, bool maintainLength = true);
    /// A node without parent, keys or children, of the same name, thickness, rotations and positions.
    std::unique_ptr<StickNode> copy() const;
    void clone(const StickNode& node);
    /// A copy of this node and all below it. The copy names this node's parent, but is not among its
    /// children; the copies below it are owned by `owned`.
    std::unique_ptr<StickNode> deepCopy(std::vector<std::unique_ptr<StickNode>>& owned) const;
    /// Stores the offsets of this node and all below it into their mesh nodes.
    void writeToMesh() const;

    std::string label;
    double radius = 0;
    /// A whole number of screen units.
    double vRadius = 0;
    double scratchScale = 1;
    MeshNode* meshNode = nullptr;
    Point2d render;
};

/// A bone of a figure, drawn by its style; the style object is the mesh line's, shared by every figure of it.
struct StickLine {
    std::string label;
    StickNode* v1 = nullptr;
    StickNode* v2 = nullptr;
    std::shared_ptr<ALineStyle> style;
    /// The depth key of the last drawing: larger is farther.
    double drawz = 0;
    bool visible = true;
    std::string styleLabelHint{"Texture"};
};

/// A posable, animated instance of a mesh: nodes and lines that mirror it, the clip it plays, its facing, and
/// child figures hung from its nodes (equipment in a hand, a rider on a mount).
class Figure : public Tracked {
public:
    static constexpr double COMPLETION_LEAD_MS = 40;

    Figure();
    ~Figure() override;

    void setLooping(bool looping) { _looping = looping; }
    void clear();
    void destroy();
    /// Playing the current clip again does not restart it; none plays the current clip.
    void playAnim(std::shared_ptr<Sequence> clip);
    const std::shared_ptr<Sequence>& currentClip() const { return _currentClip; }
    void setMesh(std::shared_ptr<Mesh> mesh);
    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    void clearSlerps();
    void _defineMesh();
    void _updateMesh();
    void scale(double mul);
    void fatten(double mul);

    std::size_t getAllVerts(std::vector<StickNode*>& list, std::size_t index) const;
    std::size_t getAllLines(std::vector<StickLine*>& list, std::size_t index) const;
    Cube3d getBounds() const;
    /// Absolute: it replaces the earlier facing, plus the current clip's correction.
    void setFacing(double radians, double delayMs);
    double currentFacing() const { return _currentFacing; }
    /// Hangs the child from the node of that label, now or once a mesh brings one.
    void addFigure(const std::string& nodeName, std::shared_ptr<Figure> figure);
    Figure* getFigure(std::string_view label) const;
    void removeChildFigureAt(const std::string& vertexLabel, const std::string& label);
    void removeChildFigures();

    StickNode* node(std::string_view label) const;
    StickNode& root() const { return *_root; }
    const std::vector<StickNode*>& vertices() const { return _vertices; }
    const std::vector<std::unique_ptr<StickLine>>& lines() const { return _lines; }
    const std::vector<std::shared_ptr<Figure>>& figures() const { return _figures; }

    double hipTranslationScale = 1;
    std::string targetNodeName;
    std::string modelLabel;
    Callback<> animCompleteCallback;

private:
    void start(std::shared_ptr<Sequence> clip);
    void onComplete();
    void hang(Figure& child);

    bool _looping = false;
    std::shared_ptr<Sequence> _currentClip;
    double _lastStartTime = 0;
    Clock::Id _completion = 0;
    double _currentFacing = 0;
    std::shared_ptr<Mesh> _mesh = std::make_shared<Mesh>();
    std::unique_ptr<StickNode> _root = std::make_unique<StickNode>();
    std::vector<std::unique_ptr<StickNode>> _ownNodes;
    StringMap<StickNode*> _verticeHash;
    StringMap<StickLine*> _lineHash;
    std::vector<StickNode*> _vertices;
    std::vector<std::unique_ptr<StickLine>> _lines;
    std::vector<std::shared_ptr<Figure>> _figures;
};

} // namespace mirel::skeleton
