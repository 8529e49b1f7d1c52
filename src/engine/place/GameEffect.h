#pragma once

#include "gpurenderer/world/IsoEffect.h"

namespace mirel::engine {

/// A particle effect with art named by id and a fixed place in the drawing order: 1000 is above everything,
/// and 0 below. Make it with `create`, add it to the world, then call `init`.
class GameEffect : public gpurenderer::IsoEffect {
public:
    GameEffect(std::string artId, double x, double y, int fixedSortIndex, bool useCompressedAtlases);

    const std::string& artId() const { return _artId; }

    /// Does nothing for an empty id.
    void setAsset(const std::string& artId);

    /// The label by which the "O_DELEMIT" tag finds it.
    std::string tag;

protected:
    void onCreated() override;
    double getSortIndex(double, double, double) const override { return _fixedSortIndex; }

private:
    std::string _artId;
    Point _start;
    int _fixedSortIndex;
    bool _useCompressedAtlases;
};

} // namespace mirel::engine
