/*
 * Times whole frames of a sample world with Google Benchmark, and the inflating of one texture
 * sheet on its own. The frame benchmarks build a Place, which fills the shared window, scene and
 * world, waits for the art and aims the camera, and then draw through it. Still, panning and
 * painted frames go through one helper that draws a frame before timing starts; the first-frame
 * benchmark leaves that out, since that frame is what it times.
 */
#include "gpurenderer/art/ArtAssetInstance.h"
#include "gpurenderer/art/ArtDirectory.h"
#include "gpurenderer/art/CompressedAtlasDirectory.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/map/MapTileHandler.h"
#include "gpurenderer/world/GpuStageHost.h"
#include "gpurenderer/world/IsoObject.h"
#include "gpurenderer/world/World.h"
#include "platform/FrameLoop.h"
#include "platform/Files.h"
#include "platform/gpu/CompressedTexture.h"
#include "platform/Http.h"
#include "platform/Window.h"
#include "platform/gpu/Renderer.h"
#include "platform/gpu/Scene.h"
#include "standin/StandIn.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

namespace mirel::gpurenderer {
namespace {

constexpr int MAP_SIDE = 256;
constexpr int IN_VIEW = 300;

/// The sample game's art. The animated ones lie on another sheet than the others.
constexpr std::pair<const char*, int> ART[] = {{"oak", 1},  {"cottage", 3}, {"pine", 1},  {"fence", 1},
                                               {"rock", 1}, {"bench", 1},   {"birch", 1}, {"settler", 1}};

/// A place of 256 x 256 tiles with 300 objects in view at the default zoom, and any number far away.
class Place {
public:
    explicit Place(int objects) {
        platform::Time::stopAt(0);
        platform::Window::instance().open({.offscreen = true});
        gpu::Scene::instance().stage().addChild(create<GpuMainContainer>(World::instance().sprite()));
        loadGround();
        // Fills a block of 20 by 15 tiles, x 40 to 59 and y 42 to 56, around the spot the camera
        // is moved to below.
        for (int i = 0; i < IN_VIEW; ++i)
            add(i, 40 + i % 20, 42 + i / 20);
        // Rows of 140 starting at 110, 110. Of 17000 far objects the last has i = 16999 and stands
        // at x 169, y 231; beyond 20440 they would leave the map.
        for (int i = 0; i < objects - IN_VIEW; ++i)
            add(i, 110 + i % 140, 110 + i / 140);

        const auto all = ArtDirectory::instance().getAllArtAssets();
        // Waits for replies and runs the frame loop in turn until each asset reports ready, which
        // keeps loading out of the timed frames.
        while (!std::ranges::all_of(all, &ArtAsset::ready)) {
            platform::Http::instance().waitUntilAnswered();
            platform::FrameLoop::instance().runFor(platform::FrameLoop::FRAME_TIME);
        }
        if (std::ranges::any_of(all, &ArtAsset::loadFailed))
            throw std::runtime_error("the sample game's art did not load");
        World::instance().camera().zoom(0.75);
        World::instance().camera().move(50, 50);
    }

    // Benchmarks run one after another in one process and share these instances, so a Place must
    // not leave its objects to the next.
    ~Place() { Instances::clear(); }

    /// With `pixels` false the GPU is given all its work, but paints nothing.
    void frame(bool pixels) {
        auto& window = platform::Window::instance();
        World::instance().update();
        // A fixed step keeps animation independent of how long a frame really takes.
        gpu::Scene::instance().juggler().advanceTime(1.0 / 60);
        window.beginFrame();
        if (!pixels)
            window.renderer().setScissor(gpu::PixelRect{});
        gpu::Scene::instance().render(window.renderer());
        window.present();
        if (pixels)
            benchmark::DoNotOptimize(window.renderer().readPixels());
    }

private:
    void loadGround() {
        const auto root = "file://" + standin::bakedContentRoot();
        auto& atlases = CompressedAtlasDirectory::instance();
        atlases.LOADING_PREFIX = root + "/atf/place1/";
        atlases.loadDirectory(atlases.LOADING_PREFIX + "fileDirectory.txt");

        MapTileHandler::instance().setTileStyles({"", "grass"});
        create<ArtAsset>()->setup("grass", root + "/terrain/grass.png", 0, 0, ArtAsset::REG_POINT_TRUE_MID,
                                  true);
        World::instance().getMap()->setMap(platform::PixelBuffer(MAP_SIDE, MAP_SIDE, 1));
        ArtDirectory::instance().doPreloading();
    }

    void add(int number, int x, int y) {
        // 7 and the 8 entries share no factor, so any eight numbers in a row use each entry once:
        // 0, 1, 2 pick entries 0, 7, 6.
        const auto& [id, frame] = ART[std::size_t(number) * 7 % std::size(ART)];
        if (!ArtDirectory::instance().getArtAsset(id))
            create<ArtAsset>()->setup(id, "", 0, 0, ArtAsset::REG_POINT_TRUE_MID, false, true);
        const auto object = create<IsoObject>();
        object->artAssetInstance = create<ArtAssetInstance>(ArtDirectory::instance().getArtAsset(id));
        object->artAssetInstance->setCurrentFrame(frame);
        object->setPosition(x, y);
        World::instance().addObject(object);
    }
};

void measure(benchmark::State& state, double panPerFrame, bool pixels) {
    Place place(int(state.range(0)));
    // Drawn untimed, so that the cost of a first frame does not blur the average.
    place.frame(pixels);
    int count = 0;
    for (auto _ : state) {
        // Turns round every 20 frames to stay near the objects: at 5 per frame, 19 frames go to
        // -95, the next 20 to +5, and then back.
        World::instance().camera().pan(++count / 20 % 2 ? panPerFrame : -panPerFrame, 0);
        place.frame(pixels);
    }
    state.counters["drawCalls"] = platform::Window::instance().renderer().stats().drawCalls;
    state.counters["inView"] = double(World::instance().getObjectsOnScreen().size());
}

void worldStillFrame(benchmark::State& state) {
    measure(state, 0, false);
}

void worldPanningFrame(benchmark::State& state) {
    measure(state, 5, false);
}

void worldPaintedFrame(benchmark::State& state) {
    measure(state, 5, true);
}

/// The first frame of a place inflates and uploads its sheets.
void worldFirstFrame(benchmark::State& state) {
    Place place(IN_VIEW);
    for (auto _ : state)
        place.frame(true);
}

double processMs() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1000 + double(time.tv_nsec) / 1e6;
}

/// Inflating the largest sheet of the sample, beside inflating its patches alone: processor time of all
/// threads.
void worldInflateSheet(benchmark::State& state) {
    const auto file = platform::readFile(standin::bakedContentRoot() + "/atf/shared/win/sheet2.atf");
    const auto sheet = gpu::CompressedTexture::decode(*file);
    if (!sheet)
        throw std::runtime_error(sheet.error());
    double spent = 0;
    for (auto _ : state) {
        // Summed by hand because the library's own processor time covers just the calling thread
        // by default.
        const double before = processMs();
        benchmark::DoNotOptimize(sheet->inflate());
        spent += processMs() - before;
    }

    // A single pass after the timed loop, to set against the mean of the full inflate; allocating
    // the pixel buffers counts too.
    const double before = processMs();
    for (const auto& patch : sheet->patches) {
        std::vector<std::uint32_t> pixels(std::size_t(patch.area.width) * std::size_t(patch.area.height));
        // In bytes, not pixels: zlib reads it as the room available and overwrites it with the
        // length written.
        uLongf size = pixels.size() * sizeof(std::uint32_t);
        uncompress(reinterpret_cast<Bytef*>(pixels.data()), &size,
                   reinterpret_cast<const Bytef*>(patch.data.data()), patch.data.size());
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["bareInflateCpuMs"] = processMs() - before;
    state.counters["inflateCpuMs"] = spent / double(state.iterations());
    state.counters["megatexels"] = double(sheet->width) * sheet->height / 1e6;
}

// Both sizes have the same 300 objects in view, so the difference between them is the cost of 1700
// against 17000 far ones.
BENCHMARK(worldStillFrame)->Arg(2000)->Arg(IN_VIEW + 17000)->Unit(benchmark::kMillisecond);
BENCHMARK(worldPanningFrame)->Arg(2000)->Unit(benchmark::kMillisecond);
// Wall-clock time, because waiting for painting need not use processor time.
BENCHMARK(worldPaintedFrame)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond);
// Held to one iteration, since a second frame would find the sheets already uploaded.
BENCHMARK(worldFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(worldInflateSheet)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mirel::gpurenderer
