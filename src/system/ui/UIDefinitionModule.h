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
    /// The library's name in the content manifest.
    std::string swfUrl;
};

class UIDefinitionCodec : public model::Codec<UIDefinition> {
public:
    UIDefinition& getUIDefinition(std::string_view uid) { return getItem(uid); }
};

/// Knows the content's skin libraries.
class UIDefinitionModule : public IModule, public Singleton<UIDefinitionModule> {
public:
    void setup() override;
    /// Has the registry load them all. Only the first call counts.
    void registerSkins();

    UIDefinitionCodec& uiDefinitionCodec() { return _uiDefinitionCodec; }

private:
    UIDefinitionCodec _uiDefinitionCodec;
    bool _hasRegistered = false;
};

} // namespace mirel::ui
