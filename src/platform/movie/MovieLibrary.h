#pragma once

#include "base/Instances.h"
#include "platform/display/MovieClip.h"
#include "platform/movie/Movie.h"

namespace mirel::display {

/// Makes the exports of all loaded movies creatable by full name, and knows which C++ class (skin
/// declaration) the instances of a symbol have.
class MovieLibrary : public Singleton<MovieLibrary> {
public:
    /// Builds an instance without starting it.
    using Build = std::shared_ptr<MovieClip> (*)();

    /// A row of a table of declarations: `{"Confirm_mc", MovieLibrary::build<Confirm_mc>}`.
    struct Declaration {
        std::string_view name;
        Build build;
    };

    template <std::derived_from<MovieClip> T>
    static std::shared_ptr<MovieClip> build() {
        return Factory::build<T>();
    }

    /// From now on, symbols of that bare name, and those that say they extend it, are instances of the class.
    void declare(std::initializer_list<Declaration> declarations);
    template <std::derived_from<MovieClip> T>
    void declare(std::string_view name) {
        declare({{name, build<T>}});
    }
    /// Null when nothing is declared under that name.
    Build declaration(std::string_view name) const;

    /// Where two movies export one name, the first stays.
    void add(std::shared_ptr<const Movie> movie);
    /// Parses a bundled movie and adds it.
    Result<std::shared_ptr<const Movie>> load(std::string_view bytes);

    bool has(std::string_view fullName) const { return exporterOf(fullName) != nullptr; }

    /// These answer null for an unknown name, and when the instance is no `T`.
    template <class T = MovieClip>
    std::shared_ptr<T> createClip(std::string_view fullName) const {
        const Movie* movie = exporterOf(fullName);
        return movie ? std::dynamic_pointer_cast<T>(movie->createClip(fullName)) : nullptr;
    }
    std::shared_ptr<BitmapData> createBitmapData(std::string_view fullName) const;

private:
    friend class mirel::Factory;
    MovieLibrary() = default;

    const Movie* exporterOf(std::string_view fullName) const;

    std::vector<std::shared_ptr<const Movie>> _movies;
    StringMap<Build> _declarations;
};

} // namespace mirel::display
