#pragma once

#include "gpurenderer/art/ArtAssetInstance.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/IsoObject.h"
#include "gpurenderer/world/World.h"
#include "support/GameTest.h"

namespace mirel::gpurenderer {

/// A running world of 1024 x 768, and a little art that the real baker has baked.
class WorldFixture : public GameTest {
protected:
    WorldFixture();

    World& world() { return World::instance(); }
    Camera& camera() { return world().camera(); }

    void bakeArt();
    std::string bakedFile(const std::string& path) { return tempDir() + "/out/content/" + path; }
    std::string address(const std::string& path) { return "file://" + bakedFile(path); }
    /// Switches places as the engine does.
    void enterPlace(const std::string& place = "home");

    /// Prebaked art; and art from an address.
    std::shared_ptr<ArtAsset> art(const std::string& id);
    std::shared_ptr<ArtAsset> artFrom(const std::string& id, const std::string& url, bool preload);
    [[nodiscard]] bool settle(const std::function<bool()>& done);

    /// Adds a visual, and runs frames until its art has loaded and it is placed.
    template <class T = IsoObject>
    std::shared_ptr<T> add(const std::string& artId, double x, double y, IsoVisual* parent = nullptr) {
        auto visual = create<T>();
        visual->artAssetInstance = create<ArtAssetInstance>(art(artId));
        visual->setPosition(x, y);
        world().addObject(visual, parent);
        EXPECT_TRUE(settle([&] { return visual->artAssetInstance->isReady(); }));
        world().update();
        return visual;
    }

    /// The screen point at that offset in world pixels from the middle of a tile.
    Point screenAt(Point tile, Point offset = {});

    std::shared_ptr<TouchableSprite> layer = std::make_shared<TouchableSprite>();
};

} // namespace mirel::gpurenderer
