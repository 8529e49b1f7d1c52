#pragma once

#include "base/Callback.h"
#include "base/Instances.h"
#include "platform/Time.h"

#include <vector>

namespace mirel::game {

class AvatarObject;

/// The characters of the current place. An empty uid stands for all of them.
// TODO: all of it. So far the place has no characters.
class AvatarManager : public Tracked, public Singleton<AvatarManager> {
public:
    std::vector<AvatarObject*> getAllAvatars() const { return {}; }
    AvatarObject* getAvatarByUID(std::string_view /*uid*/) const { return nullptr; }
    AvatarObject* getUserAvatar() const { return nullptr; }

    /// Takes null too.
    void clearQueue(AvatarObject* /*avatar*/) {}
    void playAnimationByUID(std::string_view /*animation*/, std::string_view /*uid*/) {}
    void scaleAvatar(std::string_view /*uid*/, double /*scale*/) {}
    void panToAvatar(std::string_view /*uid*/, Millis /*duration*/, Callback<> onFinished = {}) {
        onFinished();
    }
    void spliceAvatar(std::string_view /*objectId*/) {}
    void removeAllAvatars() {}
};

} // namespace mirel::game
