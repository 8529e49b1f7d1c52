#pragma once

#include "base/OrderedMap.h"
#include "base/Result.h"

#include <memory>
#include <mutex>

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

    /// The file of the application that lists the movies that the baker read whole and found sound.
    static constexpr std::string_view CHECKED_FILE = "checked-movies.txt";
    /// What that list holds of each of them.
    static std::string digestOf(std::string_view bytes);
    /// Takes such a list, one digest a line. A movie whose bytes are on it has its symbols built when they
    /// are first asked for: most of a movie's symbols are never shown in a run. Any other is read whole.
    static void trustChecked(std::string_view digests);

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
    /// The document and its reader, for the symbols that are still to be built.
    struct Unbuilt;

    static Result<std::shared_ptr<const Movie>> readChecked(std::string_view bytes);
    std::shared_ptr<const Symbol> symbolNamed(std::string_view fullName) const;

    std::string _package;
    std::shared_ptr<const Symbol> _root;
    /// Null for a symbol that is built when first asked for.
    mutable OrderedMap<std::shared_ptr<const Symbol>> _symbols;
    OrderedMap<std::shared_ptr<BitmapData>> _bitmaps;
    std::shared_ptr<Unbuilt> _unbuilt;
    mutable std::mutex _building;
};

} // namespace mirel::display
