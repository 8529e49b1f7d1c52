#pragma once

#include "base/Instances.h"
#include "model/content/Codec.h"
#include "model/content/RulesType.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// The table "Scene".
class SceneCodec : public model::Codec<model::RulesType> {
public:
    model::RulesType& getItemType(std::string_view uid) { return getItem(uid); }
};

/// Named JSON documents about scenes. No game sets this module up, so its table stays empty.
class SceneModule : public ui::IModule, public Singleton<SceneModule> {
public:
    void setup() override;

    SceneCodec& sceneCodec() { return _sceneCodec; }

private:
    SceneCodec _sceneCodec;
};

} // namespace mirel::game
