#pragma once

#include "engine/ui/MovieLoader.h"
#include "engine/ui/UIElement.h"

namespace mirel::engine {

/// A UI element that hosts a movie, beneath its own children. The movie manages its own appearance, so a
/// request to hide it takes effect only at `completeTransition`.
class UIMovieRef : public UIElement {
public:
    using UIElement::UIElement;

    MovieLoader& loader() const { return *_loader; }
    void setUrl(const std::string& url) { _loader->setUrl(url); }
    void setServerCommandPrefix(std::string prefix) { _loader->serverCommandPrefix = std::move(prefix); }
    void sendDataToMovie(const std::string& method, const std::string& data) {
        _loader->sendDataToMovie(method, data);
    }

    void setShown(bool shown, bool writeState = true) override;
    void completeTransition();
    void dispose() override;

private:
    struct Request {
        bool shown;
        bool writeState;
    };

    void onCreated() override;

    std::shared_ptr<MovieLoader> _loader = create<MovieLoader>();
    std::optional<Request> _deferred;
};

} // namespace mirel::engine
