#pragma once

#include "engine/ui/MovieLoader.h"
#include "engine/ui/ToolTip.h"

namespace mirel::game {

/// A tooltip of the interaction table, drawn by a UI movie.
class MovieToolTip : public engine::IView {
public:
    /// "library address,class name". Throws without the ",".
    void setUrl(const std::string& url) { _loader->setUrl(url); }
    void sendDataToMovie(const std::string& method, const std::string& data) {
        _loader->sendDataToMovie(method, data);
    }
    void setGameData(Value data) { _loader->setGameProperties(std::move(data)); }
    void setOptionalGameData(Value data) { _loader->setOptionalGameProperties(std::move(data)); }

    std::shared_ptr<display::DisplayObject> displayObject() const override { return _loader; }

private:
    std::shared_ptr<engine::MovieLoader> _loader = create<engine::MovieLoader>();
};

} // namespace mirel::game
