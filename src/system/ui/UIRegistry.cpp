/*
 * Finds skins and bitmaps by bare class name across the registered packages, and keeps requests
 * that came before their library. Two counters drive the waiting: registering a library with an
 * address raises the total, and its answer, good or bad, raises the loaded count. When they meet,
 * pending requests are tried again, then the waiting callbacks run, and after that failed
 * libraries are reported. A retry lowers the loaded count again, so the same sequence repeats.
 */
#include "system/ui/UIRegistry.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "loading/XResourceLoader.h"
#include "platform/movie/MovieLibrary.h"
#include "system/ui/ErrorPopup.h"
#include "uiBase/Skin.h"

#include <fmt/format.h>

namespace mirel::ui {

using display::MovieLibrary;

void UIRegistry::onCreated() {
    declareSkins();
}

void UIRegistry::registerSkin(const std::string& package, const std::string& url) {
    if (contains(_packages, package))
        return;
    // Goes to the front because `resolve` takes the first match, which lets a newer package
    // override an older one.
    _packages.insert(_packages.begin(), package);
    if (url.empty())
        return;

    // Counted before the load starts, so the registry does not pass for complete while the library
    // is on its way.
    ++_totalCount;
    loadLibrary(url);
}

void UIRegistry::loadLibrary(const std::string& url) {
    const auto countLater = [this, url](const loading::XResource& library) {
        if (!library.success()) {
            Log::error(fmt::format("The UI library {} cannot be used: {}", url, library.errorMessage()));
            _failed.push_back(url);
        }
        // A library that is in memory answers at once, and must not pass for the last of a series.
        Clock::schedule({this, &UIRegistry::onLibraryLoaded}, 0ms);
    };
    loading::XResourceLoader::instance().loadLibrary(url, {this, countLater},
                                                     loading::LoadPriority::CONCURRENT);
}

void UIRegistry::onLibraryLoaded() {
    ++_loadedCount;
    if (!isAllSkinsLoaded())
        return;
    checkPendingSkins();
    // Without its skins the game shows no interface at all, so the player is told and may try again.
    if (!_failed.empty())
        create<ContentErrorPopup>(_failed, Callback<>{this, &UIRegistry::retryFailedLibraries});
}

void UIRegistry::retryFailedLibraries() {
    // The list is emptied first, since a library that fails again is added to it anew.
    for (const std::string& url : std::exchange(_failed, {})) {
        // Takes back the count of the failed attempt. With 5 libraries and 2 failures the count
        // falls from 5 to 3, and reaches 5 again when both have answered.
        --_loadedCount;
        loadLibrary(url);
    }
}

std::string UIRegistry::resolve(const std::string& className) {
    if (const auto known = _resolved.find(className); known != _resolved.end())
        return known->second;
    for (const std::string& package : _packages) {
        // Just hits are remembered. A class that is not found is searched for again next time, as
        // a later library may bring it.
        if (const std::string fullName = package + "." + className; MovieLibrary::instance().has(fullName))
            return _resolved[className] = fullName;
    }
    return {};
}

std::shared_ptr<display::DisplayObject> UIRegistry::getSkin(const std::string& className) {
    const auto skin = MovieLibrary::instance().createClip(resolve(className));
    // Those devices have a back key, which presses the button.
    if (skin && shell::Properties::instance().onAndroid()) {
        if (auto* backButton = skin->find("back_btn"))
            backButton->setAlpha(0);
    }
    return skin;
}

std::shared_ptr<display::BitmapData> UIRegistry::getBitmapData(const std::string& className) {
    return MovieLibrary::instance().createBitmapData(resolve(className));
}

bool UIRegistry::autoRetryGetSkin(const std::string& className, SkinCallback onSuccess) {
    if (const auto skin = getSkin(className)) {
        onSuccess(skin);
        return true;
    }
    // Warns when no outstanding library could still supply the skin. The request is queued all the
    // same, for a library that may be registered later.
    if (_totalCount > 0 && isAllSkinsLoaded())
        Log::warn("No UI library has the skin " + className);
    _pending.push_back({className, std::move(onSuccess)});
    return false;
}

void UIRegistry::checkPendingSkins() {
    // Requests that miss again are put back into `_pending` by `autoRetryGetSkin`, so the loop
    // runs over the list taken out beforehand.
    for (const auto& [className, onSuccess] : std::exchange(_pending, {})) {
        if (onSuccess)
            autoRetryGetSkin(className, onSuccess);
    }
    checkAllSkinsLoaded();
}

void UIRegistry::checkAllSkinsLoaded(Callback<> onAllLoaded) {
    _onAllLoaded.push_back(std::move(onAllLoaded));
    if (!isAllSkinsLoaded())
        return;
    // Taken out before they run, so each callback runs once, and one that adds another does not
    // disturb the loop. With no library registered the counters are equal at 0, and a callback
    // runs immediately.
    for (const auto& callback : std::exchange(_onAllLoaded, {}))
        callback();
}

} // namespace mirel::ui
