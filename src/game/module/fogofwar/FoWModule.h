#pragma once

#include "base/Instances.h"
#include "game/module/fogofwar/FoWType.h"
#include "system/ui/IModule.h"

namespace mirel::game {

class FoWView;

/// The fog over ground that is not revealed yet. In a game that does not set it up, it does nothing.
class FoWModule : public ui::IModule, public Singleton<FoWModule> {
public:
    void setup() override;

    /// Replaces the fog by that of the current place, which may have none.
    void createFog();
    /// Takes the indexes of the tiles that have just been revealed.
    void tilesUpdated(const std::vector<int>& tilesChanged);
    int getNumFogObjectsInView() const;
    void toggleFowViewVisibility();

    FoWCodec& foWCodec() { return _foWCodec; }
    FoWLayerCodec& foWLayerCodec() { return _foWLayerCodec; }

private:
    FoWCodec _foWCodec;
    FoWLayerCodec _foWLayerCodec;
    std::shared_ptr<FoWView> _view;
};

} // namespace mirel::game
