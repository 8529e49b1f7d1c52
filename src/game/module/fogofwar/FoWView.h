#pragma once

#include "game/module/fogofwar/FoWType.h"
#include "gpurenderer/textureAtlas/TextureItem.h"
#include "platform/gpu/Image.h"

#include <deque>

namespace mirel::gpu {
class TextureAtlas;
}
namespace mirel::loading {
class XResource;
}

namespace mirel::game {

class FoWBatch;
class RevealMask;

/// One cloud. It owns no picture: the image of its texture is a stamp that all such clouds share.
struct FoWSection {
    /// Stamps it into its batch.
    void draw() const;
    /// Whether it lies within its own size of the view.
    bool isNear(const Rectangle& view) const;

    /// The top left corner in world pixels; of a mirrored cloud, the top right.
    Point position;
    Point scale{1, 1};
    Point size;
    FoWBatch* batch = nullptr;
    gpu::Image* image = nullptr;
    bool needsRemoval = false;
};

/// Draws the fog: scatters clouds over the covered tiles, and renews them around ground that is revealed.
/// The batches hold only what is in view, which a pass over all clouds works out over several frames.
class FoWView : public gpu::Sprite {
public:
    /// The clouds that a pass looks at in one frame.
    static constexpr std::size_t OBJECTS_TO_CHECK = 350;
    /// The mist shows its drift six times a second: about a pixel a step at the usual zoom.
    static constexpr int DRIFT_STEP_FRAMES = 10;
    /// How many steps on the clouds are looked for ahead, where the steps between move them by no pixel.
    static constexpr int MAX_STEPS_AHEAD = 4;

    /// The fog appears once its pictures have loaded.
    void createFog(const FoWType& fog);
    void cleanUpOldFog();
    void tilesUpdated(const std::vector<int>& revealedTiles);
    int getNumFogObjectsOnScreen() const;

private:
    using Tiles = std::vector<int>;
    enum class Depth { ON_TOP, BENEATH };

    /// The pictures of the fog in force. Answers that come after it has gone are dropped.
    struct Loads : Tracked {
        std::size_t awaited = 0;
        gpurenderer::TextureItems items;
    };

    void onCreated() override;
    void render(gpu::Painter& painter, const gpu::Placement& placement) override;
    void onPictureLoaded(const std::string& name, const loading::XResource& picture);
    void buildFog(const RevealMask& mask);
    void placeLining(const RevealMask& mask, const Tiles& tiles, Depth depth);
    void placeEdge(const RevealMask& mask, const Tiles& tiles, Depth depth);
    void placeLayer(const RevealMask& mask, const FoWLayerType& layer, int density, const Tiles& tiles,
                    Depth depth);
    std::unique_ptr<FoWSection> makeSection(const RevealMask& mask, const FoWLayerType& layer, int tile);
    bool removeSectionAt(int tile);
    FoWBatch& batchFor(const std::string& movementType);
    gpu::Image* imageNamed(const std::string& name);

    void onZoomChanged();
    void update();
    void restartPass();
    void continuePass();

    const FoWType* _fog = nullptr;
    std::unique_ptr<Loads> _loads;
    std::shared_ptr<gpu::TextureAtlas> _atlas;
    StringMap<std::shared_ptr<gpu::Image>> _imageByName;
    std::vector<std::shared_ptr<FoWBatch>> _batches;
    /// Back to front.
    std::deque<std::unique_ptr<FoWSection>> _sections;
    std::unordered_map<int, FoWSection*> _sectionByTile;

    std::optional<double> _previousZoom;
    bool _driftOn = true;

    /// Something has changed since the last pass began.
    bool _updatePending = false;
    /// Where the pass goes on; none between passes.
    std::optional<std::size_t> _nextSection;
    std::vector<const FoWSection*> _toRender;
};

} // namespace mirel::game
