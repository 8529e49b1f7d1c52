#pragma once

#include "base/OrderedMap.h"
#include "base/Result.h"

#include <memory>

namespace mirel::display {

class BitmapData;
class MovieClip;
struct Symbol;

/// A loaded UI movie: data from which clips are made (see "UI movies" in docs/content.md). Its clips do not
/// need it to stay alive.
class Movie {
public:
    /// From the bytes of a bundled movie. Anything malformed, cyclic or absurdly large is a failure.
    static Result<std::shared_ptr<const Movie>> parse(std::string_view bytes);

    /// A movie whose root is the drawing in an SVG file.
    static Result<std::shared_ptr<const Movie>> fromSvg(std::string_view svg);

    const std::string& package() const { return _package; }

    /// The main clip; an empty one when the movie has none.
    std::shared_ptr<MovieClip> createRoot() const;

    /// Exports go by their full names: the package, a dot and the symbol's name.
    Strings symbolNames() const { return _symbols.keys(); }
    bool exports(std::string_view fullName) const;

    /// These answer null for a name that is not exported. A symbol asked for as a bitmap is drawn into one.
    std::shared_ptr<MovieClip> createClip(std::string_view fullName) const;
    std::shared_ptr<BitmapData> createBitmapData(std::string_view fullName) const;

private:
    friend class MovieReader;

    std::string _package;
    std::shared_ptr<const Symbol> _root;
    OrderedMap<std::shared_ptr<const Symbol>> _symbols;
    OrderedMap<std::shared_ptr<BitmapData>> _bitmaps;
};

} // namespace mirel::display
