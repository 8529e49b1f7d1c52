#pragma once

#include "base/Instances.h"
#include "core/localserver/service/AbstractService.h"

namespace mirel::model {
class Behavior;
}

namespace mirel::localserver {

enum class BehaviorType { SWAP_COMMAND, ATTACH_COMMAND, UNKNOWN };
enum class ObjectKind { AVATAR, BUILDABLE };

/// Rewards that change the world: one object swapped for another, or a buildable hung on another.
///
/// Such a reward is first only announced. The client, which knows where things stand, then asks for the
/// change.
class BehaviorService : public AbstractService, public Singleton<BehaviorService> {
public:
    static BehaviorType getBehavior(std::string_view name);

    /// What a content uid is when it stands in a place; none for a uid that cannot.
    static std::optional<ObjectKind> kindOf(const std::string& uid);

    /// The first object of that content uid in the current place, or null.
    static const ObjectModel* findPlaced(const std::string& uid);

    /// These tell the client to add or remove an object.
    static void announceNew(Value record);
    static void announceGone(ObjectId id);

    /// Does nothing for a row that is unfit, or whose object is not placed.
    void announce(const std::string& behaviorUid);

    void swap(const std::string& behaviorUid, ObjectId replaced, double x, double y);
    void attach(const std::string& behaviorUid, ObjectId target, double x, double y);

private:
    /// The row, when it is of that type and names two things that such a behaviour can work on.
    static const model::Behavior* findFit(const std::string& behaviorUid, BehaviorType type);
    static bool deferToPlaceOfQuest(const std::string& behaviorUid);
};

} // namespace mirel::localserver
