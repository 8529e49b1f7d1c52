#include "system/ui/UIRegistry.h"

#include "foundation/Log.h"
#include "loading/XResourceLoader.h"
#include "platform/movie/MovieLibrary.h"
#include "shell/Properties.h"

namespace mirel::ui {

void UIRegistry::registerSkin(const std::string& package, const std::string& url) {
    if (contains(_packages, package))
        return;
    _packages.insert(_packages.begin(), package);
    // The package that is built into the application has no address.
    if (url.empty())
        return;
    ++_loadsOutstanding;
    loading::XResourceLoader::getInstance().loadLibrary(url, {this, &UIRegistry::onLibraryLoaded},
                                                        loading::LoadPriority::CONCURRENT);
}

void UIRegistry::onLibraryLoaded() {
    if (--_loadsOutstanding > 0)
        return;
    for (const auto& [className, onSuccess] : std::exchange(_pendingRequests, {}))
        autoRetryGetSkin(className, onSuccess);
    checkAllSkinsLoaded();
}

void UIRegistry::checkAllSkinsLoaded(Callback<> onLoaded) {
    _allLoadedCallbacks.push_back(std::move(onLoaded));
    if (!isAllSkinsLoaded())
        return;
    for (const auto& callback : std::exchange(_allLoadedCallbacks, {}))
        callback();
}

std::string UIRegistry::resolve(const std::string& className) {
    if (const auto known = _resolved.find(className); known != _resolved.end())
        return known->second;
    for (const std::string& package : _packages)
        if (const std::string fullName = package + "." + className;
            display::MovieLibrary::instance().has(fullName))
            return _resolved[className] = fullName;
    return {};
}

std::shared_ptr<display::DisplayObject> UIRegistry::getSkin(const std::string& className) {
    const auto skin = display::MovieLibrary::instance().createClip(resolve(className));
    // There the device has a back key, which presses the button.
    if (auto* back = skin ? skin->find("back_btn") : nullptr;
        back && shell::Properties::instance().onAndroid())
        back->setAlpha(0);
    return skin;
}

std::shared_ptr<display::BitmapData> UIRegistry::getBitmapData(const std::string& className) {
    return display::MovieLibrary::instance().createBitmapData(resolve(className));
}

bool UIRegistry::autoRetryGetSkin(const std::string& className, SkinCallback onSuccess) {
    if (const auto skin = getSkin(className)) {
        onSuccess(skin);
        return true;
    }
    if (isAllSkinsLoaded())
        Log::warn("UIRegistry: no library has the skin " + className + " so far");
    _pendingRequests.emplace_back(className, std::move(onSuccess));
    return false;
}

} // namespace mirel::ui
