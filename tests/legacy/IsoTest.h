#pragma once

#include "legacy/IsoView.h"
#include "legacy/iso/projection/IsoProjection.h"
#include "legacy/iso/terrain/IsoMap.h"
#include "legacy/iso/terrain/IsoTileStyle.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "platform/display/RasterImage.h"
#include "support/Colors.h"
#include "support/GameTest.h"

#include <cstdlib>

namespace mirel::legacy {

using display::RasterImage;

/// Terrain of a few styles on small maps, and pictures of it to compare with.
class IsoTest : public GameTest {
protected:
    /// Squares of two colours, so that a texture's turn and scale show.
    static Picture checker(std::uint32_t a, std::uint32_t b, int side = 32, int square = 8) {
        auto picture = std::make_shared<RasterImage>(side, side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x)
                picture->setPixel32(x, y, (x / square + y / square) % 2 ? b : a);
        }
        return picture;
    }

    static Picture solid(std::uint32_t argb, int side = 16) { return std::make_shared<RasterImage>(side, side, argb); }

    /// Styles 1 to 3: meadow, sand and a stepped stone terrace.
    std::shared_ptr<IsoMap> makeMap(const IsoProjection& projection, int width, int height,
                                    std::vector<std::uint32_t> ids, std::vector<std::uint32_t> heights = {}) {
        auto map = std::make_shared<IsoMap>(width, height, projection);
        map->setStyleMatrix(std::make_shared<std::vector<std::uint32_t>>(std::move(ids)));
        if (!heights.empty())
            map->heightMap = std::move(heights);
        const std::pair<Picture, int> arts[] = {{checker(0xFF6DA544, 0xFF82BA52), IsoTileStyle::TILE_MODE_SLOPED},
                                                 {checker(0xFFE0C992, 0xFFCDB27A), IsoTileStyle::TILE_MODE_SLOPED},
                                                 {checker(0xFF9A9A9A, 0xFF7E7E86), IsoTileStyle::TILE_MODE_STEPPED}};
        std::vector<std::shared_ptr<IsoTileStyle>> styles(1);
        for (const auto& [art, mode] : arts) {
            auto style = std::make_shared<IsoTileStyle>(false, std::uint32_t(styles.size()), mode);
            style->setProjection(&projection);
            style->processBitmapData(art, false);
            styles.push_back(std::move(style));
        }
        map->importStyles(styles);
        return map;
    }

    /// Fails unless the picture matches the one checked in under that name, but for a few pixels that are a
    /// little off. With MIREL_UPDATE_PICTURES set it writes the picture instead.
    static void expectPicture(const RasterImage& image, const std::string& name) {
        const std::string path = std::string(MIREL_LEGACY_PICTURES) + "/" + name + ".png";
        platform::PixelBuffer straight(image.width, image.height);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x)
                straight.at(x, y) = image.getPixel32(x, y);
        }
        if (std::getenv("MIREL_UPDATE_PICTURES")) {
            ASSERT_TRUE(platform::writeFile(path, platform::encodePng(straight)));
            return;
        }
        const auto bytes = platform::readFile(path);
        ASSERT_TRUE(bytes) << path;
        const auto expected = platform::decodeImage(*bytes);
        ASSERT_TRUE(expected) << path;
        ASSERT_EQ(expected->width, image.width);
        ASSERT_EQ(expected->height, image.height);
        int off = 0;
        for (std::size_t i = 0; i < straight.pixels.size(); ++i) {
            off += channelGap(straight.pixels[i], expected->pixels[i]) > 6;
        }
        EXPECT_LE(off, int(straight.pixels.size() / 200)) << name << ": pixels that differ";
    }
};

} // namespace mirel::legacy
