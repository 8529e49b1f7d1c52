#pragma once

#include "base/Tracked.h"

#include <string>

namespace mirel::game {
class Consumable;
}

namespace mirel::shell {
class ICommandCall;
struct Reply;
} // namespace mirel::shell

namespace mirel::iso {

class BuildableObject;

/// Sends the commands of the world's buildables, and acts on the replies that the client must. The caller has
/// already made its change to the world, except for a new buildable, which comes with its reply.
class BuildableService : public Tracked {
public:
    static constexpr const char* CHEAT_STORE_ACTION = "cheat.buildable.store";
    static constexpr const char* CHEAT_MOVE_ACTION = "cheat.buildable.move";
    static constexpr const char* CHEAT_ROTATE_ACTION = "cheat.buildable.rotate";
    static constexpr const char* SELL_ACTION = "player.place.buildable.sell";
    static constexpr const char* STORE_ACTION = "player.place.buildable.store";
    static constexpr const char* ROTATE_ACTION = "player.place.buildable.rotate";
    static constexpr const char* MOVE_ACTION = "player.place.buildable.move";
    static constexpr const char* BOOST_ACTION = "player.place.buildable.boost";
    static constexpr const char* FINISH_STAFFING = "player.place.buildable.staffing.finish";

    /// The buildable that a command is about; null, with an error in the log, when there is none.
    static BuildableObject* require(const std::string& objectId);
    /// Whether the rules let the player move and turn it, as far as its type decides.
    static bool mayRearrange(const std::string& buildableUid);

    void storeBuildable(const std::string& placeId, const std::string& objectId);
    void sellBuildable(const std::string& placeId, const std::string& objectId);
    /// Both send the rotation that the object has now.
    void rotateBuildable(const std::string& placeId, const std::string& objectId);
    void placeBuildableAfterMove(const std::string& placeId, const std::string& objectId, double x, double y);

    void placeExistingBuildableFromStorage(const std::string& placeId, const std::string& objectId, double x,
                                           double y);
    /// Both take the rotation that the ghost has now.
    void placeNewBuildableFromStorage(const std::string& placeId, const std::string& buildableUid, double x,
                                      double y);
    void placeNewBuildableFromMarket(const std::string& placeId, const std::string& buildableUid, double x,
                                     double y);

    /// Sends nothing when no time is left, unless it is the tutorial's boost, which needs no consumable.
    void boostBuildable(const std::string& placeId, const std::string& objectId,
                        const game::Consumable* consumable, bool isTutorial = false);
    void finishStaffingBuildable(const std::string& objectId);

private:
    void placeNew(const char* action, const std::string& placeId, const std::string& buildableUid, double x,
                  double y);
    void _placeNewFromStorageSuccess(const std::string& placeId, const shell::Reply& reply, bool rotated);
    void _onBoostSuccess(shell::ICommandCall& call);
    bool _onBoostFailure(shell::ICommandCall& call);
    void _finishStaffingSuccess(shell::ICommandCall& call);
};

} // namespace mirel::iso
