/*
 * Turns SVG text, a whole document or bare elements, into drawings that can be shared, measured,
 * painted through librsvg and tested for taps. `parse` only checks the XML and settles the box;
 * the measured bounds, the parsed document and the tap picture are made on first need by const
 * methods and then kept. `ink` gives the rectangle that painting and tap testing both work in. A
 * parsed document can be let go while its drawing lives on, and the next `paint` reads it again
 * from the source.
 */
#include "platform/display/SvgArt.h"

#include "base/Text.h"
#include "base/Warnings.h"
#include "platform/Time.h"
#include "platform/Xml.h"
#include "platform/display/Canvas.h"
#include "platform/display/Holders.h"

#include <fmt/format.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <mutex>
#include <unordered_map>

namespace mirel::display {
namespace {

constexpr double MAX_SIDE = 16384;
/// Measuring leaves out what SVG filters add.
constexpr double FILTER_MARGIN = 24;
constexpr double MAX_COVERAGE_SIDE = 256;
/// Fainter paint, such as the edge of a soft shadow, takes no taps.
constexpr std::uint32_t MIN_HIT_ALPHA = 16;

constexpr std::string_view END_TAG = "</svg>";

// Expects trimmed text, as it looks at the very first and last characters. Whatever fails here, a
// self-closing `<svg/>` too, is treated as bare elements and wrapped.
bool isWholeDocument(std::string_view text) {
    return text.ends_with(END_TAG) &&
           (text.starts_with("<svg") || text.starts_with("<?") || text.starts_with("<!"));
}

std::string wrapped(std::string_view elements, const Rectangle& view) {
    return fmt::format("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                       "viewBox='{} {} {} {}' overflow='visible'>{}</svg>",
                       view.x, view.y, view.width, view.height, elements);
}

/// Null, with the reason in `error`, when the document cannot be read.
std::shared_ptr<RsvgHandle> parsed(const std::string& document, GError** error) {
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()), document.size(), error);
    return handle ? std::shared_ptr<RsvgHandle>(handle, g_object_unref) : nullptr;
}

std::shared_ptr<RsvgHandle> load(const std::string& document) {
    GError* error = nullptr;
    if (auto handle = parsed(document, &error))
        return handle;
    warn(fmt::format("An SVG drawing cannot be shown: {}", error->message));
    g_error_free(error);
    return nullptr;
}

/// Paints the document over `view` of the context's space.
void render(RsvgHandle* handle, cairo_t* cairo, const Rectangle& view) {
    const SavedState saved(cairo);
    cairo_translate(cairo, view.x, view.y);
    const RsvgRectangle viewport{0, 0, view.width, view.height};
    rsvg_handle_render_document(handle, cairo, &viewport, nullptr);
}

/// The drawings that hold a parsed document.
Holders<SvgArt>& documents() {
    static Holders<SvgArt> kept;
    return kept;
}

// The whole box must lie within the limit, not just its size: one at x 10000 and 10000 wide ends
// at 20000 and is refused.
bool isSensible(const Rectangle& box) {
    return !box.isEmpty() && Rectangle(-MAX_SIDE, -MAX_SIDE, 2 * MAX_SIDE, 2 * MAX_SIDE).contains(box);
}

Rectangle viewBoxOf(const platform::XmlNode& root) {
    // Commas become spaces, and the empty parts that neighbouring separators leave are erased: "0,
    // 0 64 64" still yields four numbers.
    Strings numbers = split(replaceAll(root.attribute("viewBox"), ",", " "), " ");
    std::erase(numbers, "");
    if (numbers.size() != 4)
        return {0, 0, parseFloat(root.attribute("width")), parseFloat(root.attribute("height"))};
    return {toNumber(numbers[0]), toNumber(numbers[1]), toNumber(numbers[2]), toNumber(numbers[3])};
}

} // namespace

Result<std::shared_ptr<const SvgArt>> SvgArt::parse(std::string source, std::optional<Rectangle> box) {
    const std::string_view text = trimmed(source);
    const bool isDocument = isWholeDocument(text);
    // Bare elements may have several roots, which XML does not allow, so they are wrapped even for
    // this check. The view does not matter to it.
    const auto root = platform::parseXml(isDocument ? std::string(text) : wrapped(text, {}));
    if (!root)
        return Failure{"malformed SVG: " + root.error()};

    if (isDocument) {
        const Rectangle view = viewBoxOf(*root);
        // The given box scales the view and then shifts it, so the view's own origin counts too: a
        // viewBox of 10 10 100 50 in a 200 by 100 box at (20, 30) doubles to (20, 20) and ends up
        // at (40, 50).
        box = box ? Matrix::scaling(box->width / view.width, box->height / view.height)
                        .apply(view)
                        .translated(box->topLeft())
                  : view;
    }
    // Bare elements may come without a box. A document has one by now, and `ink` relies on that.
    if (box && !isSensible(*box))
        return Failure{"an SVG drawing needs a sensible size or viewBox"};

    auto art = std::make_shared<SvgArt>();
    art->_source = text;
    art->_isDocument = isDocument;
    art->_hasFilter = contains(text, "filter");
    art->_box = box;
    return art;
}

Result<std::shared_ptr<const SvgArt>> SvgArt::shared(std::string source, std::optional<Rectangle> box,
                                                     std::optional<Rectangle> measured) {
    struct Known {
        std::weak_ptr<const SvgArt> art;
        std::optional<Rectangle> box;
    };
    // By a hash of the source, so that no second copy of it is kept; the art holds the source to compare.
    static std::mutex guard;
    static std::unordered_multimap<std::size_t, Known> known;
    static std::size_t sweepAt = 64;
    const std::size_t key = std::hash<std::string_view>()(trimmed(source));

    // Held through the parsing as well, so two threads that ask for the same drawing do not both
    // make it.
    const std::scoped_lock lock(guard);
    const auto [first, last] = known.equal_range(key);
    for (auto entry = first; entry != last; ++entry) {
        const auto art = entry->second.art.lock();
        // Hashes can collide, so the source itself is compared. The box is compared as it was
        // asked for, not as `parse` settled it.
        if (art && entry->second.box == box && art->_source == trimmed(source))
            return art;
    }
    auto art = parse(std::move(source), box);
    if (!art)
        return art;
    // Bounds known beforehand spare the measuring. Senseless ones are ignored, and `measured` then
    // works them out when needed.
    if (measured && (isSensible(*measured) || measured->isEmpty()))
        (*art)->_measured = measured->isEmpty() ? Rectangle() : *measured;
    // Entries of drawings that are gone are swept out only at this size, and the next sweep waits
    // until the map has doubled: 50 left of 64 set it to 100, while 20 left keep it at 64.
    if (known.size() >= sweepAt) {
        std::erase_if(known, [](const auto& entry) { return entry.second.art.expired(); });
        sweepAt = std::max<std::size_t>(64, 2 * known.size());
    }
    known.emplace(key, Known{*art, box});
    return art;
}

std::string SvgArt::keyOf(std::string_view source) {
    return fmt::format("{:016x}", stableHash(trimmed(source)));
}

std::string SvgArt::withDefinitions(std::string_view source, std::string_view definitions) {
    std::string text = trim(source);
    // In a document the definitions go just before the closing tag, inside the root. SVG
    // references may point forward, so they work from the end.
    const std::size_t end = text.size() - (isWholeDocument(text) ? END_TAG.size() : 0);
    return text.insert(end, fmt::format("<defs>{}</defs>", definitions));
}

const Rectangle& SvgArt::measured() const {
    if (_measured)
        return *_measured;

    // The view does not cut the measuring off, and a large one would make large scratch surfaces.
    constexpr RsvgRectangle VIEW{0, 0, 16, 16};
    RsvgRectangle ink{};
    // Viewport and viewBox are the same size, so the result comes in the drawing's own units. If
    // loading fails, `ink` stays zero.
    if (const Handle handle = load(wrapped(_source, {0, 0, VIEW.width, VIEW.height})))
        rsvg_handle_get_geometry_for_layer(handle.get(), nullptr, &VIEW, &ink, nullptr, nullptr);
    const Rectangle drawn(ink.x, ink.y, ink.width, ink.height);
    // An empty result is kept as well, so a drawing that cannot be measured is not tried again.
    return _measured.emplace(isSensible(drawn) ? drawn : Rectangle());
}

std::optional<Rectangle> SvgArt::measuredInk() const {
    if (_isDocument)
        return std::nullopt;
    return measured();
}

Rectangle SvgArt::ink() const {
    if (_isDocument)
        return *_box;
    const double margin = _hasFilter && !measured().isEmpty() ? FILTER_MARGIN : 0;
    return toRectangle(pixelsCovering(measured().inflated(margin, margin)));
}

SvgArt::~SvgArt() {
    // The registry holds plain pointers, so a drawing must leave it before it goes. Those that
    // could not be read were never added.
    if (_handle && *_handle)
        documents().remove(this);
}

std::size_t SvgArt::forgetDocumentsUnpaintedSince(double uptimeMs) {
    return documents().removeIf([uptimeMs](const SvgArt* art) {
        if (art->_lastPaint >= uptimeMs)
            return false;
        // Back to unset, not null, so that the next `paint` parses again.
        art->_handle.reset();
        return true;
    });
}

std::size_t SvgArt::documentsHeld() {
    return documents().size();
}

void SvgArt::paint(cairo_t* cairo) const {
    const Rectangle view = ink();
    if (view.isEmpty())
        return;
    // Unset means not tried yet; set but null means that reading failed, so the warning is not
    // repeated at each paint.
    if (!_handle) {
        _handle = load(_isDocument ? _source : wrapped(_source, view));
        if (*_handle)
            documents().add(this);
    }
    if (!*_handle)
        return;
    _lastPaint = platform::Time::uptimeMs();
    render(_handle->get(), cairo, view);
}

std::function<void(cairo_t*)> SvgArt::paintingApart() const {
    const Rectangle view = ink();
    if (view.isEmpty())
        return [](cairo_t*) {};
    // Text would be laid out in fonts that the game's own text shares.
    if (contains(_source, "<text"))
        return nullptr;
    // Captures copies of the text and the view, not `this`, so it can run on another thread and
    // outlive the drawing.
    return [document = _isDocument ? _source : wrapped(_source, view), view](cairo_t* cairo) {
        // Its own document, as a parsed one is not to be used by two threads; what cannot be read shows
        // nothing, and `paint` says why.
        GError* error = nullptr;
        if (const Handle handle = parsed(document, &error))
            return render(handle.get(), cairo, view);
        g_error_free(error);
    };
}

std::string SvgArt::paintingApartSource() const {
    const Rectangle view = ink();
    if (view.isEmpty() || contains(_source, "<text"))
        return {};
    // Hexadecimal floats are exact, so views that differ in the last bit give different texts.
    return fmt::format("{:a} {:a} {:a} {:a}\n{}", view.x, view.y, view.width, view.height,
                       _isDocument ? _source : wrapped(_source, view));
}

namespace {

double coverageScale(const Rectangle& view) {
    return std::min(1.0, MAX_COVERAGE_SIDE / std::max(view.width, view.height));
}

Matrix toCoverage(const Rectangle& view) {
    const double scale = coverageScale(view);
    return Matrix::translation(-view.x, -view.y).then(Matrix::scaling(scale, scale));
}

/// Which pixels of a small picture of `view`, as `paint` paints it, take taps, by rows; and how many a row.
std::pair<std::vector<bool>, int> coverageOf(const Rectangle& view, const std::function<void(cairo_t*)>& paint) {
    const double scale = coverageScale(view);
    // Two spare pixels a side make up for the fraction cut off here and for points on the far
    // edge.
    gpu::Pixels drawn(int(view.width * scale) + 2, int(view.height * scale) + 2);
    {
        const Canvas canvas(drawn);
        transformBy(canvas, toCoverage(view));
        paint(canvas);
    }
    // Every picture once tapped keeps this, so only a bit a pixel: whether it takes taps.
    std::vector<bool> coverage;
    coverage.reserve(drawn.data.size());
    for (const std::uint32_t pixel : drawn.data)
        coverage.push_back(pixel >> 24 >= MIN_HIT_ALPHA);
    return {std::move(coverage), drawn.width};
}

} // namespace

void SvgArt::makeCoverageAhead() const {
    // Unmeasured elements are left out, as `ink` would have to parse and measure them on the
    // calling thread.
    if (!_coverage.empty() || _coverageAhead.valid() || !(_isDocument || _measured))
        return;
    const Rectangle view = ink();
    auto paint = paintingApart();
    if (view.isEmpty() || !paint)
        return;
    // The last future of a `std::async` task waits for it when destroyed, so destroying the
    // drawing can block until the painting is done.
    _coverageAhead = std::async(std::launch::async, [view, paint = std::move(paint)] {
                         return coverageOf(view, paint);
                     }).share();
}

bool SvgArt::hits(Point point) const {
    const Rectangle view = ink();
    if (!view.contains(point))
        return false;

    if (_coverage.empty()) {
        // Work begun ahead is waited for, not repeated. Otherwise the picture is painted here,
        // which also keeps the parsed document.
        auto [coverage, width] = _coverageAhead.valid()
                                     ? std::exchange(_coverageAhead, {}).get()
                                     : coverageOf(view, [this](cairo_t* cairo) { paint(cairo); });
        _coverage = std::move(coverage);
        _coverageWidth = width;
    }
    // The check against `view` keeps the index in range. For a 512 by 128 view at (100, 40) the
    // scale is 0.5 and a row has 258 pixels, so the point (300, 80) falls on pixel (100, 20), at
    // index 20 * 258 + 100 = 5260.
    const Point pixel = toCoverage(view).apply(point);
    return _coverage[std::size_t(int(pixel.y)) * std::size_t(_coverageWidth) + std::size_t(int(pixel.x))];
}

} // namespace mirel::display
