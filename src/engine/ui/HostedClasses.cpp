#include "engine/ui/HostedMovie.h"
#include "game/module/editMode/MobileBuildButtons.h"
#include "hud/MouseCursor.h"

namespace mirel::engine {
namespace {

using Hosted = std::shared_ptr<display::DisplayObjectContainer>;

template <class T>
Hosted makeHosted() {
    return create<T>();
}

constexpr std::pair<std::string_view, Hosted (*)()> HOSTED_CLASSES[] = {
    {"kt_proj05.UI.MouseCursor", makeHosted<hud::MouseCursor>},
    {game::MobileBuildButtons::CLASS_NAME, makeHosted<game::MobileBuildButtons>},
};

} // namespace

std::shared_ptr<display::DisplayObjectContainer> createHostedClass(std::string_view className) {
    for (const auto& [name, make] : HOSTED_CLASSES) {
        if (name == className)
            return make();
    }
    // TODO: remove once the table has the HUD and its widgets.
    if (className.starts_with("kt_proj05.UI.") || className.ends_with(".HUD"))
        return create<display::Sprite>();
    return nullptr;
}

} // namespace mirel::engine
