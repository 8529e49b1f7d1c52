#include "platform/movie/Movie.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Canvas.h"
#include "platform/display/SvgArt.h"
#include "platform/movie/MovieReader.h"
#include "platform/movie/Timeline.h"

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
        : length(bytes.size()), first(std::hash<std::string_view>()(bytes)), second(0xCBF29CE484222325ull) {
        for (const char byte : bytes)
            second = (second ^ static_cast<unsigned char>(byte)) * 0x100000001B3ull;
    }
    bool operator==(const MovieDigest&) const = default;
};

struct MovieDigestHash {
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
        _movies.emplace(digest, std::move(movie));
    }

private:
    std::mutex _mutex;
    std::unordered_map<MovieDigest, std::shared_ptr<const Movie>, MovieDigestHash> _movies;
};

ReadMovies& readMovies() {
    static ReadMovies movies;
    return movies;
}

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
    auto movie = readMovie(bytes);
    if (movie)
        readMovies().add(digest, *movie);
    return movie;
}

Result<std::shared_ptr<const Movie>> Movie::fromSvg(std::string_view svg) {
    const auto art = SvgArt::parse(std::string(svg));
    if (!art)
        return art.failure();
    auto movie = std::make_shared<Movie>();
    movie->_root = std::make_shared<const Symbol>(Symbol{.placements = {{Placement::Art{*art}}}});
    return movie;
}

std::shared_ptr<MovieClip> Movie::createRoot() const {
    return _root ? Timeline::instantiate(_root) : create<MovieClip>();
}

bool Movie::exports(std::string_view fullName) const {
    return _symbols.contains(fullName) || _bitmaps.contains(fullName);
}

std::shared_ptr<MovieClip> Movie::createClip(std::string_view fullName) const {
    const auto* symbol = _symbols.find(fullName);
    return symbol ? Timeline::instantiate(*symbol) : nullptr;
}

std::shared_ptr<BitmapData> Movie::createBitmapData(std::string_view fullName) const {
    if (const auto* bitmap = _bitmaps.find(fullName))
        return (*bitmap)->clone();
    const auto clip = createClip(fullName);
    if (!clip)
        return nullptr;

    const gpu::PixelRect area = pixelsCovering(clip->localBounds());
    const auto side = [](int length) { return std::clamp(length, 1, platform::MAX_IMAGE_SIDE); };
    auto bitmap = std::make_shared<BitmapData>(side(area.width), side(area.height), true, 0);
    bitmap->draw(*clip, {Matrix::translation(-area.x, -area.y)});
    return bitmap;
}

} // namespace mirel::display
