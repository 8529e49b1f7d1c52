#pragma once

#include "base/Instances.h"
#include "model/content/Codec.h"
#include "system/ui/IModule.h"

namespace mirel::ui {

/// A row of the table "UIDefinition": one library of skins.
class UIDefinition : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    std::string packageName;
    /// The movie's name in the content manifest.
    std::string swfUrl;
};

/// The table "UIDefinition".
class UIDefinitionCodec : public model::Codec<UIDefinition> {
public:
    UIDefinition& getUIDefinition(std::string_view uid) { return getItem(uid); }
};

/// Brings the libraries that the content lists to the skin registry.
class UIDefinitionModule : public IModule, public Singleton<UIDefinitionModule> {
public:
    void setup() override;
    /// Only the first call counts.
    void registerSkins();

    UIDefinitionCodec& uiDefinitionCodec() { return _uiDefinitionCodec; }

private:
    UIDefinitionCodec _uiDefinitionCodec;
    bool _registered = false;
};

} // namespace mirel::ui
