/*
 * Shows a piece of art, either as it is or cut into nine cells whose borders keep their size when
 * the drawing is scaled. The stretch, taken from the scales of the drawing and its parent, decides
 * which way is used. Painting and hit-testing share the same cells, so a hit matches what is seen.
 * The content revision follows the stretch, so cached pictures are renewed when the cells change.
 */
#include "platform/display/Drawing.h"

#include "platform/display/Canvas.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/SvgArt.h"

#include <cmath>

namespace mirel::display {
namespace {

constexpr Point UNSTRETCHED{1, 1};

/// A third of one axis: the stretch from `from` to `to` shows the art at `position * scale + offset`.
struct Band {
    double from;
    double to;
    double scale;
    double offset;
};

/// `overhang` is how far the ink may lie beyond `low` and `high`.
std::array<Band, 3> bandsOf(double low, double high, double lowBorder, double highBorder, double stretch,
                            double overhang) {
    // Borders that no longer fit shrink together.
    const double borders = lowBorder + highBorder;
    // Dividing by the stretch cancels the later scaling. For 0 to 100 with borders of 20 and
    // stretch 2, the scale is 0.5, the borders end at 10 and 90, and the middle is scaled by 80 /
    // 60. At stretch 0.2 the limit of 100 / 40 applies, and the middle shrinks to nothing.
    const double scale = std::min(1 / stretch, (high - low) / borders);
    const double start = low + lowBorder * scale;
    const double end = high - highBorder * scale;
    const double middleScale = (end - start) / (high - low - borders);
    // The offsets hold the outer edges in place and make neighbouring bands meet: in the example
    // at stretch 2, art position 80 lands on 80 * 0.5 + 50 = 90.
    return {{{low - overhang, start, scale, low - low * scale},
             {start, end, middleScale, start - (low + lowBorder) * middleScale},
             {end, high + overhang, scale, high - high * scale}}};
}

} // namespace

// Slicing shifts art about inside the same box, so the bounds do not depend on the stretch.
Rectangle Drawing::contentBounds() const {
    return _art->bounds();
}

Rectangle Drawing::contentInk() const {
    return _art->ink();
}

Point Drawing::stretch() const {
    if (!_slice)
        return UNSTRETCHED;
    const Point outer = parent() ? Point(parent()->scaleX(), parent()->scaleY()) : UNSTRETCHED;
    // Mirroring does not alter border sizes, so signs are dropped: a scale of 1.5 under a parent's
    // -2 gives 3.
    return {std::abs(scaleX() * outer.x), std::abs(scaleY() * outer.y)};
}

// Needs a slice. Callers ensure this by checking the stretch first, which is exactly 1 without
// one.
std::vector<Drawing::Cell> Drawing::cells() const {
    const Rectangle box = _art->bounds();
    const double overhang = _art->ink().width + _art->ink().height;
    const auto columns = bandsOf(box.x, box.right(), _slice->left, _slice->right, stretch().x, overhang);
    const auto rows = bandsOf(box.y, box.bottom(), _slice->top, _slice->bottom, stretch().y, overhang);

    std::vector<Cell> cells;
    for (const Band& row : rows) {
        for (const Band& column : columns) {
            const Cell cell{Rectangle::fromEdges(column.from, row.from, column.to, row.to),
                            {column.scale, 0, 0, row.scale, column.offset, row.offset}};
            // Collapsed bands give cells with nothing to show, and `hitsContent` needs a matrix
            // that it can invert.
            if (!cell.area.isEmpty() && isInvertible(cell.matrix))
                cells.push_back(cell);
        }
    }
    return cells;
}

std::optional<Rectangle> Drawing::stretchedMiddle() const {
    if (!_slice)
        return std::nullopt;
    const Rectangle box = _art->bounds();
    const auto columns = bandsOf(box.x, box.right(), _slice->left, _slice->right, stretch().x, 0);
    const auto rows = bandsOf(box.y, box.bottom(), _slice->top, _slice->bottom, stretch().y, 0);
    return Rectangle::fromEdges(columns[1].from, rows[1].from, columns[1].to, rows[1].to);
}

void Drawing::paintContent(cairo_t* cairo) const {
    if (stretch() == UNSTRETCHED)
        return _art->paint(cairo);

    for (const Cell& cell : cells()) {
        // A cairo clip can only narrow, so each cell must start from the state before the previous
        // one.
        const SavedState saved(cairo);
        // Hard edges, or the cells would show their seams.
        cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
        // The area is in the drawing's space, so the clip has to come before the cell's transform.
        clipTo(cairo, cell.area);
        cairo_set_antialias(cairo, CAIRO_ANTIALIAS_DEFAULT);
        transformBy(cairo, cell.matrix);
        _art->paint(cairo);
    }
}

std::function<void(cairo_t*)> Drawing::paintingApart() const {
    // The cells of a slice follow the scale of the drawing's parent.
    return _slice ? nullptr : _art->paintingApart();
}

std::string Drawing::paintingApartSource() const {
    return _slice ? std::string() : _art->paintingApartSource();
}

bool Drawing::hitsContent(Point local) const {
    if (stretch() == UNSTRETCHED)
        return _art->hits(local);
    return std::ranges::any_of(cells(), [&](const Cell& cell) {
        // Takes the point back to the art: with the last band above, 95 becomes (95 - 50) / 0.5 =
        // 90.
        return cell.area.contains(local) && _art->hits(cell.matrix.inverted().apply(local));
    });
}

void Drawing::makeCoveragesAhead(const DisplayObject& tree) {
    if (const auto* drawing = dynamic_cast<const Drawing*>(&tree); drawing && drawing->stretch() == UNSTRETCHED)
        drawing->_art->makeCoverageAhead();
    if (const auto* container = tree.asContainer())
        for (const auto& child : container->children())
            makeCoveragesAhead(*child);
}

// Unstretched drawings of the same art share its revision, and so their cached pictures. A
// stretched one has its own, renewed on request here because the parent's scale can change it too.
Revision Drawing::contentRevision() const {
    if (stretch() == UNSTRETCHED)
        return _art->revision();
    if (std::exchange(_lastStretch, stretch()) != stretch())
        _stretchedRevision = nextRevision();
    return _stretchedRevision;
}

} // namespace mirel::display
