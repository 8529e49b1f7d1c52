#pragma once

#include "base/Instances.h"
#include "model/content/Behavior.h"
#include "model/content/Codec.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// The table "Behavior".
class BehaviorCodec : public model::Codec<model::Behavior> {
public:
    model::Behavior& getItemType(std::string_view uid) { return getItem(uid); }
};

/// The behaviours by which the rules swap, attach and spawn objects.
class BehaviorModule : public ui::IModule, public Singleton<BehaviorModule> {
public:
    void setup() override;

    BehaviorCodec& behaviorCodec() { return _behaviorCodec; }

private:
    BehaviorCodec _behaviorCodec;
};

} // namespace mirel::game
