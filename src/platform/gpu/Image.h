#pragma once

#include "platform/gpu/DisplayObject.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/Texture.h"

namespace mirel::gpu {

class Filter;

/// A textured quad whose corners (0 top left, 1 top right, 2 bottom left, 3 bottom right) each have a
/// position, a colour, an opacity and a depth of their own.
class Image : public DisplayObject {
public:
    /// At the size of the texture's frame.
    explicit Image(TexturePtr texture);
    /// A rectangle of plain colour.
    Image(double width, double height, std::uint32_t rgb);

    const TexturePtr& texture() const { return _texture; }
    /// The corners stay where they are until `readjustSize`.
    void setTexture(TexturePtr texture) {
        if (texture != _texture)
            countOwnChange();
        _texture = std::move(texture);
    }
    /// Makes the image an upright rectangle of its texture's size again.
    void readjustSize();

    Point vertexPosition(int corner) const { return _corners.at(corner).position; }
    std::uint32_t vertexColor(int corner) const { return _corners.at(corner).rgb; }
    double vertexAlpha(int corner) const { return _corners.at(corner).alpha; }
    double vertexDepth(int corner) const { return _corners.at(corner).depth; }
    void setVertexPosition(int corner, double x, double y) { changeOwn(_corners.at(corner).position, {x, y}); }
    void setVertexColor(int corner, std::uint32_t rgb) { changeOwn(_corners.at(corner).rgb, rgb); }
    void setVertexAlpha(int corner, double alpha) { changeOwn(_corners.at(corner).alpha, alpha); }
    void setVertexDepth(int corner, double depth) { changeOwn(_corners.at(corner).depth, depth); }

    /// These set all four corners.
    void setColor(std::uint32_t rgb);
    void setVertexAlphas(double alpha);
    void setDepth(double depth);

    BlendMode blendMode() const { return _blendMode; }
    void setBlendMode(BlendMode mode) { changeOwn(_blendMode, mode); }
    Smoothing smoothing() const { return _smoothing; }
    void setSmoothing(Smoothing smoothing) { changeOwn(_smoothing, smoothing); }
    /// In a depth-tested container, makes the image's solid pixels hide whatever has a smaller depth.
    bool alphaTest() const { return _alphaTest; }
    void setAlphaTest(bool test) { changeTo(_alphaTest, test); }

    const std::shared_ptr<Filter>& filter() const { return _filter; }
    void setFilter(std::shared_ptr<Filter> filter) {
        if (filter != _filter)
            countChange();
        _filter = std::move(filter);
    }

    /// What the image draws, in its own coordinates.
    Stamp stamp() const;

    /// Lets a change of the image's texture, corners, colours, blending, smoothing or place in its parent be
    /// drawn by itself where it stands among the scene's last calls: an image that changes often, alone in
    /// a scene that stands still, such as a figure's latest picture. Not for an image with a filter.
    using DisplayObject::setChangesAlone;
    std::optional<RedrawnCall> redrawnAlone(const Painter& painter, std::uint64_t walk) const override;
    std::optional<RedrawnCall> heldAnew(const Painter& painter, std::uint64_t walk) const override;
    std::optional<RedrawnCall> callIn(const Painter& painter, const Placement& parent,
                                      std::size_t index) const override;
    bool movedAnew(const Painter& painter, std::uint64_t walk, std::vector<RedrawnCall>& calls) const override;

    Rectangle localBounds() const override;
    void render(Painter& painter, const Placement& placement) override;

protected:
    void setCorners(double width, double height);

private:
    /// The one call that the image would make now where its parent was placed so, as the call at `index`.
    std::optional<RedrawnCall> callAnew(const Painter& painter, const Placement& parent,
                                        std::size_t index) const;

    struct Corner {
        Point position;
        std::uint32_t rgb = 0xFFFFFF;
        double alpha = 1;
        double depth = 0;
    };

    /// The point that lies those fractions of the way across and down the image.
    Point pointAt(double across, double down) const;

    TexturePtr _texture;
    std::shared_ptr<Filter> _filter;
    std::array<Corner, 4> _corners;
    BlendMode _blendMode = BlendMode::NORMAL;
    Smoothing _smoothing = Smoothing::BILINEAR;
    bool _alphaTest = false;
};

/// Many quads in one object: adding an image copies how it looks at that moment, and where it stands.
/// Drawn where it was drawn last, with its quads as they were, it draws the quads that it placed then.
class QuadBatch : public DisplayObject {
public:
    QuadBatch() = default;

    void addImage(const Image& image);
    void reset();
    std::size_t numQuads() const { return _stamps.size(); }
    const std::vector<Stamp>& stamps() const { return _stamps; }

    Rectangle localBounds() const override { return _bounds; }
    void render(Painter& painter, const Placement& placement) override;
    /// Draws the quads as `render` would with that placement, keeping nothing of it: where the batch is
    /// about to move.
    void renderAt(Painter& painter, const Placement& placement) const;

private:
    /// What the last drawing placed on the screen, and where it placed the batch: the ground's and the
    /// mist's thousands of quads stand still while the place lives around them.
    struct Placed {
        std::uint64_t version = 0;
        Matrix matrix;
        double alpha = 0;
        Rectangle screen;
        std::vector<Stamp> stamps;
    };

    std::vector<Stamp> _stamps;
    /// Keeps the stamps' base textures alive.
    std::vector<TexturePtr> _textures;
    Rectangle _bounds;
    /// Counts the changes of the stamps; none of them is placed at 0.
    std::uint64_t _version = 1;
    Placed _placed;
};

/// Spreads the texture's drawn region over the quad.
void mapTexture(Quad& quad, const Texture& texture);

} // namespace mirel::gpu
