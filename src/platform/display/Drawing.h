#pragma once

#include "platform/display/DisplayObject.h"

#include <functional>

namespace mirel::display {

class SvgArt;

/// The borders of a nine-slice drawing.
struct Slice {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

/// Shows SVG art. With a slice, the corners keep their size when the drawing or its parent is scaled.
class Drawing : public DisplayObject {
public:
    explicit Drawing(std::shared_ptr<const SvgArt> art, std::optional<Slice> slice = {})
        : _art(std::move(art)), _slice(slice) {}

    Rectangle contentBounds() const override;
    Rectangle contentInk() const override;
    void paintContent(cairo_t* cairo) const override;
    /// What `paintContent` paints, as work that another thread can do while this one goes on, sharing nothing
    /// with the tree; none when it cannot be painted apart from it.
    std::function<void(cairo_t*)> paintingApart() const;
    /// What that work paints from, as text; empty where there is no such work.
    std::string paintingApartSource() const;
    bool hitsContent(Point local) const override;
    Revision contentRevision() const override;
    /// Has what hit tests read made on other threads, for the drawings in a tree that is expected under the
    /// pointer as soon as it shows (`SvgArt::makeCoverageAhead`).
    static void makeCoveragesAhead(const DisplayObject& tree);

    /// With a slice, the part of the drawing's space that shows the art's middle, stretched along both axes:
    /// nothing but the middle reaches into it.
    std::optional<Rectangle> stretchedMiddle() const;

private:
    /// A part of the drawing's space, and the transform that puts the art there.
    struct Cell {
        Rectangle area;
        Matrix matrix;
    };

    /// The scale that the corners must undo.
    Point stretch() const;
    std::vector<Cell> cells() const;

    std::shared_ptr<const SvgArt> _art;
    std::optional<Slice> _slice;
    mutable Point _lastStretch;
    mutable Revision _stretchedRevision = 0;
};

} // namespace mirel::display
