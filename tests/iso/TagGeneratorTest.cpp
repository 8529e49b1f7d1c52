/*
 * Records the text lines that the tag generator sends and compares them field by field. Each line
 * is a tag in brackets followed by fields between bars, so the tests look at what becomes of
 * missing values and of bars or line breaks inside a value.
 */
#include "iso/world/TagGenerator.h"
#include "VillageTest.h"
#include "iso/world/GameObjectFactory.h"

namespace mirel::iso {
namespace {

using namespace testing;

class TagGeneratorTest : public VillageTest {
protected:
    void SetUp() override {
        start(R"({
          "Particles": [{"uid": "smoke", "inWorldArt": "dust", "depthAlign": "top", "offsetPoint": "3,4"},
                        {"uid": "glint", "inWorldArt": "sparkles"}],
          "ParticlesList": [{"uid": "both", "particles@Particles": ["smoke", "glint"]}]})");
        // Replaced only after the start, so that lines written while the village loads are not
        // recorded.
        TagGenerator::instance().sendCommand = {
            this, [this](const std::string& line) { lines.push_back(after(line, "$echo ")); }};
    }

    Strings lines;
};

// "glint" has no offset and gets null, but it keeps the depth that "smoke" set before it. The
// unknown name writes no line, and removing the list takes a single line with both arts.
TEST_F(TagGeneratorTest, ADepthAlignmentHoldsForTheRestOfAList) {
    auto& tags = TagGenerator::instance();
    tags.addEmitters("7", "both", "fx");
    tags.addEmitters("7", "unknown", "fx");
    tags.removeEmitters("7", "both", "fx");
    tags.removeEmitters("7", "null");
    EXPECT_THAT(lines, ElementsAre("[O_EMIT]|7|dust|3,4|fx|1|0|1000|1|center|null",
                                   "[O_EMIT]|7|sparkles|null|fx|1|0|1000|1|center|null",
                                   "[O_DELEMIT]|7|fx|dust,sparkles", "[O_DELEMIT]|7|null"));
}

TEST_F(TagGeneratorTest, ARecordsTextsCannotShiftFieldsOrAddTags) {
    // The template id carries a bar and a line break. Both are dropped, so "[O_GONE]" stays
    // harmless text inside its field.
    GameObjectFactory::instance().createObject(json(R"({
        "uid": 7, "buildableUID": "reeds", "x": 1, "y": 2.5, "templateId": "a|b\n[O_GONE]", "isRotated": "1",
        "major": 2, "minor": 0, "repeatCount": 1, "state": 1, "endWaitStateTime": "", "isVisible": 1,
        "moduleParams": ["ATTACH:57", "ATTACHED:8|9"]})"));

    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], AllOf(StartsWith("[O_NEWOBJ]|7|1|2.5|0|1|ab[O_GONE]|0|reeds|"), EndsWith("|57")));
    EXPECT_THAT(lines[1], StartsWith("[O_CLIENTEVENT]|7|init|reeds,2,1,1,0,0,0,0,0,true,0,"));
    // The parameters travel encoded as the last field, so splitting at commas keeps them whole and
    // their own bar survives.
    EXPECT_THAT(engine::decodeList(split(lines[1], ",").back()), ElementsAre("ATTACH:57", "ATTACHED:8|9"));
}

TEST_F(TagGeneratorTest, AnUnknownPlaceWritesNothing) {
    EXPECT_THROW(TagGenerator::instance().makePlaceTags("atlantis"), std::invalid_argument);
    EXPECT_THAT(lines, IsEmpty());
}

} // namespace
} // namespace mirel::iso
