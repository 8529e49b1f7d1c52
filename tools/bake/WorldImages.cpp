/*
 * Draws the SVG sources of world art to PNG files. Tiles are trimmed to diamonds and published
 * under terrain; other images are published as drawn. The shared definitions are spliced into each
 * source before its cache key is made, so a change to them changes the key of each drawing.
 */
#include "Bakery.h"
#include "Steps.h"
#include "Svg.h"
#include "gpurenderer/world/CoordinateConvertor.h"

#include <fmt/format.h>

#include <cmath>

namespace mirel::bake {
namespace {

constexpr int CELL_WIDTH = gpurenderer::CoordinateConvertor::TILE_WIDTH;
constexpr int CELL_HEIGHT = gpurenderer::CoordinateConvertor::TILE_HEIGHT;

/// Rows of pixels by which a tile reaches over its neighbours, so that smoothing never finds a gap between
/// them.
constexpr double OVERLAP = 1.5;

// A sheet may hold several cells; each pixel is judged by its place within its own cell.
gpu::Pixels cutDiamonds(gpu::Pixels sheet) {
    if (sheet.width % CELL_WIDTH != 0 || sheet.height % CELL_HEIGHT != 0)
        throw std::runtime_error(
            fmt::format("a tile's viewBox is made of {} x {} cells", CELL_WIDTH, CELL_HEIGHT));
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            // Measured from pixel centres, hence the 0.5. Halving the distance across makes the
            // diamond twice as wide as it is high, and OVERLAP pushes its slanted edges outwards.
            const double across = std::abs(x % CELL_WIDTH + 0.5 - CELL_WIDTH / 2);
            const double down = std::abs(y % CELL_HEIGHT + 0.5 - CELL_HEIGHT / 2);
            if (across / 2 + down > CELL_HEIGHT / 2 + OVERLAP)
                sheet.at(x, y) = 0;
        }
    }
    return sheet;
}

} // namespace

void bakeWorldImages(Bakery& bakery) {
    const auto definitions = sharedDefinitions(bakery, ART_DEFINITIONS);

    bakery.forEach(bakery.sources("art/tiles", ".svg"), [&](const std::string& source) {
        const auto svg = withDefinitions(bakery.read(source), definitions);
        bakery.publish(fmt::format("terrain/{}.png", stemOf(source)),
                       bakery.cached("tile 1\n" + svg, [&] { return toPng(cutDiamonds(drawSvg(svg))); }));
    });

    bakery.forEach(bakery.sources("art/images", ".svg"), [&](const std::string& source) {
        const auto svg = withDefinitions(bakery.read(source), definitions);
        const auto path = after(source, "art/images/");
        // Subfolders are kept: "art/images/town/well.svg" becomes "town/well.png".
        bakery.publish(path.substr(0, path.rfind('.')) + ".png",
                       bakery.cached("image 1\n" + svg, [&] { return toPng(drawSvg(svg)); }));
    });
}

} // namespace mirel::bake
