/*
 * Turns movie bytes into movies and makes clips and bitmaps from them. Movie::parse shares movies
 * by their bytes; one on the checked list starts as bare names and is read on the first request
 * for its content, while others are read at once. The members that reading fills in lazily are
 * changed under `_reading`. An idle checked movie can drop what was read, keep its bytes and
 * names, and start again from there.
 */
#include "platform/movie/Movie.h"

#include "base/Text.h"
#include "base/Warnings.h"
#include "platform/Codecs.h"
#include "platform/Time.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Canvas.h"
#include "platform/display/SvgArt.h"
#include "platform/movie/MovieReader.h"
#include "platform/movie/Timeline.h"

#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <unordered_map>

namespace mirel::display {
namespace {

/// Two unrelated 64-bit hashes of a movie's bytes, and their length: two different movies never meet here.
struct MovieDigest {
    std::size_t length = 0;
    std::size_t first = 0;
    std::uint64_t second = 0;

    explicit MovieDigest(std::string_view bytes)
        : length(bytes.size()), first(std::hash<std::string_view>()(bytes)), second(stableHash(bytes)) {}
    bool operator==(const MovieDigest&) const = default;
};

struct MovieDigestHash {
    // One hash is enough to choose a bucket; equality then compares the length and both hashes.
    std::size_t operator()(const MovieDigest& digest) const { return digest.first; }
};

/// A movie is immutable once read, and its clips do not need it, so the same bytes give the same movie for
/// the life of the process: a game that starts again in the same process, as tests do, reads none twice.
class ReadMovies {
public:
    std::shared_ptr<const Movie> find(const MovieDigest& digest) {
        const std::scoped_lock lock(_mutex);
        const auto found = _movies.find(digest);
        return found == _movies.end() ? nullptr : found->second;
    }
    void add(const MovieDigest& digest, std::shared_ptr<const Movie> movie) {
        const std::scoped_lock lock(_mutex);
        // If two threads read the same bytes at once, the first entry stays, and the later caller
        // keeps a movie of its own.
        _movies.emplace(digest, std::move(movie));
    }
    /// Reading a movie may look here for another one, so the movies are locked one by one, after this.
    std::vector<std::shared_ptr<const Movie>> all() {
        const std::scoped_lock lock(_mutex);
        std::vector<std::shared_ptr<const Movie>> movies;
        movies.reserve(_movies.size());
        for (const auto& [digest, movie] : _movies)
            movies.push_back(movie);
        return movies;
    }

private:
    std::mutex _mutex;
    std::unordered_map<MovieDigest, std::shared_ptr<const Movie>, MovieDigestHash> _movies;
};

// Created on first use, which the language makes safe to race for from several threads.
ReadMovies& readMovies() {
    static ReadMovies movies;
    return movies;
}

/// What the baker says of the movies that it read whole, by their digests.
class CheckedMovies {
public:
    // Lists add up, and a later outline replaces an earlier one for the same digest. A list that
    // cannot be read leaves the known ones alone.
    void add(std::string_view list) {
        const auto checked = parseJson(list);
        if (!checked || !checked->isMap())
            return warn("The list of checked movies cannot be read");
        const std::scoped_lock lock(_mutex);
        for (const auto& [digest, outline] : checked->members())
            _outlines[digest] = outline;
    }
    std::optional<Value> find(std::string_view bytes) {
        const std::scoped_lock lock(_mutex);
        // Spares the SHA-256 of the whole movie when no list was given.
        if (_outlines.empty())
            return std::nullopt;
        const auto found = _outlines.find(Movie::digestOf(bytes));
        return found == _outlines.end() ? std::nullopt : std::optional(found->second);
    }

private:
    std::mutex _mutex;
    StringMap<Value> _outlines;
};

CheckedMovies& checkedMovies() {
    static CheckedMovies movies;
    return movies;
}

} // namespace

// `document` has to be declared before `reader`, which is made from it: members are initialised in
// the order of their declaration.
struct Movie::Unbuilt {
    explicit Unbuilt(Value movieDocument) : document(std::move(movieDocument)), reader(document) {}

    const Value document;
    MovieReader reader;
    /// From the exported names to those in the document.
    StringMap<std::string> names;
};

namespace {

// Reads a movie whole and turns the reader's exceptions into a failure, so that callers of `parse`
// get a result for a malformed movie.
Result<std::shared_ptr<const Movie>> readMovie(std::string_view bytes) {
    const auto document = parseJson(bytes);
    if (!document)
        return document.failure();
    try {
        return MovieReader(*document).read();
    } catch (const MovieError& error) {
        return Failure{error.what()};
    }
}

} // namespace

Result<std::shared_ptr<const Movie>> Movie::parse(std::string_view bytes) {
    const MovieDigest digest(bytes);
    if (auto movie = readMovies().find(digest))
        return movie;
    // A checked movie succeeds here without being parsed; trouble in reading it shows up later as
    // a warning. Failures are not stored, so the same bad bytes are read again next time.
    const auto outline = checkedMovies().find(bytes);
    auto movie = outline ? unread(bytes, *outline) : readMovie(bytes);
    if (movie)
        readMovies().add(digest, *movie);
    return movie;
}

// Enters the names with null values, so that `exports` and `symbolNames` can answer before
// anything is read. The bytes are copied, so the caller need not keep them.
std::shared_ptr<const Movie> Movie::unread(std::string_view bytes, const Value& outline) {
    auto movie = std::make_shared<Movie>();
    movie->_package = outline["package"].text();
    for (const Value& name : outline["symbols"].items())
        movie->_symbols.set(name.text(), nullptr);
    for (const Value& name : outline["bitmaps"].items())
        movie->_bitmaps.set(name.text(), nullptr);
    movie->_unread = bytes;
    return movie;
}

// The keys must match those that `unread` takes up again.
Value Movie::outline() const {
    Value names = Value::list();
    for (const auto& [name, bitmap] : _bitmaps)
        names.push(name);
    return Value::map({{"package", _package}, {"symbols", Value(symbolNames())}, {"bitmaps", names}});
}

void Movie::readIfUnread() const {
    // Noted before the early return, so that requests to a movie already read also keep it from
    // being forgotten.
    _lastAsked = platform::Time::uptimeMs();
    if (_unread.empty())
        return;
    // Emptied before reading, so a movie that fails is not tried again with each request. Its
    // `_read` then stays empty as well, and its symbols stay null.
    std::string bytes = std::exchange(_unread, {});
    try {
        auto document = parseJson(bytes);
        if (!document)
            throw MovieError(document.error());
        auto unbuilt = std::make_shared<Unbuilt>(std::move(*document));
        const auto read = unbuilt->reader.readOutline();
        _root = read->_root;
        _bitmaps = read->_bitmaps;
        // Requests come with full names, but the reader builds by the names in the document.
        for (const auto& [name, definition] : unbuilt->document["symbols"].members())
            unbuilt->names[unbuilt->reader.fullName(name)] = name;
        _unbuilt = std::move(unbuilt);
        // Bytes kept here mark a movie that can go back. One that was read whole by `parse` has
        // none and is never forgotten.
        _read = std::move(bytes);
    } catch (const MovieError& error) {
        warn(fmt::format("The movie {} cannot be read: {}", _package, error.what()));
    }
}

// The limit itself still counts as asked: with `uptimeMs` 5000, a movie last asked at 5000 stays
// and one asked at 4999 goes.
bool Movie::forgetIfUnaskedSince(double uptimeMs) const {
    if (_read.empty() || _lastAsked >= uptimeMs)
        return false;
    _unread = std::exchange(_read, {});
    _unbuilt.reset();
    _root.reset();
    // The names stay and just their values are dropped, so exports are still known and symbols are
    // built anew on request.
    for (auto& [name, symbol] : _symbols)
        symbol = nullptr;
    for (auto& [name, bitmap] : _bitmaps)
        bitmap = nullptr;
    return true;
}

std::size_t Movie::forgetReadUnaskedSince(double uptimeMs) {
    std::size_t forgotten = 0;
    for (const auto& movie : readMovies().all()) {
        const std::scoped_lock lock(movie->_reading);
        forgotten += movie->forgetIfUnaskedSince(uptimeMs) ? 1 : 0;
    }
    return forgotten;
}

// This has to agree with the keys of the checked list. One changed byte gives another digest, and
// the movie is then read whole.
std::string Movie::digestOf(std::string_view bytes) {
    return platform::toHex(platform::sha256(bytes));
}

// Affects movies parsed from now on; those already stored stay as they are.
void Movie::trustChecked(std::string_view list) {
    checkedMovies().add(list);
}

std::shared_ptr<const Symbol> Movie::symbolNamed(std::string_view fullName) const {
    const std::scoped_lock lock(_reading);
    readIfUnread();
    auto* symbol = _symbols.find(fullName);
    // Answers at once for an unknown name, a symbol already built, or a movie with nothing to
    // build from, such as one whose reading failed.
    if (!symbol || *symbol || !_unbuilt)
        return symbol ? *symbol : nullptr;
    try {
        *symbol = _unbuilt->reader.build(_unbuilt->names.at(std::string(fullName)));
    } catch (const MovieError& error) {
        // The entry stays null after a failure, so the next request tries again.
        warn(fmt::format("The symbol {} cannot be built: {}", fullName, error.what()));
    }
    return *symbol;
}

Result<std::shared_ptr<const Movie>> Movie::fromSvg(std::string_view svg) {
    const auto art = SvgArt::parse(std::string(svg));
    if (!art)
        return art.failure();
    auto movie = std::make_shared<Movie>();
    // The drawing becomes the single placement of a root symbol. Such a movie has no package and
    // no exports, and is not stored for reuse.
    movie->_root = std::make_shared<const Symbol>(Symbol{.placements = {{Placement::Art{*art}}}});
    return movie;
}

std::shared_ptr<MovieClip> Movie::createRoot() const {
    // Copies the pointer under the lock and instantiates without it; the copy keeps the symbol
    // alive even if the movie forgets it meanwhile.
    const auto root = [&] {
        const std::scoped_lock lock(_reading);
        readIfUnread();
        return _root;
    }();
    return root ? Timeline::instantiate(root) : create<MovieClip>();
}

bool Movie::exports(std::string_view fullName) const {
    return _symbols.contains(fullName) || _bitmaps.contains(fullName);
}

std::shared_ptr<MovieClip> Movie::createClip(std::string_view fullName) const {
    const auto symbol = symbolNamed(fullName);
    return symbol ? Timeline::instantiate(symbol) : nullptr;
}

std::shared_ptr<BitmapData> Movie::createBitmapData(std::string_view fullName) const {
    // Two kinds of nothing: an empty optional means that no bitmap has this name, so a symbol may;
    // a null pointer inside means that the bitmap is exported but not available. The lock ends
    // with the lambda, because `createClip` takes the same one, which is not recursive.
    const auto exported = [&]() -> std::optional<std::shared_ptr<BitmapData>> {
        const std::scoped_lock lock(_reading);
        readIfUnread();
        const auto* found = _bitmaps.find(fullName);
        return found ? std::optional(*found) : std::nullopt;
    }();
    // The caller gets a copy, so drawing on it leaves the movie's picture unchanged.
    if (exported)
        return *exported ? (*exported)->clone() : nullptr;
    const auto clip = createClip(fullName);
    if (!clip)
        return nullptr;

    const gpu::PixelRect area = pixelsCovering(clip->localBounds());
    // An empty clip still gives a bitmap of one pixel, and a huge one is cut at the largest side
    // allowed.
    const auto side = [](int length) { return std::clamp(length, 1, platform::MAX_IMAGE_SIDE); };
    auto bitmap = std::make_shared<BitmapData>(side(area.width), side(area.height), true, 0);
    // Moves the top left of the drawing to the origin: an area that starts at x = -10 is shifted
    // right by 10, or that part would fall outside.
    bitmap->draw(*clip, {Matrix::translation(-area.x, -area.y)});
    return bitmap;
}

} // namespace mirel::display
