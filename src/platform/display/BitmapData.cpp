/*
 * Holds pictures as straight ARGB pixels, edits them, and paints display trees into them. An edit
 * writes its pixels through `stored` and ends in `changed`, which renews the revision, drops the
 * premultiplied copy and tells the viewers. That copy is made when painting asks for it, and a
 * shared list of the bitmaps that have one lets unused copies be forgotten. `DrawingInParts`
 * paints a tree part by part over many calls, repaints what changed in between, and hands over the
 * bitmap in `finish`.
 */
#include "platform/display/BitmapData.h"

#include "platform/Time.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Canvas.h"
#include "platform/display/DrawingInParts.h"
#include "platform/display/Holders.h"
#include "platform/display/Painter.h"

#include <fmt/format.h>

#include <random>

namespace mirel::display {
namespace {

using gpu::PixelRect;

/// The bitmaps that keep a form for software painting: a picture shown through its texture keeps one for
/// as long as it lives once a window's picture or entrance has painted it.
Holders<BitmapData>& premultipliedCopies() {
    static Holders<BitmapData> kept;
    return kept;
}

platform::PixelBuffer blankImage(int width, int height, std::uint32_t fill) {
    if (std::min(width, height) < 1 || std::max(width, height) > platform::MAX_IMAGE_SIDE)
        throw std::invalid_argument(fmt::format("A bitmap cannot be {} by {} pixels", width, height));
    return {width, height, fill};
}

/// Fractions are dropped before the area is cut to the picture.
PixelRect pixelsWithin(const Rectangle& area, const Rectangle& picture) {
    // Position and size are each cut on their own: x 1.9 with width 2.9 becomes x 1 with width 2,
    // so columns 1 and 2, though the area reaches into column 4.
    const Rectangle whole(std::trunc(area.x), std::trunc(area.y), std::trunc(area.width),
                          std::trunc(area.height));
    return pixelsNearest(whole.intersection(picture));
}

template <class Function>
void forEachPixel(const PixelRect& area, Function function) {
    // Goes row by row from the top. `transfer` needs this order to be the one in which `getVector`
    // lists its values.
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x)
            function(x, y);
    }
}

int shiftOf(Channel channel) {
    switch (channel) {
    case Channel::RED:
        return 16;
    case Channel::GREEN:
        return 8;
    case Channel::BLUE:
        return 0;
    default:
        return 24;
    }
}

// Lays one straight colour over another. The weights are the alphas times 255: for 0x80FF0000 over
// 0xFF0000FF they are 32640 and 32385, the total 65025, and the result 0xFF80007F.
std::uint32_t over(std::uint32_t top, std::uint32_t bottom) {
    const std::uint32_t topWeight = (top >> 24) * 255;
    const std::uint32_t bottomWeight = (bottom >> 24) * (255 - (top >> 24));
    const std::uint32_t total = topWeight + bottomWeight;
    // A clear top leaves the bottom exactly as it was. It is also the one case where the total can
    // be 0, by which `channel` would divide.
    if (topWeight == 0)
        return bottom;
    const auto channel = [&](int shift) {
        return ((top >> shift & 0xFF) * topWeight + (bottom >> shift & 0xFF) * bottomWeight + total / 2) /
                   total
               << shift;
    };
    return (total + 127) / 255 << 24 | channel(16) | channel(8) | channel(0);
}

} // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fill)
    : BitmapData(blankImage(width, height, fill), transparent) {}

BitmapData::BitmapData(platform::PixelBuffer image, bool transparent)
    : _image(std::move(image)), _transparent(transparent), _revision(nextRevision()) {
    if (!transparent) {
        for (std::uint32_t& pixel : _image.pixels)
            pixel = stored(pixel);
    }
}

BitmapData::~BitmapData() {
    dropPremultiplied();
}

Result<std::shared_ptr<BitmapData>> BitmapData::decode(std::string_view bytes) {
    auto image = platform::decodeImage(bytes);
    if (!image)
        return image.failure();
    return std::make_shared<BitmapData>(std::move(*image));
}

// The clone has its own pixels and revision. Viewers and the premultiplied copy stay with this
// bitmap.
std::shared_ptr<BitmapData> BitmapData::clone() const {
    return std::make_shared<BitmapData>(_image, _transparent);
}

// Viewers stay registered and are told, so that they stop showing the old pixels.
void BitmapData::dispose() {
    _image = {};
    changed();
}

// The revision and the copy go first, so a viewer that asks at once gets the new state. A viewer
// must not add or remove itself in `contentChanged`, for the loop runs over the list itself.
void BitmapData::changed() {
    _revision = nextRevision();
    dropPremultiplied();
    for (DisplayObject* viewer : _viewers)
        viewer->contentChanged();
}

void BitmapData::addViewer(DisplayObject& viewer) {
    _viewers.push_back(&viewer);
}

// The viewer must be in the list, since the result of the search is erased unchecked. One entry
// goes for each call, so calls pair up with `addViewer`.
void BitmapData::removeViewer(DisplayObject& viewer) {
    _viewers.erase(std::ranges::find(_viewers, &viewer));
}

// Outside the picture the answer is 0, a clear pixel. `copyPixels` relies on this where its alpha
// source is too small.
std::uint32_t BitmapData::getPixel32(int x, int y) const {
    return x >= 0 && y >= 0 && x < width() && y < height() ? _image.at(x, y) : 0;
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    _image.at(x, y) = stored(argb);
    // A single pixel costs a new revision, the premultiplied copy and a call to each viewer, so
    // `fillRect` suits larger areas better.
    changed();
}

std::vector<std::uint32_t> BitmapData::getVector(const Rectangle& area) const {
    // The area is cut to the picture, so fewer values may come back than were asked for: 4 by 4
    // pixels at x 8, y 0 of a 10 by 10 picture give 8 values, two to a row.
    const PixelRect pixels = pixelsWithin(area, rect());
    std::vector<std::uint32_t> values;
    values.reserve(std::size_t(pixels.width) * pixels.height);
    forEachPixel(pixels, [&](int x, int y) { values.push_back(_image.at(x, y)); });
    return values;
}

// The reference holds until the next change, or until the copy is dropped or forgotten, so callers
// use it at once. Each call renews the time that `forgetPremultipliedUnusedSince` compares.
const gpu::Pixels& BitmapData::premultiplied() const {
    if (!_premultiplied)
        keepPremultiplied(
            std::make_unique<gpu::Pixels>(gpu::Pixels::fromStraight(width(), height(), _image.pixels)));
    _premultipliedUsed = platform::Time::uptimeMs();
    return *_premultiplied;
}

gpu::Pixels BitmapData::premultipliedForTexture() const {
    if (_premultiplied) {
        // The kept copy is moved out, not duplicated, before the drop takes the bitmap off the
        // list. The next software painting makes a new one.
        gpu::Pixels kept = std::move(*_premultiplied);
        dropPremultiplied();
        return kept;
    }
    return gpu::Pixels::fromStraight(width(), height(), _image.pixels);
}

void BitmapData::keepPremultiplied(std::unique_ptr<gpu::Pixels> pixels) const {
    // Dropping first takes an earlier entry off the list. A bitmap is listed once, and just while
    // it has a copy.
    dropPremultiplied();
    _premultiplied = std::move(pixels);
    _premultipliedUsed = platform::Time::uptimeMs();
    premultipliedCopies().add(this);
}

void BitmapData::dropPremultiplied() const {
    if (!_premultiplied)
        return;
    _premultiplied.reset();
    premultipliedCopies().remove(this);
}

std::size_t BitmapData::forgetPremultipliedUnusedSince(double uptimeMs) {
    return premultipliedCopies().removeIf([uptimeMs](const BitmapData* bitmap) {
        if (bitmap->_premultipliedUsed >= uptimeMs)
            return false;
        // Reset directly: `dropPremultiplied` would take the bitmap off the list while the list is
        // being walked. Answering true removes it instead.
        bitmap->_premultiplied.reset();
        return true;
    });
}

void BitmapData::fillRect(const Rectangle& area, std::uint32_t argb) {
    forEachPixel(pixelsWithin(area, rect()), [&](int x, int y) { _image.at(x, y) = stored(argb); });
    changed();
}

/// `combine` gets the source's pixel, the old pixel and the offset within `area`, and answers the new pixel.
template <class Combine>
void BitmapData::transfer(const BitmapData& source, const Rectangle& area, Point to, Combine combine) {
    // `from` is in the source's coordinates, cut to what exists there and to what lands inside
    // this bitmap. With an area at x 2 going to x -1, the shift is -3: column 2 would land outside
    // and is left out, and column 3 lands on 0. The offset given to `combine` still counts from
    // the asked corner, here 1, so that an alpha source stays aligned.
    const Point corner(toInt(area.x), toInt(area.y));
    const Point shift = Point(toInt(to.x), toInt(to.y)) - corner;
    const PixelRect from = pixelsWithin(area, source.rect().intersection(rect().translated(-shift)));

    // Read first, for the source may be this bitmap.
    const std::vector<std::uint32_t> incoming = source.getVector(toRectangle(from));
    auto next = incoming.begin();
    forEachPixel(from, [&](int x, int y) {
        std::uint32_t& pixel = _image.at(x + int(shift.x), y + int(shift.y));
        pixel = stored(combine(*next++, pixel, Point(x, y) - corner));
    });
    changed();
}

// The strip that nothing moves into keeps its old pixels: scrolled by 3 to the right, columns 0 to
// 2 stay as they were.
void BitmapData::scroll(int dx, int dy) {
    copyPixels(*this, rect(), Point(dx, dy));
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& area, Point to,
                            const BitmapData* alphaSource, Point alphaPoint, bool mergeAlpha) {
    transfer(source, area, to, [&](std::uint32_t pixel, std::uint32_t old, Point offset) {
        if (alphaSource) {
            const Point at = alphaPoint + offset;
            const std::uint32_t alpha = alphaSource->getPixel32(toInt(at.x), toInt(at.y)) >> 24;
            // The two alphas multiply, so 128 with 128 gives 64, and the colour bits stay.
            pixel = ((pixel >> 24) * alpha + 127) / 255 << 24 | (pixel & 0xFFFFFF);
        }
        // An opaque bitmap blends even when not asked to, so a clear source pixel leaves the old
        // one in place.
        return mergeAlpha || !_transparent ? over(pixel, old) : pixel;
    });
}

void BitmapData::copyChannel(const BitmapData& source, const Rectangle& area, Point to, Channel from,
                             Channel into) {
    transfer(source, area, to, [&](std::uint32_t pixel, std::uint32_t old, Point) {
        // Clears one channel of the old pixel and puts the source's value there: alpha 0x80 copied
        // into red turns 0xFF102030 into 0xFF802030.
        return (old & ~(0xFFu << shiftOf(into))) | (pixel >> shiftOf(from) & 0xFF) << shiftOf(into);
    });
}

void BitmapData::applyFilter(const BitmapData& source, const Rectangle& area, Point to,
                             const Filter& filter) {
    // A copy, because the filter works in place and the source's own form must stay intact. The
    // whole source is filtered and the area cut out afterwards, so a filter that reads
    // neighbouring pixels also sees those outside the area.
    gpu::Pixels filtered = source.premultiplied();
    display::applyFilter(filtered, filter);

    platform::PixelBuffer result(filtered.width, filtered.height);
    std::ranges::transform(filtered.data, result.pixels.begin(), unpremultiply);
    transfer(BitmapData(std::move(result)), area, to,
             [](std::uint32_t pixel, std::uint32_t, Point) { return pixel; });
}

void BitmapData::colorTransform(const Rectangle& area, const ColorTransform& transform) {
    applyFilter(*this, area, area.topLeft(), ColorMatrixFilter{transform.toMatrix()});
}

void BitmapData::noise(int seed, int low, int high, unsigned channels, bool grayScale) {
    // The standard fixes this generator's sequence, so a seed gives the same picture everywhere as
    // long as the draws keep their order: red, green, blue, then alpha.
    std::minstd_rand random(static_cast<unsigned>(seed));
    low = std::clamp(low, 0, 255);
    // A `high` below `low` is raised to it, so the range is at least 1 and the remainder is
    // defined: 200 and 100 give 200 for each draw.
    const unsigned range = std::clamp(high, low, 255) - low + 1;
    const auto draw = [&] { return std::uint32_t(low + random() % range); };
    const auto channel = [&](Channel which, std::uint32_t otherwise) {
        return (channels & unsigned(which) ? draw() : otherwise) << shiftOf(which);
    };

    for (std::uint32_t& pixel : _image.pixels) {
        // Grey repeats one draw in the three colours, 0x40 becoming 0x404040, whatever `channels`
        // says of them. Alpha still follows `channels`, and is 255 when not chosen.
        pixel = grayScale ? draw() * 0x010101 : 0;
        for (const Channel color : {Channel::RED, Channel::GREEN, Channel::BLUE})
            pixel |= grayScale ? 0 : channel(color, 0);
        pixel = stored(pixel | channel(Channel::ALPHA, 255));
    }
    changed();
}

// Bounds the pixels that match, or those that differ when `findColor` is false: mask 0xFF000000
// with colour 0 and false finds all that is not fully clear. A colour with bits outside the mask
// matches nothing.
Rectangle BitmapData::getColorBoundsRect(std::uint32_t mask, std::uint32_t color, bool findColor) const {
    Rectangle bounds;
    forEachPixel({0, 0, width(), height()}, [&](int x, int y) {
        if (((_image.at(x, y) & mask) == color) == findColor)
            bounds = bounds.united(Rectangle(x, y, 1, 1));
    });
    return bounds;
}

void BitmapData::draw(const DisplayObject& source, const DrawOptions& options) {
    const Rectangle allowed = options.clipRect ? options.clipRect->intersection(rect()) : rect();
    const PixelRect area = pixelsCovering(options.matrix.apply(source.treeInk()).intersection(allowed));
    if (area.width == 0 || area.height == 0)
        return;

    const PaintingScratch scratch(area);
    // Painting starts from the pixels already here, so that blend modes have them to work on. The
    // buffer covers just `area`, hence the translation by its corner below.
    gpu::Pixels pixels = gpu::Pixels::fromStraight(area.width, area.height, getVector(toRectangle(area)));
    paintTree(Canvas(pixels), source, options.matrix.then(Matrix::translation(-area.x, -area.y)),
              options.colorTransform, options.blendMode);

    // Premultiplying loses precision, so only the pixels that were painted come back.
    forEachPixel(area, [&](int x, int y) {
        const std::uint32_t painted = pixels.at(x - area.x, y - area.y);
        // A pixel left alone keeps its exact straight value. At alpha 1 a premultiplied channel
        // can be just 0 or 1, so converting it back would lose nearly any colour.
        if (painted != premultiply(_image.at(x, y)))
            _image.at(x, y) = stored(unpremultiply(painted));
    });
    changed();
}

std::shared_ptr<BitmapData> BitmapData::drawing(const DisplayObject& source, int width, int height,
                                                const DrawOptions& options) {
    return DrawingInParts(source, width, height, options).finish();
}

DrawingInParts::DrawingInParts(const DisplayObject& source, int width, int height, const DrawOptions& options)
    : _source(source), _width(width), _height(height), _options(options) {
    start();
}

DrawingInParts::~DrawingInParts() = default;

void DrawingInParts::start() {
    _revision = _source.treeRevision();
    _next = 0;
    _parts = nullptr;
    // The canvas draws into `_painted`, so it goes before that buffer is replaced. Where nothing
    // is visible, both pointers stay null and `done` answers true.
    _canvas = nullptr;
    const Rectangle bitmap(0, 0, _width, _height);
    const Rectangle allowed = _options.clipRect ? _options.clipRect->intersection(bitmap) : bitmap;
    _area = pixelsCovering(_options.matrix.apply(_source.treeInk()).intersection(allowed));
    if (_area.width == 0 || _area.height == 0)
        return;
    _painted = gpu::Pixels(_area.width, _area.height);
    _canvas = std::make_unique<Canvas>(_painted);
    _parts = std::make_unique<TreeParts>(*_canvas, _source,
                                         _options.matrix.then(Matrix::translation(-_area.x, -_area.y)),
                                         _options.colorTransform, _options.blendMode);
}

bool DrawingInParts::done() const {
    return !_parts || _next >= _parts->size();
}

double DrawingInParts::nextPixels() const {
    if (done())
        return 0;
    const PixelRect reach = _parts->reach(_next);
    // The size of the part's bounding area, a measure of the work that the next `paintNext` may
    // take.
    return double(reach.width) * reach.height;
}

void DrawingInParts::paintNext() {
    if (done())
        return;
    const PaintingScratch scratch(_area);
    _parts->paint(*_canvas, _next++);
}

bool DrawingInParts::current() const {
    return _source.treeRevision() == _revision;
}

// Brings the drawing up to date with the tree. True means that painted parts were thrown away and
// painting starts again; false means that what was painted still counts, or that there was nothing
// to lose.
bool DrawingInParts::update() {
    if (current())
        return false;
    const Rectangle bitmap(0, 0, _width, _height);
    const Rectangle allowed = _options.clipRect ? _options.clipRect->intersection(bitmap) : bitmap;
    if (!_parts || _next == 0 ||
        pixelsCovering(_options.matrix.apply(_source.treeInk()).intersection(allowed)) != _area) {
        const bool painted = _next > 0;
        start();
        return painted;
    }
    auto parts = std::make_unique<TreeParts>(*_canvas, _source,
                                             _options.matrix.then(Matrix::translation(-_area.x, -_area.y)),
                                             _options.colorTransform, _options.blendMode);
    _revision = _source.treeRevision();
    // What was painted stays where its parts are the same, one for one, and the changed ones lie apart.
    bool restructured = parts->size() < _next;
    std::optional<PixelRect> changed;
    // Grows to one rectangle around both, so two small changes in opposite corners cover
    // everything between them. Empty areas are skipped.
    const auto unite = [](std::optional<PixelRect> into, const PixelRect& area) -> std::optional<PixelRect> {
        if (area.width <= 0 || area.height <= 0)
            return into;
        return into ? pixelsCovering(toRectangle(*into).united(toRectangle(area))) : area;
    };
    for (std::size_t index = 0; index < _next && !restructured; ++index) {
        restructured = (*parts)[index].object != (*_parts)[index].object;
        // Both the old and the new reach count: an object that moved must vanish from one place
        // and appear in the other. Parts not yet painted need no comparing, as they will be
        // painted from the new list.
        if (!restructured && !((*parts)[index] == (*_parts)[index]))
            changed = unite(unite(changed, _parts->reach(index)), parts->reach(index));
    }
    // Once every part is painted, parts put in, taken out or swapped for others (a button that shows another
    // frame) change only what lies under them and under those that they replace: the parts before the first
    // that differs and after the last are the same, and paint the same.
    if (restructured && _next == _parts->size()) {
        restructured = false;
        changed = std::nullopt;
        const std::size_t before = _parts->size();
        const std::size_t after = parts->size();
        std::size_t first = 0;
        while (first < before && first < after && (*_parts)[first] == (*parts)[first])
            ++first;
        std::size_t last = 0;
        // Stops where the run from the front ended, so that no part counts in both. Old A B C
        // against new A X B C gives `first` 1 and `last` 2: no old part is left over, and just the
        // reach of X is repainted.
        while (first + last < before && first + last < after &&
               (*_parts)[before - 1 - last] == (*parts)[after - 1 - last])
            ++last;
        for (std::size_t index = first; index + last < before; ++index)
            changed = unite(changed, _parts->reach(index));
        for (std::size_t index = first; index + last < after; ++index)
            changed = unite(changed, parts->reach(index));
        _next = after;
    }
    const double pixels = changed ? double(changed->width) * changed->height : 0;
    // Beyond half of the area, starting over is chosen: of 100 by 100 pixels, a change of 80 by 70
    // starts again and one of 70 by 70 is repainted.
    if (restructured || pixels * 2 > double(_area.width) * _area.height) {
        start();
        return true;
    }
    // The old parts were needed until here for their reach; `repaint` paints from the new ones.
    _parts = std::move(parts);
    if (changed)
        repaint(*changed);
    return false;
}

void DrawingInParts::repaint(const PixelRect& area) {
    {
        // This scope ends the clearing operator and the clip before the parts are painted.
        const SavedState saved(*_canvas);
        clipTo(*_canvas, toRectangle(area));
        cairo_set_operator(*_canvas, CAIRO_OPERATOR_CLEAR);
        cairo_paint(*_canvas);
    }
    const PaintingScratch scratch(_area);
    // Unchanged parts are painted again too, since the clearing erased them, and in their order,
    // so that they overlap as before. Parts from `_next` on wait for their turn.
    for (std::size_t index = 0; index < _next; ++index) {
        const PixelRect reach = _parts->reach(index);
        if (!toRectangle(reach).intersection(toRectangle(area)).isEmpty())
            _parts->paint(*_canvas, index, area);
    }
}

std::shared_ptr<BitmapData> DrawingInParts::finish() {
    // Changes since the last step are taken in first, so the result shows the tree as it is now.
    // This is the drawing's last call, for the canvas that painting needs is let go below.
    update();
    auto bitmap = std::make_shared<BitmapData>(_width, _height, true, 0);
    if (!_parts)
        return bitmap;
    {
        const PaintingScratch scratch(_area);
        while (!done())
            _parts->paint(*_canvas, _next++);
    }
    _canvas = nullptr;
    // As `draw` keeps them, and as its texture would make them again from what is kept.
    auto premultiplied = std::make_unique<gpu::Pixels>(_width, _height);
    for (int y = 0; y < _area.height; ++y) {
        const std::uint32_t* painted = &_painted.at(0, y);
        std::uint32_t* straight = &bitmap->_image.at(_area.x, _area.y + y);
        std::uint32_t* again = &premultiplied->at(_area.x, _area.y + y);
        for (int x = 0; x < _area.width; ++x) {
            // Most of a picture is clear or opaque, and reads back as it was painted.
            const std::uint32_t alpha = painted[x] >> 24;
            // Alpha 255 and 0 need no division, which spares `unpremultiply` and `premultiply` for
            // all but the half-clear pixels.
            straight[x] = alpha == 255 ? painted[x] : alpha == 0 ? 0 : unpremultiply(painted[x]);
            again[x] = alpha == 255 || alpha == 0 ? straight[x] : premultiply(straight[x]);
        }
    }
    // The pixels were written without `changed`, which a new bitmap with no viewers can do
    // without.
    bitmap->keepPremultiplied(std::move(premultiplied));
    return bitmap;
}

void BitmapData::draw(const BitmapData& source, const DrawOptions& options) {
    // Points at `source` without owning it, so nothing is deleted when the pointer goes. The cast
    // is needed because the temporary `Bitmap` registers itself as a viewer; it takes itself off
    // again when `draw` returns.
    const std::shared_ptr<BitmapData> borrowed(std::shared_ptr<void>(), const_cast<BitmapData*>(&source));
    draw(Bitmap(borrowed, options.smoothing), options);
}

} // namespace mirel::display
