#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/gpu/Pixels.h"

#include <functional>
#include <future>
#include <vector>

using RsvgHandle = struct _RsvgHandle;

namespace mirel::display {

/// An SVG picture, shared by all objects that show it. It reads no files and no addresses, and is only
/// interpreted once it is measured or drawn.
class SvgArt {
public:
    /// The source is a whole document, whose view box gives its bounds and origin and which `box` rescales;
    /// or loose elements, whose bounds are `box` or else what they draw. Fails on malformed XML.
    static Result<std::shared_ptr<const SvgArt>> parse(std::string source, std::optional<Rectangle> box = {});
    /// The same, but the drawing that an earlier call made of the same source and box while it is still in
    /// use: movies that hold the same art (the title screen and the loading screen) read it once, and the
    /// pictures made of it serve them all.
    /// `measured`, when given, is what `measuredInk` answered for the same source (the baker keeps it with
    /// the movie), and spares reading the drawing again to measure it; a box that is not sensible is not
    /// taken.
    static Result<std::shared_ptr<const SvgArt>> shared(std::string source, std::optional<Rectangle> box = {},
                                                        std::optional<Rectangle> measured = {});
    /// What a measured ink is kept by: a 64-bit hash of the source, in 16 hexadecimal digits, the same on
    /// every machine.
    static std::string keyOf(std::string_view source);

    /// A source of either kind, with gradients and the like added.
    static std::string withDefinitions(std::string_view source, std::string_view definitions);

    /// Lets go of the parsed documents of the drawings that were last painted before `uptimeMs`: a drawing
    /// is parsed again when it is next painted. A window's drawings are all but never painted twice, as
    /// their pictures are kept, and their documents took megabytes. Answers how many it let go.
    static std::size_t forgetDocumentsUnpaintedSince(double uptimeMs);
    /// How many drawings hold their parsed document.
    static std::size_t documentsHeld();

    SvgArt() = default;
    SvgArt(const SvgArt&) = delete;
    SvgArt& operator=(const SvgArt&) = delete;
    ~SvgArt();

    Rectangle bounds() const { return _box ? *_box : measured(); }
    Rectangle ink() const;
    /// What loose elements draw, before any margin or rounding, measured now if it was not given; none for a
    /// whole document, which is never measured.
    std::optional<Rectangle> measuredInk() const;
    bool hits(Point point) const;
    /// Makes the small picture of the ink that hit tests read on a thread of its own, from a copy of the
    /// source, for art that a hit test is expected to meet soon: a screen that shows under the pointer as it
    /// appears. Nothing for art that holds text, or whose ink is not known without reading it.
    void makeCoverageAhead() const;
    void paint(cairo_t* cairo) const;
    /// What `paint` paints, as work for another thread: it parses a copy of the source there and touches
    /// nothing of this drawing, so that the game's thread may go on painting it meanwhile. None for art that
    /// holds text.
    std::function<void(cairo_t*)> paintingApart() const;
    /// What that work paints from, as text: two drawings whose texts are the same paint the same. Empty where
    /// there is no such work.
    std::string paintingApartSource() const;
    Revision revision() const { return _revision; }
    /// Trimmed.
    const std::string& source() const { return _source; }

private:
    using Handle = std::shared_ptr<RsvgHandle>;

    const Rectangle& measured() const;

    std::string _source;
    bool _isDocument = false;
    bool _hasFilter = false;
    std::optional<Rectangle> _box;
    Revision _revision = nextRevision();
    mutable std::optional<Rectangle> _measured;
    /// Empty until painted, and once let go; null when the drawing cannot be shown.
    mutable std::optional<Handle> _handle;
    mutable double _lastPaint = 0;
    /// A small picture of the ink, for hit tests: whether each of its pixels takes taps, by rows.
    mutable std::vector<bool> _coverage;
    mutable int _coverageWidth = 0;
    /// The same, being made on another thread.
    mutable std::shared_future<std::pair<std::vector<bool>, int>> _coverageAhead;
};

} // namespace mirel::display
