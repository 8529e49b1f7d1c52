/*
 * Keeps movies in the order they were added and answers a lookup by full name from the first one
 * that exports it. Classes declared for symbols sit in a separate table by bare name, which these
 * lookups do not touch.
 */
#include "platform/movie/MovieLibrary.h"

namespace mirel::display {

void MovieLibrary::declare(std::initializer_list<Declaration> declarations) {
    // Declaring a name again replaces its class.
    for (const auto& [name, build] : declarations)
        _declarations[std::string(name)] = build;
}

MovieLibrary::Build MovieLibrary::declaration(std::string_view name) const {
    const auto found = _declarations.find(name);
    return found == _declarations.end() ? nullptr : found->second;
}

void MovieLibrary::add(std::shared_ptr<const Movie> movie) {
    _movies.push_back(std::move(movie));
}

Result<std::shared_ptr<const Movie>> MovieLibrary::load(std::string_view bytes) {
    auto movie = Movie::parse(bytes);
    // A failed parse adds nothing and reaches the caller unchanged.
    if (movie)
        add(*movie);
    return movie;
}

std::shared_ptr<BitmapData> MovieLibrary::createBitmapData(std::string_view fullName) const {
    const Movie* movie = exporterOf(fullName);
    return movie ? movie->createBitmapData(fullName) : nullptr;
}

const Movie* MovieLibrary::exporterOf(std::string_view fullName) const {
    const auto found =
        std::ranges::find_if(_movies, [&](const auto& movie) { return movie->exports(fullName); });
    return found == _movies.end() ? nullptr : found->get();
}

} // namespace mirel::display
