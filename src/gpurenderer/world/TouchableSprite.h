#pragma once

#include "platform/gpu/DisplayObject.h"

namespace mirel::gpurenderer {

/// A container that takes every touch that reaches it, even where nothing is drawn.
class TouchableSprite : public gpu::Sprite {
public:
    gpu::DisplayObject* hitTest(Point point) override {
        if (auto* child = Sprite::hitTest(point))
            return child;
        return visible() && touchable() ? this : nullptr;
    }
};

} // namespace mirel::gpurenderer
