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

bool SortedLayer::keepPlaceWith(const gpu::DisplayObject& child, double key) {
    const auto& list = children();
    const auto at = std::ranges::find(list, &child, &std::shared_ptr<gpu::DisplayObject>::get);
    if (at == list.end())
        return false;
    // An insertion goes after the children of lesser or equal keys, among children in the order of keys.
    if ((at != list.begin() && _keys.at((at - 1)->get()) > key) ||
        (at + 1 != list.end() && _keys.at((at + 1)->get()) <= key))
        return false;
    _keys[&child] = key;
    return true;
}

} // namespace mirel::gpurenderer
