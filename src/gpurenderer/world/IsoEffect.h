#pragma once

#include "gpurenderer/world/IsoVisual.h"

#include <optional>

namespace mirel::gpu {
class ParticleSystem;
}
namespace mirel::platform {
struct XmlNode;
}

namespace mirel::gpurenderer {

class ArtAsset;

/// A visual drawn as a particle system. Its duration also runs down while it is off screen.
///
/// Add it to the world, attached or not, and then call `init`.
class IsoEffect : public IsoVisual {
public:
    static constexpr std::string_view VERTICAL_ALIGN_CENTER = "center";
    static constexpr std::string_view VERTICAL_ALIGN_BOTTOM = "bottom";

    IsoEffect();

    /// `verticalAlign` is "center", "bottom" or else the parent's top edge. `autoScale` is a reference size
    /// such as "64x32", from which the effect is scaled to cover its parent.
    void init(bool killSelf = true, std::string_view verticalAlign = VERTICAL_ALIGN_CENTER,
              std::string_view autoScale = {}, Callback<> onComplete = {}, bool followCamera = false);

    /// The particle configuration of the art's current frame, or null.
    const platform::XmlNode* config() const;

    std::shared_ptr<gpu::DisplayObject> visual() const override;
    void setVisual(std::shared_ptr<gpu::DisplayObject> visual) override;
    gpu::TexturePtr texture() const override;
    bool isAnimating() const override { return true; }

    void updateOnScreen(const IntRect& view) override;
    void addedToView() override;
    /// Keeps the particle system for the next showing, unless the effect is disposed.
    void disposeVisual() override;
    void dispose() override;
    void syncDepth() override;
    void updateVisualScale() override;

    std::shared_ptr<gpu::ParticleSystem> effect;

private:
    static constexpr double ENDLESS = -1;

    void whenLoaded(const IsoVisual& owner, void (IsoEffect::*step)());
    void begin();
    void fitToParent();
    void followCamera();
    void complete();

    bool _killSelf = false;
    bool _followingCamera = false;
    /// Seconds of emission that remain.
    double _currDuration = ENDLESS;
    /// The clock's time at which the countdown off screen began.
    std::optional<double> _prevCurrTime;
    std::string _verticalAlign;
    std::string _autoScale;
    Callback<> _completeCallback;
};

} // namespace mirel::gpurenderer
