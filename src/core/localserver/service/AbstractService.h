#pragma once

#include "base/Instances.h"
#include "core/localserver/CommandContext.h"
#include "core/localserver/config/GameConstants.h"
#include "core/localserver/model/PlaceModel.h"
#include "core/localserver/model/PlayerModel.h"

namespace mirel::localserver {

class AvatarService;
class BuildableService;
class ClientStorageService;
class ConditionService;
class InventoryService;
class PlaceService;
class RewardService;
class ScalarsService;
class TransactionService;

/// The base of all that works on behalf of the running command: it reaches the command's context, the one
/// player and the current place. Commands run one at a time, which is what makes sharing them safe.
///
/// A rule need not undo anything: when a command fails, the journal puts every model back as it was.
class AbstractService : public Tracked {
public:
    static CommandContext& commandContext();
    static void setCommandContext(std::shared_ptr<CommandContext> context);

    /// Records a failure. It stops nothing by itself, and the reply carries the last one recorded.
    static void fail(CommandStatus status, Value reason = {});
    static bool isSuccess() { return commandContext().getResult().isSuccess(); }

    /// Sets the reply's `result`.
    static void reply(Value data) { commandContext().getResult().data(std::move(data)); }

    /// Empty until "player.get" has loaded or created the player.
    static PlayerModel& player();
    static bool isPlayerLoaded();

    /// Names the still empty player. Only the first call counts.
    static void setPlayer(const std::string& playerId);

    /// The current place. Aborts the command with PLACE_NOT_FOUND while there is none.
    static PlaceModel& place();
    static bool hasPlace();

    /// The place that the command named, else the player's current place.
    static std::string getPlaceId();
    static void setPlaceId(Value placeId);

    /// The other way round: the player's current place, else the one that the command named.
    static std::string currentPlaceId();

    /// The uids of the quest conditions that the command is to count.
    static Strings getConditions();

    /// The model's time.
    static EpochMs now();

    /// The same in epoch seconds, rounded up.
    static double nowInSeconds();

    static ScalarsService& scalars();
    static ClientStorageService& clientStorage();
    static InventoryService& inventory();
    static TransactionService& transactions();
    static PlaceService& places();
    static RewardService& rewards();
    static BuildableService& buildables();
    static AvatarService& avatars();
    static ConditionService& conditions();

protected:
    /// These are undone with the rest of a command that fails.
    static void setLoadedPlayer(std::shared_ptr<PlayerModel> player);
    static void setPlace(std::shared_ptr<PlaceModel> place);
};

} // namespace mirel::localserver
