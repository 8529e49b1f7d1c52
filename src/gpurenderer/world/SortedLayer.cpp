#include "gpurenderer/world/SortedLayer.h"

namespace mirel::gpurenderer {

SortedLayer::SortedLayer() {
    setTouchable(false);
    setDepthTested(true);
}

void SortedLayer::insert(const std::shared_ptr<gpu::DisplayObject>& child, double key) {
    child->removeFromParent();
    const auto keyOf = [this](const auto& present) { return _keys.at(present.get()); };
    const auto next = std::ranges::upper_bound(children(), key, {}, keyOf);
    _keys[child.get()] = key;
    addChildAt(child, std::size_t(next - children().begin()));
}

} // namespace mirel::gpurenderer
