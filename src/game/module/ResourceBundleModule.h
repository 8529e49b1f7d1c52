#pragma once

#include "base/Callback.h"
#include "base/Instances.h"
#include "model/content/Codec.h"
#include "system/ui/IModule.h"

#include <deque>

namespace mirel::loading {

/// A row of the table "ResourceBundle": the files that a place needs. An entry of its lists is the uid of
/// another bundle, the path of a content file, or that of a folder.
class ResourceBundleType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// Downloaded behind the loading screen.
    Strings requiredFiles;

    /// Downloaded during play.
    Strings backgroundFiles;
};

class ResourceBundleCodec : public model::Codec<ResourceBundleType> {};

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
