#pragma once

#include "base/Instances.h"
#include "system/ui/UIHooks.h"

namespace mirel::display {
class BitmapData;
}

namespace mirel::ui {

/// Where code asks for a skin by its bare class name, and where modules find their hooks.
class UIRegistry : public Tracked, public Singleton<UIRegistry> {
public:
    using SkinCallback = Callback<void(const std::shared_ptr<display::DisplayObject>&)>;

    UIHooks& hooks() { return _hooks; }
    UIRepositionNotifier& layoutNotifier() { return _layoutNotifier; }

    /// The first registration of a package stays.
    void registerSkin(const std::string& package, const std::string& url);

    /// A new instance from the newest package that has the class; null when none has.
    std::shared_ptr<display::DisplayObject> getSkin(const std::string& className);
    std::shared_ptr<display::BitmapData> getBitmapData(const std::string& className);
    /// Answers whether the callback has already run. Otherwise it is tried again when the last library is in.
    bool autoRetryGetSkin(const std::string& className, SkinCallback onSuccess);

    /// A library that failed to load counts as finished.
    bool isAllSkinsLoaded() const { return _loadsOutstanding == 0; }
    /// Runs the callback as soon as that holds, which may be at once.
    void checkAllSkinsLoaded(Callback<> onLoaded = {});

private:
    friend class mirel::Factory;
    UIRegistry() = default;
    void onLibraryLoaded();
    /// The full name, which stays the same once it is found; empty for none.
    std::string resolve(const std::string& className);

    UIHooks _hooks;
    UIRepositionNotifier _layoutNotifier;
    Strings _packages;
    StringMap<std::string> _resolved;
    int _loadsOutstanding = 0;
    std::vector<std::pair<std::string, SkinCallback>> _pendingRequests;
    std::vector<Callback<>> _allLoadedCallbacks;
};

} // namespace mirel::ui
