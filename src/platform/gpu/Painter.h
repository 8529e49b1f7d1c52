#pragma once

#include "base/Geometry.h"
#include "platform/gpu/DrawState.h"

#include <optional>
#include <vector>

namespace mirel::gpu {

class BaseTexture;
class DisplayObject;
class Renderer;

/// Where an object is drawn: its transform to the screen, and the opacity that it and its ancestors give it.
struct Placement {
    Matrix matrix;
    double alpha = 1;
};

/// Where an object that changes alone (`DisplayObject::changesAlone`) was drawn by the last walk of a scene
/// that drew it.
struct DrawnAlone {
    /// The walk, counted by the scene; 0 for none.
    std::uint64_t walk = 0;
    /// The calls that it made, from the first, in the frame's calls.
    std::size_t firstCall = 0;
    std::size_t calls = 0;
    Placement parent;
    /// Among the objects changed alone.
    bool listed = false;
};

/// Where an image whose one call a kept picture's frame held out, as the window over it hid it, was drawn
/// by the last walk of a scene that drew it.
struct DrawnHeld {
    std::uint64_t walk = 0;
    /// Among the calls held out of that frame.
    std::size_t index = 0;
    Placement parent;
};

/// Moves and fades a quad.
void place(Quad& quad, const Placement& placement);

/// A quad in its object's own coordinates, with all that is needed to draw it.
struct Stamp {
    Quad quad;
    BaseTexture* texture = nullptr;
    BlendMode blend = BlendMode::NORMAL;
    Smoothing smoothing = Smoothing::BILINEAR;
    bool alphaTest = false;
};

/// Carries one drawing of the scene: places quads on the screen, drops those outside it, and resolves depth.
class Painter {
public:
    /// `walk` counts a scene's walks of its tree, 0 when this drawing is none.
    explicit Painter(Renderer& renderer, std::uint64_t walk = 0);

    Renderer& renderer() { return _renderer; }
    std::uint64_t walk() const { return _walk; }
    /// How many calls the renderer has kept in the frame so far, where it keeps them for its end, and how
    /// many it has held out of it.
    std::size_t calls() const;
    std::size_t heldCalls() const;
    /// The child that a container draws now, and where the container is placed; no child once it is drawn.
    void enter(const DisplayObject* child, const Placement& parent) {
        _child = child;
        _parent = &parent;
    }
    /// Where the container that draws `child` now is placed; none when another drew it.
    const Placement* parentOf(const DisplayObject* child) const {
        return _child == child ? _parent : nullptr;
    }
    bool isOnScreen(const Rectangle& screenBounds) const { return _screen.intersects(screenBounds); }
    const Rectangle& screen() const { return _screen; }
    void draw(const Stamp& stamp, const Placement& placement);
    /// The two halves of `draw`: the stamp placed on the screen, none when it lies off it; and drawing it.
    std::optional<Stamp> placed(const Stamp& stamp, const Placement& placement) const;
    void drawPlaced(const Stamp& placed);
    /// Whether depth decides what shows, so that how a stamp is drawn depends on the stamps before it.
    bool testsDepth() const { return _depthTested; }

    /// Between these two, alpha-tested quads may come in any order: their solid pixels write depth at once,
    /// and their soft edges and shadows are blended at the end. Other quads are hidden by greater depth.
    void beginDepthTest() { _depthTested = true; }
    void endDepthTest();

private:
    DepthMode depthModeOf(const Stamp& stamp);

    Renderer& _renderer;
    std::uint64_t _walk;
    Rectangle _screen;
    const DisplayObject* _child = nullptr;
    const Placement* _parent = nullptr;
    bool _depthTested = false;
    bool _depthWritten = false;
    std::vector<Stamp> _fringes;
};

} // namespace mirel::gpu
