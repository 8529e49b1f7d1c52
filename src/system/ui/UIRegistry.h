#pragma once

#include "base/Instances.h"
#include "system/ui/UIHooks.h"

namespace mirel::ui {

/// Where code asks for a skin by its bare class name, and where modules find their hooks.
// TODO: load the libraries, and serve waiting requests when the last of them is in.
class UIRegistry : public Tracked, public Singleton<UIRegistry> {
public:
    using SkinCallback = Callback<void(const std::shared_ptr<display::DisplayObject>&)>;

    UIHooks& hooks() { return _hooks; }
    UIRepositionNotifier& layoutNotifier() { return _layoutNotifier; }

    /// The first registration of a package stays.
    void registerSkin(const std::string& package, const std::string& url);

    /// A new instance from the newest package that has the class; null when none has.
    std::shared_ptr<display::DisplayObject> getSkin(const std::string& className);
    /// Answers whether the callback has already run.
    bool autoRetryGetSkin(const std::string& className, SkinCallback onSuccess);

private:
    friend class mirel::Factory;
    UIRegistry() = default;

    UIHooks _hooks;
    UIRepositionNotifier _layoutNotifier;
    Strings _packages;
};

} // namespace mirel::ui
