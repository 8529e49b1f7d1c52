/*
 * Turns a handful of inline SVG, JSON and particle texts into baked art in the test's temporary
 * directory and runs the shared world on it. The constructor hangs the world into the display
 * stage and the frame loop. After that bakeArt writes and bakes the sources, and enterPlace loads
 * the file directory that the bake left, so it has to come second. Assets made by art() are kept
 * in ArtDirectory, which enterPlace empties.
 */
#include "WorldFixture.h"

#include "bake/Steps.h"
#include "gpurenderer/art/ArtDirectory.h"
#include "gpurenderer/art/CompressedAtlasDirectory.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/GpuStageHost.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/display/Stage.h"

namespace mirel::gpurenderer {

namespace {

std::string svg(std::string_view attributes, std::string_view body) {
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" {}>{}</svg>)", attributes, body);
}

// Each key is a path below the bake's input directory, each value the whole text of that file.
// Tests count on the shapes: the red tower's stem spans x -20 to 20, and its arm reaches on to 60
// between y -80 and -60.
std::map<std::string, std::string> sources() {
    constexpr auto CANVAS = R"(viewBox="-100 -100 200 200")";
    return {
        {"tables/places.json", R"({"Location": [{"uid": "home"}]})"},
        {"strings/en_US/none.json", "{}"},
        {"art/tiles/grass.svg",
         svg(R"(viewBox="0 0 128 32")", R"(<rect width="128" height="32" fill="#0f0"/>)")},
        {"art/tiles/grass1.svg",
         svg(R"(viewBox="0 0 64 32")", R"(<rect width="64" height="32" fill="#ff0"/>)")},
        {"art/images/huge.svg", svg(R"(viewBox="0 0 2048 2")", "")},
        // A tower that reaches out to the right at its top.
        {"art/objects/red.svg", svg(CANVAS, R"(<path d="M-20 0v-80h80v20h-40v60z" fill="#f00"/>)")},
        {"art/objects/blue.svg", svg(R"(viewBox="-60 -90 120 99" data-icon="1")",
                                     R"(<rect x="-50" y="-80" width="100" height="80" fill="#00f"/>)")},
        // A square that stands still, or crosses from x = 0 to x = 60 in four ticks.
        {"art/objects/walker.svg", svg(CANVAS, R"(<g data-frame="idle"><rect width="10" height="10"/></g>
            <g data-frame="walk" data-ticks="4"><rect width="10" height="10" fill="#fff">
                <animateTransform type="translate" values="0 0; 80 0"/></rect></g>)")},
        {"art/objects/spark.svg", svg(R"(viewBox="-4 -4 8 8")", R"(<circle r="4" fill="#fff"/>)")},
        {"art/objects/spark.pex", R"(<particleEmitterConfig><duration value="3"/><maxParticles value="10"/>
            <particleLifeSpan value="0.5"/><startParticleSize value="40"/><finishParticleSize value="40"/>
            <startColor green="0"/><finishColor green="0"/></particleEmitterConfig>)"},
    };
}

} // namespace

WorldFixture::WorldFixture() {
    layer->addChild(world().sprite());
    display::Stage::instance().addNew<GpuStageHost>(layer);
    // Running frames updates the world too, so only a test that changes something and looks at
    // once has to call update itself.
    platform::FrameLoop::instance().add(platform::Phase::EnterFrame, {&world(), &World::update});
    camera().move(10, 10);
}

void WorldFixture::bakeArt() {
    for (const auto& [path, text] : sources())
        ASSERT_TRUE(platform::writeFile(tempDir() + "/in/" + path, text, platform::Durability::DISPOSABLE));
    ASSERT_THAT(bake::bakeAll(tempDir() + "/in", tempDir() + "/out"), testing::IsEmpty());
}

void WorldFixture::enterPlace(const std::string& place) {
    world().removeAllObjects();
    world().getMap()->clear();
    ArtDirectory::instance().clear();
    auto& atlases = CompressedAtlasDirectory::instance();
    atlases.LOADING_PREFIX = address("atf/" + place + "/");
    atlases.loadDirectory(atlases.LOADING_PREFIX + "fileDirectory.txt");
}

std::shared_ptr<ArtAsset> WorldFixture::art(const std::string& id) {
    // The new asset is not kept here, so the lookup below relies on setup having entered it in the
    // directory.
    if (!ArtDirectory::instance().getArtAsset(id))
        create<ArtAsset>()->setup(id, "", 0, 0, ArtAsset::REG_POINT_TRUE_MID, false, true);
    return ArtDirectory::instance().getArtAsset(id);
}

std::shared_ptr<ArtAsset> WorldFixture::artFrom(const std::string& id, const std::string& url, bool preload) {
    auto asset = create<ArtAsset>();
    asset->setup(id, url, 0.5, 1, ArtAsset::REG_POINT_TRUE_MID, preload);
    return asset;
}

bool WorldFixture::settle(const std::function<bool()>& done) {
    // Each poll first waits for the HTTP answers, so done is asked about a state in which they
    // have arrived.
    const auto answered = [&] {
        platform::Http::instance().waitUntilAnswered();
        return done();
    };
    return runUntil(answered, 20s);
}

// The offset counts in world pixels and grows with the zoom: 20 become 30 on screen at zoom 1.5.
// One offset thus hits the same spot of the art at any zoom.
Point WorldFixture::screenAt(Point tile, Point offset) {
    return CoordinateConvertor::convertFromTileToScreen(tile + Point(0.5, 0.5)) + offset * camera().getZoom();
}

} // namespace mirel::gpurenderer
