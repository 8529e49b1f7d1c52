#pragma once

#include "base/Geometry.h"
#include "base/Tracked.h"
#include "engine/GameTime.h"
#include "legacy/EffectTypes.h"
#include "legacy/IDisplay.h"

#include <deque>

namespace mirel::engine {
class GameObjectOld;
}

namespace mirel::legacy {

class DecalManager;
class IsoDecal;
class MediaArtInstance;

/// The parameters of a decal effect, as the effect's text parameters give them.
struct DecalSettings : IStoreEffectSettings {
    /// Empty values keep the defaults; "1" alone is true; a lifetime above 0 ends that long after now.
    void setup(const EffectParameters& parameters) override;
    DecalSettings clone() const { return *this; }

    std::string id;
    std::string ref;
    double alpha = 1;
    double scaleX = 1;
    double scaleY = 1;
    double offsetX = 0;
    double offsetY = 0;
    bool rotateWithObject = false;
    bool moveWithObject = false;
    /// Engine time at which the effect ends; -1 for never.
    double lifetime = -1;
    int zDepth = 0;
    bool mouseEnabled = false;
};

/// A piece of sprite art laid flat on the terrain at a legacy object's position, shifted and sized in tiles,
/// optionally following the object. It shows once it is allowed to and its art has loaded. The decal goes
/// to the terrain decals of the software view, when one is shown (`setDecalManager`).
class DecalEffect : public Tracked, public IDisplay {
public:
    /// Decals of a queue pass stop once they cover this many square tiles.
    static constexpr int PASS_AREA = 32;

    DecalEffect();
    ~DecalEffect() override;

    /// Where the decals go; none keeps them to themselves.
    static void setDecalManager(DecalManager* manager);
    /// How many effects wait for a queue pass.
    static std::size_t queued();

    /// The object must be in the legacy registry.
    void setup(const std::string& objectId, const EffectParameters& parameters);
    void setDirty(bool shape = false) override;
    void show();
    void hide();
    /// The frame's step: a decal that moves with its object follows it.
    void draw();
    double lifetime() const { return _settings.lifetime; }
    std::string oid() const;
    bool isRendering() const { return _renderAllowed; }
    void destroy();

    static void _addToDirtyQueue(DecalEffect& effect);

    const DecalSettings& settings() const { return _settings; }
    const Rectangle& worldRect() const { return _worldRect; }
    const std::shared_ptr<IsoDecal>& decal() const { return _decal; }
    bool added() const { return _added; }

private:
    struct Queue;

    void placeRect();
    void putOnCanvas();
    void dropDecal();
    /// The picture changed, or the object moved: the manager hears of it.
    void refresh();
    static void runPass();

    DecalSettings _settings;
    Weak<engine::GameObjectOld> _object;
    std::shared_ptr<MediaArtInstance> _art;
    std::shared_ptr<IsoDecal> _decal;
    Rectangle _worldRect;
    bool _renderAllowed = false;
    bool _added = false;
};

} // namespace mirel::legacy
