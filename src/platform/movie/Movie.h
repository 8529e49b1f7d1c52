#pragma once

#include "base/OrderedMap.h"
#include "base/Result.h"
#include "base/Value.h"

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
    static constexpr std::string_view CHECKED_FILE = "checked-movies.json";
    /// What that list knows a movie by.
    static std::string digestOf(std::string_view bytes);
    /// What that list holds of a movie: its package and the names of its symbols and bitmaps.
    Value outline() const;
    /// Takes such a list: `{digest: outline}`. A movie whose bytes are on it is read when something of it
    /// is first asked for, and each of its symbols is built when it is first asked for: most of the
    /// movies and symbols are never shown in a run. Any other movie is read whole at once.
    static void trustChecked(std::string_view list);
    /// A checked movie that was read goes back to its bytes once nothing of it has been asked for since
    /// `uptimeMs`, and is read again when next asked: its clips and pictures do not need what was read.
    /// Answers how many went back.
    static std::size_t forgetReadUnaskedSince(double uptimeMs);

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

    static std::shared_ptr<const Movie> unread(std::string_view bytes, const Value& outline);
    /// With `_reading` held; the uptime of the last question too.
    void readIfUnread() const;
    /// With `_reading` held.
    bool forgetIfUnaskedSince(double uptimeMs) const;
    std::shared_ptr<const Symbol> symbolNamed(std::string_view fullName) const;

    std::string _package;
    mutable std::shared_ptr<const Symbol> _root;
    /// Null for a symbol or bitmap that is made when first asked for.
    mutable OrderedMap<std::shared_ptr<const Symbol>> _symbols;
    mutable OrderedMap<std::shared_ptr<BitmapData>> _bitmaps;
    /// The bytes of a checked movie until it is read, and after that those to read it again from.
    mutable std::string _unread;
    mutable std::string _read;
    mutable double _lastAsked = 0;
    mutable std::shared_ptr<Unbuilt> _unbuilt;
    mutable std::mutex _reading;
};

} // namespace mirel::display
