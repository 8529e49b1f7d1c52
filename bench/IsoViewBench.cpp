#include "base/Instances.h"
#include "legacy/IsoObj.h"
#include "legacy/IsoView.h"
#include "legacy/iso/terrain/IsoMap.h"
#include "legacy/iso/terrain/IsoTileStyle.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "platform/display/BitmapData.h"
#include "platform/display/RasterImage.h"
#include "standin/StandIn.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace mirel::legacy {
namespace {

using display::RasterImage;
using engine::ViewModeEnum;

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr int HOUSES = 40;

/// The home place's ground from the baked content: a pixel a tile, the style in blue.
std::shared_ptr<IsoMap> homeGround(const IsoProjection& projection) {
    const std::string root = standin::bakedContentRoot();
    const auto map = platform::decodeImage(*platform::readFile(root + "/defaults/home.png"));
    if (!map)
        throw std::runtime_error("the home place's map did not decode");
    auto ground = std::make_shared<IsoMap>(map->width, map->height, projection);
    auto ids = std::make_shared<std::vector<std::uint32_t>>();
    for (const std::uint32_t pixel : map->pixels)
        ids->push_back(pixel & 0xFF);
    ground->setStyleMatrix(ids);
    ground->heightMap.assign(ids->size(), 128);

    // Styles 1 to 5 are meadows; 16 and 32 plus the corners inside are verges of path and shores of water.
    const char* meadows[] = {"grass", "grass_blades", "grass_tuft", "grass_daisies", "grass_buttercups"};
    std::vector<std::shared_ptr<IsoTileStyle>> styles(48);
    for (std::uint32_t id = 1; id < styles.size(); ++id) {
        const std::string name = id <= 5 ? meadows[id - 1] : id > 16 && id < 32 ? fmt::format("path_{}", id - 16)
                                                         : id > 32              ? fmt::format("water_{}", id - 32)
                                                                                : "";
        if (name.empty())
            continue;
        const auto picture = platform::decodeImage(*platform::readFile(root + "/terrain/" + name + ".png"));
        const RasterImage diamond(gpu::Pixels::fromStraight(picture->width, picture->height, picture->pixels));
        auto square = std::make_shared<RasterImage>(64, 64);
        const double w = diamond.width;
        const double h = diamond.height;
        square->draw(diamond, Matrix{w / 128, h / 128, -w / 128, h / 128, w / 2, 0}.inverted(),
                     display::RasterBlend::NORMAL, {}, true);
        auto style = std::make_shared<IsoTileStyle>(false, id);
        style->setProjection(&projection);
        style->processBitmapData(square, false);
        style->blend = id <= 5;
        styles[id] = std::move(style);
    }
    ground->importStyles(styles);
    return ground;
}

/// The software view over the home place at 1024 x 768, with houses standing about.
class Home {
public:
    explicit Home(const ViewModeEnum& mode) {
        _view.viewChanged(mode);
        _view.setSize(WIDTH, HEIGHT);
        _view.allowDraw = true;
        _view.setScale(0.0625);
        _view.setMap(homeGround(_view.projection));
        if (mode == ViewModeEnum::SLOPED) {
            _view.setLighting(true);
            _view.addVertexLight(true, 45, 7, 0.8, 0.05, 1, 1, 0.85, "hardlight");
        }
        const auto house = std::make_shared<display::BitmapData>(128, 128, true, 0xFFB04030);
        for (int i = 0; i < HOUSES; ++i) {
            auto& object = _houses.emplace_back(std::make_unique<IsoObj>());
            object->data = house;
            _view.projection.worldToScreen(52 + i % 8 * 3, 52 + i / 8 * 3, 128, object->projectionPoint);
            object->localRect = {-64, -128, 64, 0};
            object->sortIndex = 104 + i % 8 * 3 + i / 8 * 3;
            object->nudgeSortIndex = 0;
            _objects.push_back(object.get());
        }
        _view.centerOnXYZ(64, 64, 128);
        _view.redraw(false, false);
        frame();
    }

    ~Home() {
        _view.destroy();
        Instances::clear();
    }

    void frame() {
        _view.objectBuffer().setObjects(_objects);
        _view.update();
    }

    IsoView& view() { return _view; }

private:
    IsoView _view{nullptr};
    std::vector<std::unique_ptr<IsoObj>> _houses;
    std::vector<IsoObj*> _objects;
};

const ViewModeEnum& modeOf(const benchmark::State& state) {
    return state.range(0) ? ViewModeEnum::SLOPED : ViewModeEnum::FLAT_ISO;
}

/// The terrain rendered again and every pixel of the view composed.
void isoViewFullRedraw(benchmark::State& state) {
    Home home(modeOf(state));
    for (auto _ : state) {
        home.view().tileBuffer().redrawAll();
        home.view().redraw(false, false);
        home.frame();
    }
    state.counters["pixels"] = double(home.view().composedPixels());
}

/// A pan of one tile, twenty times to the right and then twenty back: the picture scrolls, the terrain's buffer
/// moves on and draws the tiles it uncovers, and only the uncovered strip is composed.
void isoViewTilePan(benchmark::State& state) {
    Home home(modeOf(state));
    int step = 0;
    for (auto _ : state) {
        const double across = step++ / 20 % 2 ? -1 : 1;
        Point centre;
        home.view().screenOffSetToWorldOffset((home.view().view.x1 + home.view().view.x2) / 2.0,
                                              (home.view().view.y1 + home.view().view.y2) / 2.0, centre);
        home.view().centerOnXYZ(centre.x + across, centre.y - across, 0);
        home.frame();
    }
    state.counters["pixels"] = double(home.view().composedPixels());
}

/// Filling the same bitmap once: the least that a frame of this size can cost.
void isoViewBareFill(benchmark::State& state) {
    RasterImage picture(WIDTH, HEIGHT);
    std::uint32_t color = 0;
    for (auto _ : state) {
        picture.fillRect(picture.rect(), 0xFF000000 | ++color);
        benchmark::DoNotOptimize(picture.data.data());
    }
}

BENCHMARK(isoViewFullRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(isoViewTilePan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(isoViewBareFill)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mirel::legacy
