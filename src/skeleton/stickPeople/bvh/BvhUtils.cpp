/*
 * Reads motion-capture text into a mesh or a clip, and writes a mesh back as such text. The
 * BvhData constructor normalises the text, splits it into lines and notes where each section
 * starts; loadBones then walks the joint blocks by line position. That walk also fills
 * _keyTargetsList and _keyPropertyList, one entry per channel in file order, which loadAnimation
 * needs to tell what each number in a motion row drives. So the bones are read first even when
 * only the motion is wanted.
 */
#include "skeleton/stickPeople/bvh/BvhUtils.h"

#include <cmath>

namespace mirel::skeleton {

namespace {

/// Each pass halves the runs of blanks, so three passes leave a run of up to eight as one.
std::string squeezeBlanks(std::string text) {
    for (int pass = 0; pass < 3; ++pass)
        text = replaceAll(text, "  ", " ");
    return text;
}

// Without the indentation, keywords stand at the start of a line and word positions count from 0.
// A line of blanks only becomes empty.
std::string withoutLeadingBlanks(std::string_view piece) {
    const auto first = piece.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(piece.substr(first));
}

double radiusOf(const Strings& offsetWords, bool emptyMeansOne) {
    // Word 0 is the keyword and words 1 to 3 the offset, so a radius is word 4: "OFFSET 0 1 0 2.5"
    // gives 2.5, and a line without a fifth word gives 0.
    if (offsetWords.size() < 5)
        return 0;
    if (offsetWords[4].empty())
        return emptyMeansOne ? 1 : 0;
    const double radius = toNumber(offsetWords[4]);
    return std::isnan(radius) ? 0 : radius;
}

Point3d offsetOf(const Strings& words) {
    return {toNumber(pieceAt(words, 1)), toNumber(pieceAt(words, 2)), toNumber(pieceAt(words, 3))};
}

std::string lineLabel(std::size_t number) {
    return "l" + std::to_string(number);
}

} // namespace

BvhData::BvhData(std::string_view source) {
    std::string text = replaceAll(source, "\t", " ");
    text = squeezeBlanks(std::move(text));
    // With the colon gone, "Frame Time: 0.04" and "Frame Time 0.04" read alike.
    text = replaceAll(text, ":", "");
    text = replaceAll(text, "\r", "\n");
    // One pass: a carriage return and line feed become one break, and a blank line written so leaves a gap.
    text = replaceAll(text, "\n\n", "\n");

    enum class State { BEFORE, HIERARCHY, AFTER_FRAME_TIME } state = State::BEFORE;
    const Strings pieces = split(text, "\n");
    _lines.reserve(pieces.size());
    for (std::size_t number = 0; number < pieces.size(); ++number) {
        const std::string piece = withoutLeadingBlanks(pieces[number]);
        _lines.push_back(piece);
        const std::string upper = toUpper(piece);
        const auto next = std::int32_t(std::min<std::size_t>(number + 1, INT32_MAX));
        // Keywords count only in their state: nothing before HIERARCHY is looked at, and nothing
        // after the frame time, so hints and the correction must stand between the two.
        if (state == State::BEFORE) {
            if (upper.starts_with("HIERARCHY")) {
                _rootLineIdx = next;
                state = State::HIERARCHY;
            }
        } else if (state == State::HIERARCHY) {
            if (upper.starts_with("TEXTURE HINTS")) {
                _textureIndex = next;
            } else if (upper.starts_with("MOTION")) {
                // Skips the frame count and the frame time: with MOTION at index 40 the first row
                // is at 43. The count in the file is not used.
                _motionLineIdx = std::int32_t(std::min<std::size_t>(number + 3, INT32_MAX));
            } else if (upper.starts_with("FRAME TIME")) {
                const auto seconds = replaceAll(replaceFirst(upper, "FRAME TIME", ""), " ", "");
                // Seconds become whole milliseconds, cut and not rounded: 0.0333333 gives 33.
                _frameint = toInt(std::trunc(toNumber(seconds) * 1000));
                state = State::AFTER_FRAME_TIME;
            } else if (upper.starts_with("ANIM_CORRECTION")) {
                anim_correction = toNumber(pieceAt(split(piece, " "), 1));
            }
        }
    }
}

BvhData::Kind BvhData::_getKeyIndex(std::string_view channelName) {
    static constexpr std::pair<std::string_view, Kind> KINDS[] = {
        {"XROTATION", X_ROTATION}, {"YROTATION", Y_ROTATION}, {"ZROTATION", Z_ROTATION},
        {"XPOSITION", X_POSITION}, {"YPOSITION", Y_POSITION}, {"ZPOSITION", Z_POSITION},
    };
    const std::string upper = toUpper(channelName);
    for (const auto& [name, kind] : KINDS)
        if (upper == name)
            return kind;
    // An unknown channel still gets an entry, so that the columns after it keep their places.
    return OTHER;
}

Result<> BvhData::loadBones(Mesh& mesh) {
    if (_rootLineIdx >= 0) {
        // Emptied first, since a second call would otherwise append the same channels again and
        // shift the match with the motion rows.
        _keyTargetsList.clear();
        _keyPropertyList.clear();
        if (auto read = _readMeshNode(mesh, std::size_t(_rootLineIdx), mesh.root().label, 0); !read)
            return read.failure();
    }
    // Comes after the joints, because the lines name vertices that must exist by then. A text with
    // no hierarchy is no failure and adds no joints.
    if (_textureIndex >= 0)
        _addLines(mesh);
    return {};
}

Result<std::size_t> BvhData::_readMeshNode(Mesh& mesh, std::size_t header, const std::string& parent,
                                          int depth) {
    // Each nested joint is a recursive call, so the limit bounds the stack that a file can demand.
    if (depth > MAX_DEPTH)
        return Failure{"the joints nest deeper than " + std::to_string(MAX_DEPTH) + " at line " +
                       std::to_string(header)};
    // A block cut off before its offset and channels is no joint.
    if (isGap(header) || isGap(header + 2) || isGap(header + 3))
        return Failure{"the joint at line " + std::to_string(header) + " is cut off"};

    // A block is read by position: with the header at 10, the brace is at 11, the offset at 12,
    // the channels at 13 and the children from 14.
    const std::string name = pieceAt(split(line(header), " "), 1);
    const Strings offset = split(line(header + 2), " ");
    const Point3d at = offsetOf(offset);
    mesh.addVertex(name, at.x, at.y, at.z, radiusOf(offset, true), true, parent);
    // Lines are made up from the bones only when the file has no hints section; line numbers keep
    // their labels apart.
    if (_textureIndex < 0)
        mesh.addLine(lineLabel(header + 4), parent, name);

    const Strings channels = split(line(header + 3), " ");
    // Words 0 and 1 are the keyword and the count. The names themselves decide how many channels
    // there are, and an empty word from a trailing blank is passed over.
    for (std::size_t i = 2; i < channels.size(); ++i) {
        if (channels[i].empty())
            continue;
        _keyTargetsList.push_back(name);
        _keyPropertyList.push_back(_getKeyIndex(channels[i]));
    }

    std::size_t number = header + 4;
    while (number < _lines.size() && !isGap(number)) {
        const auto& text = line(number);
        // The answer is the line after the closing brace, where the parent goes on reading. Lines
        // that are neither a brace, an end site nor a joint are stepped over.
        if (text == "}")
            return number + 1;
        Result<std::size_t> next = number + 1;
        if (toUpper(text).starts_with("END SITE"))
            next = _readEndSite(mesh, number, name);
        else if (text.starts_with("JOINT"))
            next = _readMeshNode(mesh, number, name, depth + 1);
        if (!next)
            return next.failure();
        number = *next;
    }
    return number;
}

Result<std::size_t> BvhData::_readEndSite(Mesh& mesh, std::size_t header, const std::string& joint) {
    if (isGap(header + 2))
        return Failure{"the end site at line " + std::to_string(header) + " is cut off"};
    const Strings words = split(line(header), " ");
    // "End Site Tip" names the vertex Tip. Without a name it is made from the joint and the
    // offset's line: joint Hand with the header at 20 gives Hand22.
    const std::string label = words.size() == 3 ? words[2] : joint + std::to_string(header + 2);
    const Strings offset = split(line(header + 2), " ");
    const Point3d at = offsetOf(offset);
    mesh.addVertex(label, at.x, at.y, at.z, radiusOf(offset, false), true, joint);
    if (_textureIndex < 0)
        mesh.addLine(lineLabel(header + 2), joint, label);
    // An end site is taken as four lines: header, brace, offset, brace. It has no channels and so
    // adds nothing to the key lists.
    return header + 4;
}

void BvhData::_addLines(Mesh& mesh) const {
    for (auto number = std::size_t(_textureIndex); number < _lines.size() && !isGap(number); ++number) {
        const Strings w = split(line(number), " ");
        // With three words the first is both the line's label and its first end. Lines of fewer
        // than three or more than five words are skipped.
        if (w.size() == 3)
            mesh.addLine(w[0], w[0], w[1], w[2]);
        else if (w.size() == 4)
            mesh.addLine(w[0], w[1], w[2], w[3]);
        else if (w.size() == 5)
            mesh.addLine(w[0], w[1], w[2], w[3], w[4]);
    }
}

Result<> BvhData::loadAnimation(Sequence& seq) {
    // The mesh is thrown away; it is read for the channel lists. A failure here returns before
    // `seq` is touched.
    Mesh scratch;
    if (auto bones = loadBones(scratch); !bones)
        return bones;
    seq.animCorrection = anim_correction;
    if (_motionLineIdx < 0)
        return {};

    std::size_t lastFilled = 0;
    for (std::size_t number = _lines.size(); number > 0; --number)
        if (!isGap(number - 1)) {
            lastFilled = number;
            break;
        }
    // Rows up to the last filled line: a first row at 43 and the last at 52 give 53 − 43 = 10.
    // Taken as doubles, a start beyond the text gives 0 and does not wrap.
    const double n = std::max(0.0, double(lastFilled) - double(_motionLineIdx));
    const std::size_t channels = _keyTargetsList.size();

    for (std::size_t f = 1, number = std::size_t(_motionLineIdx); number < _lines.size() && !isGap(number);
         ++f, ++number) {
        const Strings words = split(line(number), " ");
        // With 3 rows, row 1 has `here` at 0.25 and `late` at 0.5, and row 3 has them at 0.75 and
        // 1. At most 1 is reached, the end of the clip.
        const double here = double(f) / (n + 1);
        const double late = double(f + 1) / (n + 1);
        Quat4d q;
        LerpState translation{late};
        bool moved = false;
        for (std::size_t i = 0; i < words.size(); ++i) {
            // Numbers beyond the known channels have no joint to drive.
            if (i >= channels)
                continue;
            const double value = toNumber(words[i]);
            Quat4d turn;
            switch (_keyPropertyList[i]) {
            case X_ROTATION: turn.fromBank(value / 180 * M_PI); break;
            case Y_ROTATION: turn.fromHeading(value / 180 * M_PI); break;
            case Z_ROTATION: turn.fromAttitude(value / 180 * M_PI); break;
            case X_POSITION: translation.x = value, moved = true; break;
            case Y_POSITION: translation.y = value, moved = true; break;
            case Z_POSITION: translation.z = value, moved = true; break;
            case OTHER: break;
            }
            // Relies on the rotation kinds being numbered up to Z_ROTATION and the others above
            // it. Turns are multiplied in channel order, so the order in the file matters.
            if (_keyPropertyList[i] <= Z_ROTATION) {
                const Quat4d before = q;
                q.product(before, turn);
            }

            const auto& joint = _keyTargetsList[i];
            const bool lineEnds = i + 1 == words.size();
            // A joint's channels stand side by side and are gathered into one rotation. The run
            // closes at the end of the row, at the last channel, or where the next channel belongs
            // to another joint.
            const bool runEnds = lineEnds || i + 1 >= channels || _keyTargetsList[i + 1] != joint;
            if (!runEnds)
                continue;
            // The run that closes the line lands a frame late, like the root translation.
            QuatState key{lineEnds ? late : here};
            key.setState(q);
            seq.addRotationAdjustment(joint, key);
            // The next joint starts from no rotation; without this it would inherit the turns of
            // the one before.
            q.identity();
        }
        // One translation is kept per row, whichever joint its positions belong to.
        // Sequence::apply gives these keys to the node "hip".
        if (moved)
            seq.rootOffset(translation);
    }
    // One interval more than there are rows, to match the n + 1 above: 3 rows at 33 ms give 132
    // ms, and the key at 0.25 falls at 33. A frame time cut to 0 gives 0, which Sequence::apply
    // replaces by the default.
    seq.setDuration(toUint(double(_frameint) * (n + 1)));
    return {};
}

// A given sequence is filled in place: new keys are appended to those it already holds.
Result<std::shared_ptr<Sequence>> BvhUtils::createSequence(std::string_view text, std::shared_ptr<Sequence> seq) {
    if (!seq)
        seq = std::make_shared<Sequence>();
    BvhData data(text);
    if (auto loaded = data.loadAnimation(*seq); !loaded)
        return loaded.failure();
    return seq;
}

// Vertices are added as they are read, so after a failure a given mesh may hold part of the
// joints.
Result<std::shared_ptr<Mesh>> BvhUtils::createMesh(std::string_view text, std::shared_ptr<Mesh> mesh) {
    if (!mesh)
        mesh = std::make_shared<Mesh>();
    BvhData data(text);
    if (auto loaded = data.loadBones(*mesh); !loaded)
        return loaded.failure();
    return mesh;
}

std::string BvhUtils::fromMesh(const Mesh& mesh) {
    std::string text = "HIERARCHY\n";
    // The lambda receives itself as `self`, since it cannot name itself in order to recurse. The
    // lines of a block follow the order that _readMeshNode and _readEndSite count on.
    const auto write = [&](auto& self, const MeshNode& node, std::size_t depth) -> void {
        const std::string indent(depth, '\t');
        const std::string inner(depth + 1, '\t');
        // A node without children is written as a named end site, so its label survives reading
        // back. Labels must hold no blanks or colons, which the reader splits at or drops.
        if (!node.children.empty())
            text += indent + (depth == 0 ? "ROOT " : "JOINT ") + node.label + "\n";
        else
            text += indent + "End Site " + node.label + "\n";
        text += indent + "{\n";
        text += inner + "OFFSET " + toFixed(node.point.x, 6) + " " + toFixed(node.point.y, 6) + " " +
                toFixed(node.point.z, 6) + " " + toText(node.radius) + "\n";
        if (depth == 0)
            text += inner + "CHANNELS 6 Xposition Yposition Zposition Xrotation Yrotation Zrotation\n";
        else if (!node.children.empty())
            text += inner + "CHANNELS 3 Xrotation Yrotation Zrotation\n";
        for (const auto& child : node.children)
            self(self, *child, depth + 1);
        text += indent + "}\n";
    };
    write(write, mesh.root(), 0);
    return text + _getTextureHints(mesh);
}

std::string BvhUtils::_getTextureHints(const Mesh& mesh) {
    // The heading is written even for a mesh without lines; on reading, it keeps lines from being
    // made up from the bones.
    std::string text = "TEXTURE HINTS\n";
    for (const auto& line : mesh.lines)
        text += line->label + " " + line->v1->label + " " + line->v2->label + " " + line->styleLabelHint + " " +
                line->textureSlot + "\n";
    return text;
}

} // namespace mirel::skeleton
