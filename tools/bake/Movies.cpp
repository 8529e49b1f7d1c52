#include "Bakery.h"
#include "Steps.h"
#include "platform/movie/Movie.h"
#include "platform/movie/MovieBundler.h"

namespace mirel::bake {
namespace {

constexpr std::string_view SOURCE_SUFFIX = ".movie.json";
constexpr std::string_view MOVIE_SUFFIX = ".movie";

std::string bakedName(const std::string& source) {
    return replaceFirst(source, SOURCE_SUFFIX, MOVIE_SUFFIX);
}

} // namespace

void bakeMovies(Bakery& bakery) {
    // Bundling reads each movie whole, which finds whatever is wrong in it; the game need not do that again.
    Value checked = Value::map();
    const auto bundle = [&](const std::string& source) {
        std::string bytes = *display::bundleMovie(bakery.sourcePath(source));
        checked.set(display::Movie::digestOf(bytes), (*display::Movie::parse(bytes))->outline());
        return bytes;
    };
    // One after the other, because display code belongs to one thread.
    // Hidden-object scenes are movies too, served from a folder of their own.
    for (const char* folder : {"movies", "scenes"})
        bakery.inOrder(bakery.sources(folder, SOURCE_SUFFIX),
                       [&](const std::string& source) { bakery.publish(bakedName(source), bundle(source)); });
    bakery.inOrder(bakery.sources("app", SOURCE_SUFFIX), [&](const std::string& source) {
        bakery.publishAppFile(after(bakedName(source), "/"), bundle(source));
    });
    bakery.publishAppFile(std::string(display::Movie::CHECKED_FILE), toJson(checked));
}

} // namespace mirel::bake
