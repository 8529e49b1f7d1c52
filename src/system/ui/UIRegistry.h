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

    /// Starts loading a library; one that is built into the application has no address. The first
    /// registration of a package stays.
    void registerSkin(const std::string& package, const std::string& url);

    /// A new instance from the newest package that has the class; null when none has.
    std::shared_ptr<display::DisplayObject> getSkin(const std::string& className);
    std::shared_ptr<display::BitmapData> getBitmapData(const std::string& className);

    /// Answers whether the callback has already run. Otherwise the request is tried again whenever the last
    /// outstanding library has come in.
    bool autoRetryGetSkin(const std::string& className, SkinCallback onSuccess);

    /// A library that failed to load counts as loaded.
    bool isAllSkinsLoaded() const { return _loadedCount == _totalCount; }
    /// Runs the callback once all libraries are loaded, which may be at once.
    void checkAllSkinsLoaded(Callback<> onAllLoaded = {});

private:
    friend class mirel::Factory;

    struct Request {
        std::string className;
        SkinCallback onSuccess;
    };

    UIRegistry() = default;
    void onCreated() override;

    /// The class's full name; empty when no package has it.
    std::string resolve(const std::string& className);
    void loadLibrary(const std::string& url);
    void onLibraryLoaded();
    void checkPendingSkins();
    /// Loads again the libraries that failed, when the player asks to.
    void retryFailedLibraries();

    UIHooks _hooks;
    UIRepositionNotifier _layoutNotifier;
    /// Newest first.
    Strings _packages;
    StringMap<std::string> _resolved;
    std::vector<Request> _pending;
    std::vector<Callback<>> _onAllLoaded;
    /// The addresses of the libraries that failed to load.
    Strings _failed;
    int _totalCount = 0;
    int _loadedCount = 0;
};

} // namespace mirel::ui
