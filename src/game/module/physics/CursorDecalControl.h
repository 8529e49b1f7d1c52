#pragma once

#include "game/module/physics/PlacePhysicsManager.h"

#include <vector>

namespace mirel::loading {
class XResource;
}

namespace mirel::game {

class CursorFootprintView;

/// Shows the footprint of what is being placed: a diamond on each tile, which tells whether the tile is free.
class CursorDecalControl : public Tracked {
public:
    CursorDecalControl();
    ~CursorDecalControl() override;

    /// Asks for the two pictures, unless they are in. Without them nothing shows, but sizes still count.
    void setup();
    void addDecal();
    void removeDecal();

    int getFootprintWidth() const { return _width; }
    int getFootprintHeight() const { return _height; }
    void updateFootPrintSize(int width, int height);
    void updateFootPrintTileLocation(double x, double y);
    /// In world pixels.
    void updateFootPrintLocation(double x, double y);
    void setDecalCollisionTiles(const std::vector<CollisionPoint>& tiles);
    static bool getIsAllValidTiles(const std::vector<CollisionPoint>& colliding) { return colliding.empty(); }

private:
    void onPicture(bool isValid, const loading::XResource& picture);

    std::shared_ptr<CursorFootprintView> _footPrint;
    int _width = 0;
    int _height = 0;
};

} // namespace mirel::game
