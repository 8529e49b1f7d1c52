#pragma once

#include "engine/place/GameObject.h"
#include "platform/Time.h"

namespace mirel::game {

class AvatarArtHandler;
class AvatarBehaviorHandler;
class AvatarType;
class Queue;

/// A character that lives in the place. It only stands there until `init` has told it who it is.
class AvatarObject : public engine::GameObject {
public:
    static constexpr std::string_view OBJ_TYPE = "AvatarObject";
    /// How the "O_NEWOBJ" tag names this class.
    static constexpr std::string_view CLASS_NAME =
        "com.jastrel.tessark.game.module.avatar.object.AvatarObject";
    static constexpr std::string_view PLAY_ANIMATION_COMMAND = "playAnimation";

    static constexpr std::string_view STATE_FREE = "free";
    static constexpr std::string_view STATE_FOLLOW = "follow";
    static constexpr std::string_view STATE_NPC = "npc";
    static constexpr std::string_view STATE_WORK = "work";
    static constexpr std::string_view STATE_GOING_TO_WORK = "goWork";

    static constexpr std::string_view ANIM_IDLE = "anim_idle";
    static constexpr std::string_view ANIM_WALK = "anim_walk";
    static constexpr std::string_view ANIM_RUN = "anim_run";

    /// The special indicators. Any other class is the normal one, which gives way to these.
    static constexpr std::string_view BUCKETS_INDICATOR_CLASS = "BucketsIndicator";
    static constexpr std::string_view NPC_BARN_RAISING_INDICATOR_CLASS = "NPCBarnRaisingIndicator";

    explicit AvatarObject(Setup setup);
    ~AvatarObject() override;

    void init(std::string uid, double scale = 1, bool isUserAvatar = false, bool isWorker = false,
              bool isNPC = false, std::string_view state = STATE_FREE);
    bool clientEvent(std::string_view operation, const engine::TagFields& arguments) override;
    void dispose() override;

    std::string_view objType() const override { return OBJ_TYPE; }
    /// Its row in the table "Avatars".
    const std::string& objectUID() const { return _objectUID; }
    std::string contentUid() const override { return _objectUID; }
    const AvatarType& type() const;
    bool isWorker() const { return _isWorker; }
    bool isNPC() const { return _isNPC; }

    const std::string& avatarState() const { return _state; }
    void setAvatarState(std::string_view state) { _state = state; }
    /// Both are null before `init` and after `dispose`.
    AvatarBehaviorHandler* behaviorHandler() const { return _behaviorHandler.get(); }
    Queue* actionQueue() const { return _actionQueue.get(); }

    /// The player tapped it, or the indicator over it.
    void clicked();
    void showLabelFlytext();
    void rewardBuckets();

    /// Turns left or right, toward that point of world pixels.
    void lookAtPoint(double x, double y);
    void pathDirectionChange(double x, double y) override;
    void playAnimation(std::string_view animation);
    std::string currentAnimation() const;
    /// The seconds of one run; 0 unless it is shown as an animated image.
    double getCurrentAnimationTotalTime() const;
    void scaleObject(double scaleX, double scaleY, Millis duration);

    void addIndicator(std::string_view indicatorClass);
    void removeIndicator(bool removeSpecial = false);
    const std::string& normIndicatorType() const { return normalIndicatorType; }

    void addedToView() override;
    void removedFromView() override;
    void disposeVisual() override;
    bool keepsVisualWhenSorted() const override;

    /// The tile around which it wanders.
    Point spawnPoint;
    int barnRaisingIndicatorId = 0;

private:
    bool showsSpecialIndicator() const { return bucketIndicatorId != 0 || barnRaisingIndicatorId != 0; }
    void removeSpecialIndicators();

    std::string _objectUID;
    std::string _state;
    bool _isUserAvatar = false;
    bool _isWorker = false;
    bool _isNPC = false;
    std::shared_ptr<AvatarArtHandler> _artHandler;
    std::shared_ptr<AvatarBehaviorHandler> _behaviorHandler;
    std::shared_ptr<Queue> _actionQueue;
};

} // namespace mirel::game
