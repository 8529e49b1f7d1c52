/*
 * Hands the model the two codecs that cast the rows of "Avatars" and "Animations".
 */
#include "game/module/avatar/AvatarModule.h"

#include "model/Model.h"

namespace mirel::game {

void AvatarModule::setup() {
    model::Model::instance().setCastingRule("Avatars", _avatarCodec);
    model::Model::instance().setCastingRule("Animations", _animationCodec);
}

} // namespace mirel::game
