#pragma once

#include "platform/gpu/DisplayObject.h"

#include <unordered_map>

namespace mirel::gpurenderer {

/// A layer of the world whose children stand in the order of the keys that they were inserted with.
class SortedLayer : public gpu::Sprite {
public:
    SortedLayer();

    /// Goes after the children of the same key.
    void insert(const std::shared_ptr<gpu::DisplayObject>& child, double key);
    void forgetKeys() { _keys.clear(); }
    /// Gives a child the key `key` where it stands, if inserting it anew with that key would put it back
    /// there; answers whether it did, and so whether the layer is as an insertion would leave it.
    bool keepPlaceWith(const gpu::DisplayObject& child, double key);

private:
    /// A key outlives its child's stay. Children come from a pool, so the same few come back.
    std::unordered_map<const gpu::DisplayObject*, double> _keys;
};

} // namespace mirel::gpurenderer
