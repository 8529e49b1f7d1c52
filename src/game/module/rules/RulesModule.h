#pragma once

#include "base/Instances.h"
#include "model/content/Codec.h"
#include "model/content/RulesType.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// The table "Rules".
class RulesCodec : public model::Codec<model::RulesType> {
public:
    model::RulesType& getItemType(std::string_view uid) { return getItem(uid); }
};

/// Named JSON documents for the rules, such as "player_places".
class RulesModule : public ui::IModule, public Singleton<RulesModule> {
public:
    void setup() override;

    RulesCodec& rulesCodec() { return _rulesCodec; }

private:
    RulesCodec _rulesCodec;
};

} // namespace mirel::game
