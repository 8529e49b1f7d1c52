#pragma once

#include "base/Instances.h"
#include "model/content/AvatarType.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// The catalogue of the characters that walk the world.
class AvatarModule : public ui::IModule, public Singleton<AvatarModule> {
public:
    void setup() override;

    AvatarCodec& avatarCodec() { return _avatarCodec; }
    AnimationCodec& animationCodec() { return _animationCodec; }

private:
    AvatarCodec _avatarCodec;
    AnimationCodec _animationCodec;
};

} // namespace mirel::game
