#pragma once

#include "skeleton/stickPeople/animation/Sequence.h"
#include "skeleton/stickPeople/generic/Mesh.h"

namespace mirel::skeleton {

/// One motion text, normalised into numbered lines, with the places where its sections begin.
///
/// The text is the hierarchy-and-motion form that motion-capture tools write, with this library's additions:
/// a radius after each joint offset, named end sites, a "TEXTURE HINTS" section of bones with their style
/// labels and texture slots, and an "ANIM_CORRECTION" line.
class BvhData {
public:
    /// Deeper joints than this make the text fail to load.
    static constexpr int MAX_DEPTH = 128;

    /// Channel kinds; any other channel name is ignored.
    enum Kind { X_ROTATION = 0, Y_ROTATION = 1, Z_ROTATION = 2, X_POSITION = 3, Y_POSITION = 4, Z_POSITION = 5,
                OTHER = 1000 };

    explicit BvhData(std::string_view text);

    /// Fails on a joint block that is cut off or nested too deep; the mesh keeps what was read before.
    Result<> loadBones(Mesh& mesh);
    void _addLines(Mesh& mesh) const;
    Result<> loadAnimation(Sequence& seq);

    static Kind _getKeyIndex(std::string_view channelName);

    std::int32_t _motionLineIdx = -1;
    std::int32_t _rootLineIdx = -1;
    std::int32_t _textureIndex = -1;
    std::int32_t _frameint = 100;
    double anim_correction = 0;
    /// An empty line is a gap.
    Strings _lines;
    Strings _keyTargetsList;
    std::vector<Kind> _keyPropertyList;

private:
    /// Answers the line after the block, or where reading stopped.
    Result<std::size_t> _readMeshNode(Mesh& mesh, std::size_t header, const std::string& parent, int depth);
    Result<std::size_t> _readEndSite(Mesh& mesh, std::size_t header, const std::string& joint);
    const std::string& line(std::size_t number) const { return pieceAt(_lines, number); }
    bool isGap(std::size_t number) const { return line(number).empty(); }
};

/// Reads and writes motion texts.
class BvhUtils {
public:
    /// Appends the text's motion to the clip's keys.
    static Result<std::shared_ptr<Sequence>> createSequence(std::string_view text,
                                                            std::shared_ptr<Sequence> seq = nullptr);
    /// Adds the text's hierarchy and bones to the mesh.
    static Result<std::shared_ptr<Mesh>> createMesh(std::string_view text, std::shared_ptr<Mesh> mesh = nullptr);
    /// The mesh as a hierarchy with a hint section. Read back, its vertices hang under a vertex named "root".
    static std::string fromMesh(const Mesh& mesh);
    static std::string _getTextureHints(const Mesh& mesh);
    /// Clips are not written as text.
    static std::string fromSequence(const Sequence&) { return {}; }
};

} // namespace mirel::skeleton
