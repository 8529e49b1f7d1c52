#include "platform/movie/Movie.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Canvas.h"
#include "platform/display/SvgArt.h"
#include "platform/movie/MovieReader.h"
#include "platform/movie/Timeline.h"

namespace mirel::display {

Result<std::shared_ptr<const Movie>> Movie::parse(std::string_view bytes) {
    const auto document = parseJson(bytes);
    if (!document)
        return document.failure();
    try {
        return MovieReader(*document).read();
    } catch (const MovieError& error) {
        return Failure{error.what()};
    }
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
