#pragma once

#include "engine/ui/UIElement.h"

namespace mirel::engine {

/// A UI element that hosts a movie.
// TODO: the loader and the calls into the movie.
class UIMovieRef : public UIElement {
public:
    void sendDataToMovie(const std::string& /*method*/, const std::string& /*data*/) {}
};

} // namespace mirel::engine
