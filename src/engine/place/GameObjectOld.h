/*
 * Declares a drawable object that asks its art instance for size, zoom and frame counts. Position,
 * sort index, picture and dirty flags are inherited, while the private fields hold what they are
 * computed from. Filters, extents, blend mode and `rescale` go through `setDirty`, and take effect
 * at the next `updateGob`.
 */
#pragma once

#include "engine/place/PropertyStore.h"
#include "legacy/EffectTypes.h"
#include "legacy/IsoObj.h"
#include "legacy/MediaArtInstance.h"
#include "platform/display/Filters.h"

namespace mirel::engine {

/// A world object of the software renderer. The game makes none. Make it with `create`.
class GameObjectOld : public legacy::IsoObj,
                      public legacy::IDisplay,
                      public legacy::IEffectsObject,
                      public PropertyStore {
public:
    /// Where the object's walk ends.
    struct PathEnd {
        int mode = 0;
        Point target;
        std::string targetId;
        double facing = 0;
    };

    GameObjectOld(std::string objectId, std::string artId, double facing, std::string name,
                  std::string templateId, int blocking);

    const std::string& objectId() const { return _objectId; }
    const std::string& getId() const override { return _objectId; }
    IsoObj& isoObj() { return *this; }
    // Only 1 counts here: a value of 2 does not block, although it does for `GameObject`.
    bool isBlocking() const { return _blocking == 1; }
    std::string toString() const;

    /// `previewZ` lifts the object above the ground, which lies at `tileDepth`.
    void move(double column, double row, double tileDepth, double previewZ = 0, bool updatePhysics = true);

    legacy::MediaArtInstance& artInstance() { return *_artInstance; }
    // The size as last measured, without the room for filters; 64 before the first measurement.
    double artWidth() const { return _drawRect.width; }
    double artHeight() const { return _drawRect.height; }
    int getArtFramesPerAnim() const { return _artInstance->getArtNumCols(); }
    void regenerateGameObject(std::string artId, int blocking, const std::string& path = {});

    /// Both zoom the art; `rescale` also measures it again and redraws.
    void setScale(double scale) { _artInstance->setZoom(scale); }
    void rescale(double scale);

    /// `expansion` is how far the filters reach. The room kept for them only grows.
    void setFilters(display::Filters filters, Point expansion = {}) override;
    void clearFilters() override { setFilters({}); }
    const display::Filters& getFilters() const { return _filters; }
    void setExtents() { showExtents(true); }
    void clearExtents() override { showExtents(false); }
    void setBlendMode(std::string mode) override;
    const std::string& getBlendMode() const override { return blendMode; }

    // Pass true when the art's outline may have changed, which measures it again; otherwise the
    // object is only redrawn.
    void setDirty(bool shape = false) override;
    void updateGob(double nowMs);

    // This index and the side view's last until the next `move`, which puts the usual one back.
    void calcTopViewModeIdx() override { sortIndex = flatSortIndex(serverSortZ); }
    void calcSideViewModeIdx() override { sortIndex = flatSortIndex(worldLoc.y); }
    void compileDraw() override;
    double getSortOffset() const override { return _artInstance->getSortOffset(); }

    void dispose();
    bool disposed() const { return _disposed; }

    std::string name;
    std::string templateId;
    double serverSortZ = 0;
    bool hasAnimationEffect = false;
    PathEnd pathEnd;

private:
    void onCreated() override;

    void calcSortIndex();
    // Depth 3 and object number 25 give 40000.0025, so at equal depth the object made later has
    // the higher index.
    double flatSortIndex(double depth) const { return depth * 10000 + 10000 + _uniqueNumber / 10000.0; }
    void buildLocalRect();
    void showExtents(bool shown);

    std::string _objectId;
    // Meaningful only until `onCreated` hands it to the art instance.
    std::string _initialArtId;
    int _blocking;
    int _uniqueNumber;
    std::shared_ptr<legacy::MediaArtInstance> _artInstance;
    // A square around the origin that stands in until the art is measured.
    Rectangle _drawRect{-32, -32, 64, 64};
    // The ground's height, without the lift of a preview.
    double _baseZ = 0;
    Point _baseProjectionPoint;
    display::Filters _filters;
    // The largest room asked for so far, for each axis: 4, 2 and then 1, 6 leave 4, 6.
    Point _filterExpansion;
    // Set by `setDirty` and taken by `updateGob`.
    bool _drawNextFrame = false;
    bool _showsExtents = false;
    bool _disposed = false;
};

} // namespace mirel::engine
