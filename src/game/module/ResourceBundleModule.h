#pragma once

#include "base/Callback.h"
#include "base/Instances.h"
#include "model/content/ResourceBundleType.h"
#include "system/ui/IModule.h"

#include <deque>

namespace mirel::loading {

/// Brings the files of resource bundles into the asset cache before they are asked for.
class ResourceBundleModule : public Tracked, public ui::IModule, public Singleton<ResourceBundleModule> {
public:
    void setup() override;

    ResourceBundleCodec& codec() { return _codec; }

    /// Calls back once every required file has loaded or failed; at once without a bundle, without a list of
    /// content files, or when the cache holds them all.
    void loadResourceBundle(const ResourceBundleType* bundle, Callback<void()> onComplete = {});

private:
    void loadInBackground(const Strings& paths);
    void loadNextInBackground();

    ResourceBundleCodec _codec;
    std::deque<std::string> _background;
    bool _backgroundBusy = false;
};

} // namespace mirel::loading
