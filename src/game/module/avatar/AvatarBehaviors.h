#pragma once

#include "base/Text.h"
#include "foundation/Quiesce.h"

#include <deque>

namespace mirel::game {

class AvatarObject;
class AvatarType;

/// A way of passing the time. One instance serves every avatar.
class IAvatarBehavior {
public:
    virtual ~IAvatarBehavior() = default;

    /// `entry` is the text by which the avatar's row names the behaviour.
    virtual void performBehavior(AvatarObject& avatar, const std::string& entry) = 0;
    virtual void endBehavior(AvatarObject& avatar) = 0;
};

/// "idle": stands still.
class AvatarBehavior_Idle : public IAvatarBehavior, public Singleton<AvatarBehavior_Idle> {
public:
    void performBehavior(AvatarObject& avatar, const std::string& entry) override;
    void endBehavior(AvatarObject&) override {}
};

/// "anim(uid)": plays that animation.
class AvatarBehavior_Anim : public IAvatarBehavior, public Singleton<AvatarBehavior_Anim> {
public:
    static constexpr std::string_view MARK = "anim(";

    void performBehavior(AvatarObject& avatar, const std::string& entry) override;
    void endBehavior(AvatarObject& avatar) override;
};

/// "wander": strolls from spot to spot around the spawn point, and rests at each.
class AvatarBehavior_Wander : public Tracked,
                              public IAvatarBehavior,
                              public Singleton<AvatarBehavior_Wander> {
public:
    void performBehavior(AvatarObject& avatar, const std::string& entry) override;
    void endBehavior(AvatarObject& avatar) override;

private:
    void walkToSpot(AvatarObject& avatar);
    void rest(AvatarObject& avatar);
    void sendNextOnItsWay();

    std::deque<Weak<AvatarObject>> _resting;
};

/// Switches an avatar between the behaviours of its row, at random intervals.
class AvatarBehaviorHandler : public Tracked {
public:
    AvatarBehaviorHandler(AvatarObject& avatar, const AvatarType& type);

    /// A wandering avatar stands still until the next change.
    void endWanderBehavior();
    void dispose();

private:
    void onCreated() override;
    void chooseNext();
    const std::string& drawEntry() const;

    AvatarObject& _avatar;
    Strings _entries;
    int _shortestSeconds;
    int _longestSeconds;
    std::string _previousEntry;
    int _runsInARow = 0;
    IAvatarBehavior* _current = nullptr;
    Quiesce _nextChange{this, &AvatarBehaviorHandler::chooseNext, 0ms};
};

} // namespace mirel::game
