/*
 * Feeds the readers and writers of motion clips and meshes with text and binary data, including
 * damaged input. The text tests parse a hierarchy with its hints or frames and check names, radii
 * and key times. The binary tests write an object, rewind the buffer, read it into a fresh object
 * and often write it again to compare bytes. That second comparison matters because the binary
 * forms round values, so the first decoded object need not equal its source.
 */
#include "skeleton/stickPeople/bvh/BvhUtils.h"
#include "support/GameTest.h"

#include <cmath>

namespace mirel::skeleton {
namespace {

/// A small model: a hip with a chest, a left leg and a named hand end site, and a hint section.
constexpr std::string_view MODEL = R"(HIERARCHY
ROOT hip
{
	OFFSET 0 40 0 5
	CHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation
	JOINT chest
	{
		OFFSET 0 20 0 7
		CHANNELS 3 Zrotation Xrotation Yrotation
		End Site lHand
		{
			OFFSET 12 -3 1 2.5
		}
	}
	JOINT lThigh
	{
		OFFSET 4 0 0
		CHANNELS 3 Zrotation Xrotation Yrotation
		JOINT lShin
		{
			OFFSET 0 -20 0 3
			CHANNELS 3 Zrotation Xrotation Yrotation
			End Site
			{
				OFFSET 0 -23 0
			}
		}
	}
}
TEXTURE HINTS
spine hip chest Texture
arm chest lHand TextureFlat 3
head chest lHand Head
leg lThigh lShin
thigh hip lThigh Sheet3dv4 12
ANIM_CORRECTION 0.5
)";

std::string withCrLf(std::string_view text) {
    return replaceAll(text, "\n", "\r\n");
}

TEST(MotionText, AModelReadsItsRadiiNamedEndSitesAndHints) {
    const auto mesh = *BvhUtils::createMesh(MODEL);
    const auto label = [](const auto& node) { return node->label; };
    std::vector<std::string> labels;
    std::ranges::transform(mesh->vertices, std::back_inserter(labels), label);
    // The leg's bare end site is named after its joint and the number of its offset line.
    EXPECT_EQ(labels, (Strings{"hip", "chest", "lHand", "lThigh", "lShin", "lShin24"}));
    EXPECT_EQ(mesh->vertex("hip")->radius, 5);
    EXPECT_EQ(mesh->vertex("lHand")->radius, 2.5);
    EXPECT_EQ(mesh->vertex("lThigh")->radius, 0);
    EXPECT_EQ(mesh->vertex("lHand")->absPoint().x, 12);

    std::vector<std::string> lines;
    std::ranges::transform(mesh->lines, std::back_inserter(lines), label);
    // "leg" has two words and adds nothing.
    EXPECT_EQ(lines, (Strings{"spine", "arm", "head", "thigh"}));
    EXPECT_EQ(mesh->getMeshLine("arm")->textureSlot, "3");
    EXPECT_EQ(mesh->getMeshLine("arm")->styleLabelHint, "TextureFlat");
    EXPECT_TRUE(mesh->hasHeadLine());
    EXPECT_EQ(mesh->getHeadLine().label, "head");

    const auto crlf = *BvhUtils::createMesh(withCrLf(MODEL));
    // The two meshes are separate object graphs, so they are compared through their written text.
    EXPECT_EQ(BvhUtils::fromMesh(*crlf), BvhUtils::fromMesh(*mesh));
}

TEST(MotionText, OffsetRadiiAndLinesOfTheHierarchyFollowTheLibrarysRules) {
    struct Case {
        std::string offset;
        double radius;
    };
    // A missing or unreadable fourth number gives radius 0, but a trailing space after the third
    // gives 1. Trimming lines before they are split would change that result.
    for (const auto& [offset, radius] : {Case{"OFFSET 1 2 3 4", 4}, {"OFFSET 1 2 3", 0}, {"OFFSET 1 2 3 ", 1},
                                         {"OFFSET 1 2 3 fat", 0}}) {
        const auto mesh = *BvhUtils::createMesh("HIERARCHY\nROOT hip\n{\n" + offset + "\nCHANNELS 0\n}\n");
        EXPECT_EQ(mesh->vertex("hip")->radius, radius) << offset;
        // Without hints the hierarchy draws its own bones, named by line.
        ASSERT_EQ(mesh->lines.size(), 1u);
        EXPECT_EQ(mesh->lines[0]->label, "l5");
    }

    // A child whose keyword is not in capitals is passed over, and its "}" ends the parent's block.
    const auto mesh = *BvhUtils::createMesh("HIERARCHY\nROOT hip\n{\nOFFSET 0 0 0\nCHANNELS 0\nJoint arm\n{\n"
                                            "OFFSET 1 0 0\nCHANNELS 0\n}\nJOINT leg\n{\nOFFSET 0 -1 0\n"
                                            "CHANNELS 0\n}\n}\n");
    // The brace meant for arm has already closed the hip's block, so leg is never reached as its
    // child.
    EXPECT_EQ(mesh->vertices.size(), 1u);
}

TEST(MotionText, FramesPutTheirKeysAtTheFractionsOfTheClip) {
    std::string text = "HIERARCHY\nROOT hip\n{\nOFFSET 0 0 0\nCHANNELS 6 Xposition Yposition Zposition "
                       "Zrotation Xrotation Yrotation\nJOINT chest\n{\nOFFSET 0 1 0\nCHANNELS 3 Zrotation "
                       "Xrotation Yrotation\nJOINT lFoot\n{\nOFFSET 0 1 0\nCHANNELS 3 Zrotation Xrotation "
                       "Yrotation\nEnd Site\n{\nOFFSET 0 1 0\n}\n}\n}\n}\nMOTION\nFrames: 10\n"
                       "Frame Time: 0.0333333\n";
    for (int frame = 0; frame < 10; ++frame)
        text += "1 2 3 90 0 0 0 180 0 0 0 0\n";
    const auto clip = *BvhUtils::createSequence(text);
    // The frame time is cut to 33 whole milliseconds before it is multiplied by 10 + 1 frames:
    // 363, where the unrounded time would give about 367.
    EXPECT_EQ(clip->getDuration(), 363u);
    EXPECT_DOUBLE_EQ((*clip->jointRotation.find("hip"))->front().percent, 1.0 / 11);
    EXPECT_DOUBLE_EQ((*clip->jointRotation.find("chest"))->front().percent, 1.0 / 11);
    // The joint that closes a frame line, like the root translation, lands a frame late.
    EXPECT_DOUBLE_EQ((*clip->jointRotation.find("lFoot"))->front().percent, 2.0 / 11);
    EXPECT_DOUBLE_EQ(clip->rootLerps->front().percent, 2.0 / 11);
    EXPECT_EQ(clip->rootLerps->front().y, 2);

    // Rotations are read in channel order Z, X, Y. The hip's 90 0 0 is a quarter turn about Z, so
    // z is sin 45°; the chest's 0 180 0 is a half turn about X, so x is 1.
    const auto& hip = (*clip->jointRotation.find("hip"))->front();
    EXPECT_NEAR(hip.z, std::sqrt(0.5), 1e-12);
    const auto& chest = (*clip->jointRotation.find("chest"))->front();
    EXPECT_NEAR(chest.x, 1, 1e-12);

    const auto plain = *BvhUtils::createSequence("HIERARCHY\nROOT a\n{\nOFFSET 0 0 0\nCHANNELS 1 Xrotation\n}\n"
                                                 "MOTION\nFrames: 1\nFrame Time: 0.1\n0\n");
    EXPECT_EQ(plain->getDuration(), 200u);
}

TEST(MotionText, ABlankLineIsAGapWithCarriageReturnsButNotWithLineFeeds) {
    const std::string text = "HIERARCHY\nROOT a\n{\nOFFSET 0 0 0\nCHANNELS 1 Xrotation\n}\nMOTION\nFrames: 3\n"
                             "Frame Time: 0.1\n10\n\n20\n30\n";
    // With bare line feeds the empty line vanishes and all three numbers become keys. With
    // carriage returns it survives as a line of its own, and the keys after it are lost.
    EXPECT_EQ((*(*BvhUtils::createSequence(text))->jointRotation.find("a"))->size(), 3u);
    const auto cut = *BvhUtils::createSequence(withCrLf(text));
    EXPECT_EQ((*cut->jointRotation.find("a"))->size(), 1u);
    // The duration still counts every line up to the last.
    EXPECT_EQ(cut->getDuration(), 500u);
}

TEST(MotionText, AWrittenMeshReadsBackTheSame) {
    const auto mesh = *BvhUtils::createMesh(MODEL);
    const auto back = *BvhUtils::createMesh(BvhUtils::fromMesh(*mesh));
    // The written root becomes a vertex of its own.
    ASSERT_EQ(back->vertices.size(), mesh->vertices.size() + 1);
    EXPECT_EQ(back->vertices[0]->label, "root");
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        const auto& was = *mesh->vertices[i];
        // The extra root comes first in the list read back, which shifts the other vertices by one
        // place.
        const auto& now = *back->vertices[i + 1];
        EXPECT_EQ(now.label, was.label);
        EXPECT_EQ(now.radius, was.radius);
        EXPECT_EQ(std::tuple(now.point.x, now.point.y, now.point.z), std::tuple(was.point.x, was.point.y, was.point.z));
        // Parents are compared by label, since the two meshes own different nodes.
        EXPECT_EQ(now.parent->label, was.parent->label);
    }
    ASSERT_EQ(back->lines.size(), mesh->lines.size());
    for (std::size_t i = 0; i < mesh->lines.size(); ++i) {
        EXPECT_EQ(back->lines[i]->label, mesh->lines[i]->label);
        EXPECT_EQ(back->lines[i]->v2->label, mesh->lines[i]->v2->label);
        EXPECT_EQ(back->lines[i]->styleLabelHint, mesh->lines[i]->styleLabelHint);
        EXPECT_EQ(back->lines[i]->textureSlot, mesh->lines[i]->textureSlot);
    }
}

TEST(MotionText, CutOffDeepAndHostileTextsFailWithoutHarm) {
    std::string deep = "HIERARCHY\nROOT a\n{\nOFFSET 0 0 0\nCHANNELS 0\n";
    // Five thousand joints are opened and none is closed. Both readers must report failure here;
    // one call per level without a limit could exhaust the stack.
    for (int i = 0; i < 5000; ++i)
        deep += "JOINT j\n{\nOFFSET 0 1 0\nCHANNELS 0\n";
    const std::string cases[] = {
        "HIERARCHY\nROOT hip\n{",
        "HIERARCHY\nROOT hip\n{\nOFFSET 0 0 0\nCHANNELS 0\nEnd Site\n{",
        "HIERARCHY",
        deep,
    };
    for (const auto& text : cases) {
        // The message is cut to 60 characters because the deep text runs to well over 100,000.
        EXPECT_FALSE(BvhUtils::createMesh(text)) << text.substr(0, 60);
        EXPECT_FALSE(BvhUtils::createSequence(text)) << text.substr(0, 60);
    }
    // Huge numbers and a missing hierarchy are read, not refused.
    const auto huge = BvhUtils::createSequence("HIERARCHY\nROOT a\n{\nOFFSET 1e400 0 0 1e400\nCHANNELS 1 "
                                               "Xrotation\n}\nMOTION\nFrames: 99999999999\nFrame Time: 1e300\n"
                                               "1e999\n");
    ASSERT_TRUE(huge);
    // A frame time of 1e300 seconds fits no 32-bit count of milliseconds, and the duration comes
    // out as 0.
    EXPECT_EQ((*huge)->getDuration(), 0u);
    const auto none = *BvhUtils::createSequence("MOTION\n1 2 3\n");
    EXPECT_TRUE(none->jointRotation.empty());
}

TEST(CompressedClip, KeysAreEvenlySpacedAndRootOffsetsAreHundredthsAboutTheMiddle) {
    Sequence clip;
    clip.setDuration(400);
    for (int i = 0; i < 4; ++i)
        clip.rootOffset({(i + 1) / 4.0, i == 1 ? 1.5 : 0, 0, 0});
    ByteBuffer buffer;
    clip.serialize(buffer);
    const std::string& bytes = buffer.bytes();
    // 4 + 8 bytes of header, no joints, then "LERP".
    EXPECT_EQ(bytes.substr(12, 6), std::string("\x00\x04LERP", 6));
    // A root key takes six bytes, two per axis with the high byte first, and 0x8000 stands for
    // zero. The second key starts at byte 24: 1.5 becomes 150 hundredths, stored as 0x8096.
    EXPECT_EQ(std::uint8_t(bytes[18]), 0x80);
    EXPECT_EQ(std::uint8_t(bytes[24]), 0x80);
    EXPECT_EQ(std::uint8_t(bytes[25]), 150);

    Sequence back;
    buffer.setPosition(0);
    ASSERT_TRUE(back.deserialize(buffer));
    EXPECT_EQ(back.getDuration(), 400u);
    ASSERT_EQ(back.rootLerps->size(), 4u);
    // Key times are not stored; the reader rebuilds them from the count as 1/4 up to 4/4.
    EXPECT_EQ(back.rootLerps->at(0).percent, 0.25);
    EXPECT_EQ(back.rootLerps->at(3).percent, 1);
    EXPECT_EQ(back.rootLerps->at(1).x, 1.5);
}

TEST(CompressedClip, AClipWrittenAndReadWritesTheSameBytesAgain) {
    // The frames hold awkward values on purpose: half turns, angles beyond 180°, and 0.29, which
    // times 100 falls just below 29 in double arithmetic. Rounding must settle after one pass, or
    // the second set of bytes would drift from the first.
    const auto clip = *BvhUtils::createSequence(
        "HIERARCHY\nROOT hip\n{\nOFFSET 0 0 0\nCHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation "
        "Yrotation\nJOINT chest\n{\nOFFSET 0 1 0\nCHANNELS 3 Zrotation Xrotation Yrotation\n}\n}\nMOTION\n"
        "Frames: 4\nFrame Time: 0.05\n0 1 0 0 0 0 180 0 0\n1.25 2 -3 15 -30 45 -170 90 12\n"
        "-2 3 0.29 300 -200 100 90 180 -90\n0 0 0 0 0 0 0 0 0.5\n");
    ByteBuffer first;
    clip->serialize(first);
    Sequence decoded;
    first.setPosition(0);
    ASSERT_TRUE(decoded.deserialize(first));
    ByteBuffer second;
    decoded.serialize(second);
    EXPECT_EQ(second.bytes(), first.bytes());
    EXPECT_EQ(decoded.jointRotation.keys(), (Strings{"hip", "chest"}));
}

// A second motion section reads as frames whose words are no numbers; their NaN keys and offsets beyond the
// range write the ends of the range, not whatever a cast of them happens to give.
TEST(CompressedClip, RootOffsetsThatAreNoNumberOrOutOfRangeWriteTheEndsOfTheRange) {
    const auto clip = *BvhUtils::createSequence("HIERARCHY\nROOT hip\n{\nOFFSET 0 0 0\nCHANNELS 3 Xposition "
                                                "Yposition Zposition\n}\nMOTION\nFrames: 2\nFrame Time: 0.1\n"
                                                "1 1e6 -1e6\nMOTION\nFrames: 1\nFrame Time: 0.1\n");
    // The frame line is followed by three lines of the second motion section, and all four become
    // root keys whatever the stated frame count says.
    ASSERT_EQ(clip->rootLerps->size(), 4u);
    EXPECT_TRUE(std::isnan(clip->rootLerps->at(1).x));
    ByteBuffer buffer;
    clip->serialize(buffer);
    const std::string& bytes = buffer.bytes();
    // Root keys close the data, so the last 4 × 6 bytes hold them.
    const std::string roots = bytes.substr(bytes.size() - 4 * 6);
    // x = 1 is 100 hundredths above the middle, 0x8064. One million is held at 0xFFFF and minus
    // one million at 0x0000; the NaN of the next key is also written as 0x0000.
    EXPECT_EQ(roots.substr(0, 6), std::string("\x80\x64\xFF\xFF\x00\x00", 6));
    EXPECT_EQ(roots.substr(6, 2), std::string("\x00\x00", 2));
}

TEST(CompressedClip, DataThatEndsEarlyOrCountsTooMuchFailsAsAWhole) {
    Sequence clip;
    clip.setDuration(100);
    clip.addRotationAdjustment("hip", {1, 0, 0, 0, 1});
    clip.rootOffset({1, 0, 0, 0});
    ByteBuffer good;
    clip.serialize(good);
    // Cutting at each possible length shows that no part of the data is optional: a clip lacking
    // even its last byte is refused.
    for (std::size_t cut = 0; cut < good.bytes().size(); ++cut) {
        ByteBuffer shorter(good.bytes().substr(0, cut));
        Sequence read;
        EXPECT_FALSE(read.deserialize(shorter)) << cut;
    }

    ByteBuffer hostile;
    hostile.writeFloat(100);
    // The header claims 1e15 keys with no data behind them. The count has to be checked against
    // the bytes that remain before memory is set aside for it.
    hostile.writeDouble(1e15);
    hostile.writeText("LERP");
    // Writing leaves the position at the end, so the buffer is rewound before reading.
    hostile.setPosition(0);
    Sequence read;
    EXPECT_FALSE(read.deserialize(hostile));
}

TEST(BinaryMesh, AMeshFromTextWritesAndReadsBackByteForByte) {
    const auto mesh = *BvhUtils::createMesh(MODEL);
    ByteBuffer first;
    mesh->serialize(first);
    Mesh back;
    first.setPosition(0);
    ASSERT_TRUE(back.deserialize(first));
    ByteBuffer second;
    back.serialize(second);
    EXPECT_EQ(second.bytes(), first.bytes());
    EXPECT_EQ(back.vertex("lShin")->parent->label, "lThigh");
    // The text gave 2.5, but the binary form keeps whole radii, so the fraction is gone after the
    // first write.
    EXPECT_EQ(back.vertex("lHand")->radius, 2);
    EXPECT_EQ(back.getHeadLine().label, "head");

    // Samples every seventh length, each at least two bytes short of the full data.
    for (std::size_t cut = 0; cut + 1 < first.bytes().size(); cut += 7) {
        ByteBuffer shorter(first.bytes().substr(0, cut));
        Mesh read;
        EXPECT_FALSE(read.deserialize(shorter)) << cut;
    }
}

TEST(BinaryMesh, AVertexWhoseParentComesLaterFailsToLoad) {
    ByteBuffer data;
    data.writeText("bad");
    data.writeUint8(1);
    data.writeText("hip");
    for (int i = 0; i < 3; ++i)
        data.writeInt32(0);
    data.writeUint8(1);
    data.writeUint8(1);
    // The mesh announces one vertex, so a reference to 7 cannot name a vertex that has already
    // been read.
    data.writeUint8(7);
    data.writeUint8(0);
    data.setPosition(0);
    Mesh mesh;
    EXPECT_FALSE(mesh.deserialize(data));
}

TEST(MeshLines, LabelsInUseGetACountAndTheHeadLineIsOne) {
    Mesh mesh;
    mesh.addVertex("a", 0, 0, 0, 1, true);
    mesh.addVertex("b", 1, 0, 0, 1, true, "a");
    mesh.addVertex("a", 5, 5, 5, 1, true);
    EXPECT_EQ(mesh.vertices.size(), 3u);
    // A repeated label adds a vertex instead of replacing one, and lookup by that label then finds
    // the newer vertex.
    EXPECT_EQ(mesh.vertex("a")->point.x, 5);
    EXPECT_FALSE(mesh.addLine("x", "a", "nowhere"));

    for (int i = 0; i < 3; ++i)
        mesh.addLine("tool", "root", "b");
    std::vector<std::string> labels;
    for (const auto& line : mesh.lines)
        labels.push_back(line->label);
    // The third line gets tool1 again: the suffix does not make labels unique, so code must not
    // rely on a label to identify one line.
    EXPECT_EQ(labels, (Strings{"tool", "tool1", "tool1"}));

    // Without a head line the call still returns a line, with null ends. Check hasHeadLine or v1
    // before following its vertices.
    EXPECT_EQ(mesh.getHeadLine().v1, nullptr);
    mesh.addLine("face", "a", "b", "FlatHead");
    // The addresses are compared to show that the mesh's own line is returned, not a copy. Its
    // label is face, so the style FlatHead is what marks it.
    EXPECT_EQ(&mesh.getHeadLine(), mesh.lines.back().get());
    EXPECT_EQ(mesh.getHeadLine().v2->label, "b");

    Mesh legs;
    legs.addVertex("lThigh", 0, 0, 0, 1, true);
    legs.addVertex("lShin", 0, -40, 0, 1, true, "lThigh");
    legs.addVertex("lFoot", 0, -46, 0, 1, true, "lShin");
    // The foot lies 40 + 46 = 86 below the root, and 86 / 43 is 2.
    EXPECT_EQ(legs.getBVHhipYMultiplier(), 2);
    const auto box = legs.getBounds();
    // Bounds include the radii: the lowest vertex at −86 reaches down to −87, and the highest at 0
    // reaches up to 1.
    EXPECT_EQ(std::tuple(box.y1, box.y2, box.x2), std::tuple(-87, 1, 1));

    // Deleting the shin takes its child, the foot, with it and leaves the thigh alone.
    legs.deleteVertex(*legs.vertex("lShin"));
    EXPECT_EQ(legs.vertices.size(), 1u);
    EXPECT_EQ(legs.vertex("lFoot"), nullptr);
}

} // namespace
} // namespace mirel::skeleton
