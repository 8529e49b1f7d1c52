/*
 * Stacks bitmaps into one sheet and registers their cells by name. `stack` and `setBitmaps` each
 * add up the heights while walking the same sorted map, and both must keep to that order for the
 * regions to hit their bitmaps. Atlas and names are replaced together, and listeners are told
 * last.
 */
#include "gpurenderer/map/MapTextureHandler.h"

#include "platform/Random.h"

namespace mirel::gpurenderer {

namespace {

constexpr int CELL_SIDE = 64;

gpu::Pixels stack(const std::map<std::string, gpu::Pixels>& bitmaps) {
    int width = 0;
    int height = 0;
    for (const auto& [name, bitmap] : bitmaps) {
        width = std::max(width, bitmap.width);
        height += bitmap.height;
    }
    gpu::Pixels sheet(width, height);
    int top = 0;
    for (const auto& [name, bitmap] : bitmaps)
        sheet.paste(bitmap, 0, std::exchange(top, top + bitmap.height));
    return sheet;
}

} // namespace

void MapTextureHandler::setBitmaps(const std::map<std::string, gpu::Pixels>& bitmaps) {
    clear();
    _atlas.emplace(gpu::Texture::fromPixels(stack(bitmaps)));
    int top = 0;
    for (const auto& [name, bitmap] : bitmaps) {
        // Remainders below 64 pixels are dropped. A bitmap narrower than a cell has 0 columns, so
        // the loop is not entered and does not divide by 0.
        const int columns = bitmap.width / CELL_SIDE;
        // Cell 5 of a bitmap 256 wide, with 4 columns, starts at (64, top + 64), and its region at
        // (64, top + 65).
        for (int cell = 0; cell < columns * (bitmap.height / CELL_SIDE); ++cell) {
            // A pixel is left out against bleeding from the neighbours.
            const Rectangle region(cell % columns * CELL_SIDE, top + cell / columns * CELL_SIDE + 1,
                                   CELL_SIDE - 1, CELL_SIDE - 1);
            _atlas->addRegion(_cellNames.emplace_back(name + std::to_string(cell)), region);
        }
        top += bitmap.height;
    }
    dispatchEvent(Event::COMPLETE);
}

std::string MapTextureHandler::getRandomTextureName() const {
    return _cellNames.empty() ? ""
                              : _cellNames[std::size_t(platform::Random::below(double(_cellNames.size())))];
}

gpu::TexturePtr MapTextureHandler::getTexture(std::string_view name) const {
    return _atlas ? _atlas->getTexture(name) : nullptr;
}

void MapTextureHandler::clear() {
    _atlas.reset();
    _cellNames.clear();
}

} // namespace mirel::gpurenderer
