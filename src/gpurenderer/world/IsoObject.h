#pragma once

#include "gpurenderer/world/IsoVisual.h"

namespace mirel::gpurenderer {

class ScalableImage;

/// A visual drawn as one image, still or animated.
class IsoObject : public IsoVisual {
public:
    static constexpr std::string_view OBJ_TYPE = "IsoObject";

    std::string_view objType() const override { return OBJ_TYPE; }
    std::shared_ptr<gpu::DisplayObject> visual() const override;
    void setVisual(std::shared_ptr<gpu::DisplayObject> visual) override;
    gpu::TexturePtr texture() const override;

    /// Tiles; -1 for what takes up none.
    virtual int footPrintX() const { return _footPrintX; }
    virtual int footPrintY() const { return _footPrintY; }

    void setScaleX(double scale) override;
    void setScaleY(double scale) override;
    void setTint(std::uint32_t rgb) override;
    void setAlpha(double alpha) override;

    bool isAnimating() const override;
    /// Seconds that are added once to the next animation step.
    double animationExtraTime() const { return _animationExtraTime; }
    void setAnimationExtraTime(double seconds) { _animationExtraTime = seconds; }

    /// Shows that frame of the art, or frame 1 when the art has fewer.
    virtual void setState(int stateFrame);

    bool isFlipped() const { return _isFlipped; }
    /// Mirrors the object about its anchor.
    virtual void flip();
    void updateFlipOffset();

    /// Whether taps pick this object.
    virtual bool canInteract() const { return true; }
    /// Whether the art has a pixel at that point of the world.
    bool isOpaqueAt(Point worldPixel) const;

    void disposeVisual() override;
    void updateVisualScale() override;
    void syncTintAndAlpha() override;
    void syncDepth() override;

    /// Null while off screen. A `PoolableAnimatedImage` when the frame is animated.
    std::shared_ptr<ScalableImage> image;

protected:
    void _resetTintAndAlpha();

    int _footPrintX = -1;
    int _footPrintY = -1;

private:
    void rescaleImage();

    double _animationExtraTime = 0;
    bool _isFlipped = false;
};

} // namespace mirel::gpurenderer
