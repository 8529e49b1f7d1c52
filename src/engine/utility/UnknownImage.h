#pragma once

#include "base/Instances.h"
#include "platform/display/Sprite.h"

namespace mirel::engine {

class IUnknownImage {
public:
    virtual ~IUnknownImage() = default;
    virtual std::shared_ptr<display::BitmapData> bitmapData() const = 0;
};

/// Stands in for a picture that failed to load. It has no pixels, so such a picture is simply not shown.
class UnknownImage : public display::Sprite, public IUnknownImage, public Singleton<UnknownImage> {
public:
    std::shared_ptr<display::BitmapData> bitmapData() const override { return nullptr; }
};

} // namespace mirel::engine
