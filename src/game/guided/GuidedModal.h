#pragma once

#include "platform/display/Sprite.h"

namespace mirel::guided {

/// What the rest of the game may ask of the tutorial's shade.
class IGuidedModal {
public:
    static constexpr std::uint32_t DEFAULT_SHADE_COLOR = 0;
    static constexpr double DEFAULT_SHADE_ALPHA = 0.5;

    virtual ~IGuidedModal() = default;

    virtual void disable() = 0;
    virtual void enable() = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// For the next drawing.
    virtual void setFillColor(std::uint32_t color, double alpha = 0.35) = 0;
};

/// The shade, which darkens the game and catches every tap that is not meant for what lies above it.
class GuidedModal : public Tracked, public IGuidedModal {
public:
    void enable() override;
    void disable() override;
    bool isEnabled() const { return _isEnabled; }
    int width() const override { return _stageWidth; }
    int height() const override { return _stageHeight; }
    void setFillColor(std::uint32_t color, double alpha = 0.35) override;
    void reposition(int width, int height);

    /// A step may put another sprite in its place.
    std::shared_ptr<display::Sprite> shade = create<display::Sprite>();
    /// Holds the pointer while it points at a spot of the world.
    const std::shared_ptr<display::Sprite> pointerContainer = create<display::Sprite>();

private:
    void draw();
    void onTap();

    std::uint32_t _shadeColor = DEFAULT_SHADE_COLOR;
    double _shadeAlpha = DEFAULT_SHADE_ALPHA;
    int _stageWidth = 0;
    int _stageHeight = 0;
    bool _isEnabled = false;
};

/// Darkens the whole stage but for a circle around a part of the interface. Taps pass through it everywhere.
class UiSpotlight {
public:
    /// Answers the new layer, for the caller to show. The overrides replace the target's origin and size; the
    /// size counts at the scale at which the reference shows on the stage, with the scales of all that holds it.
    std::shared_ptr<display::Sprite> drawSpotlight(const display::DisplayObject& target,
                                                   const display::DisplayObject& scaleReference,
                                                   std::optional<Point> overrideCoordinates = {},
                                                   std::optional<Rectangle> overrideLight = {});
    display::Sprite* spotlight() const { return _spotlight.get(); }
    display::DisplayObject* light() const { return _light; }

private:
    std::shared_ptr<display::Sprite> _spotlight;
    Weak<display::DisplayObject> _light;
};

} // namespace mirel::guided
