#include "system/ui/UIRegistry.h"

#include "platform/movie/MovieLibrary.h"

namespace mirel::ui {

void UIRegistry::registerSkin(const std::string& package, const std::string&) {
    if (!contains(_packages, package))
        _packages.insert(_packages.begin(), package);
}

std::shared_ptr<display::DisplayObject> UIRegistry::getSkin(const std::string& className) {
    for (const std::string& package : _packages) {
        if (auto skin = display::MovieLibrary::instance().createClip(package + "." + className))
            return skin;
    }
    return nullptr;
}

bool UIRegistry::autoRetryGetSkin(const std::string& className, SkinCallback onSuccess) {
    const auto skin = getSkin(className);
    if (skin)
        onSuccess(skin);
    return skin != nullptr;
}

} // namespace mirel::ui
