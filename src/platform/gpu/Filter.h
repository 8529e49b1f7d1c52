#pragma once

#include "platform/gpu/Texture.h"

#include <optional>

namespace mirel::gpu {

class Image;
class Painter;
class Renderer;
struct Placement;

/// A blur of one image, or a blurred silhouette behind it. The blurred copy is kept until the image shows
/// another texture.
///
/// A blur of 1 spreads about four pixels. `resolution` is the size of the blurred copy against the image's.
class Filter {
public:
    static std::shared_ptr<Filter> createBlur(double blurX, double blurY, double resolution = 1);
    static std::shared_ptr<Filter> createGlow(std::uint32_t rgb, double alpha, double blur,
                                              double resolution);
    /// `angle` is radians, clockwise from the right.
    static std::shared_ptr<Filter> createDropShadow(double distance, double angle, std::uint32_t rgb,
                                                    double alpha, double blur, double resolution);

    void render(Painter& painter, const Image& image, const Placement& placement);

private:
    struct Silhouette {
        std::uint32_t rgb;
        double alpha;
        Point offset;
    };

    /// How far the blur reaches, in pixels of the image.
    Point reach() const;
    void blur(Renderer& renderer, const Texture& texture);

    Point _deviation;
    double _resolution = 1;
    std::optional<Silhouette> _silhouette;
    TexturePtr _source;
    std::shared_ptr<BaseTexture> _blurred;
};

} // namespace mirel::gpu
