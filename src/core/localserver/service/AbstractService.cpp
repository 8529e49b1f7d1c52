/*
 * Holds the state that every service shares and hands it out through static methods. The context,
 * player and place live in one singleton, so a change made through one service is seen by all the
 * others. Player and place are replaced through the journal of LogService, while the context is
 * set directly. The place id travels separately, as an item in the command's context that is
 * filled in on first use.
 */
#include "core/localserver/service/AbstractService.h"

#include "core/localserver/service/InventoryService.h"
#include "core/localserver/service/PlaceService.h"
#include "core/localserver/service/PlayerService.h"
#include "core/localserver/service/reward/RewardService.h"
#include "core/localserver/service/rules/AvatarService.h"
#include "core/localserver/service/rules/BuildableService.h"
#include "core/localserver/service/rules/ConditionService.h"
#include "model/Model.h"

namespace mirel::localserver {

namespace {

/// What every service shares.
struct ServerState : Tracked, Singleton<ServerState> {
    // Starts as an empty context, so that commandContext() has something to dereference before the
    // first setCommandContext().
    std::shared_ptr<CommandContext> commandContext = std::make_shared<CommandContext>();
    std::shared_ptr<PlayerModel> player;
    bool isPlayerLoaded = false;
    std::shared_ptr<PlaceModel> place;

    // T is deduced from both arguments, so the value must have exactly the member's type. An
    // assignment that bypasses this is not journaled.
    template <class T>
    void replace(T ServerState::*member, T value) {
        LogService::instance().assign(*this, this->*member, std::move(value));
    }
};

ServerState& state() {
    return ServerState::instance();
}

} // namespace

CommandContext& AbstractService::commandContext() {
    return *state().commandContext;
}

// The context must not be null, because commandContext() dereferences it unchecked.
void AbstractService::setCommandContext(std::shared_ptr<CommandContext> context) {
    state().commandContext = std::move(context);
}

void AbstractService::fail(CommandStatus status, Value reason) {
    commandContext().setResultWithStatus(status, std::move(reason));
}

// Creates a player with an empty id when there is none, so the reference is always valid; a later
// setPlayer() with a real id then has no effect. Fetch it again after setLoadedPlayer(), which
// puts another object in its place.
PlayerModel& AbstractService::player() {
    setPlayer("");
    return *state().player;
}

bool AbstractService::isPlayerLoaded() {
    return state().isPlayerLoaded;
}

void AbstractService::setPlayer(const std::string& playerId) {
    if (!state().player)
        state().player = std::make_shared<PlayerModel>(playerId);
}

// Both fields go through the journal, so a failed command takes back the player and the flag
// together.
void AbstractService::setLoadedPlayer(std::shared_ptr<PlayerModel> player) {
    state().replace(&ServerState::player, std::move(player));
    state().replace(&ServerState::isPlayerLoaded, true);
}

PlaceModel& AbstractService::place() {
    if (!hasPlace())
        throw CommandAborted(GameStatus::PLACE_NOT_FOUND, "no place is loaded");
    return *state().place;
}

bool AbstractService::hasPlace() {
    return state().place != nullptr;
}

void AbstractService::setPlace(std::shared_ptr<PlaceModel> place) {
    state().replace(&ServerState::place, std::move(place));
}

// The fallback is stored in the context: if the player moves from "a" to "b" later in the same
// command, this still answers "a", while currentPlaceId() answers "b".
std::string AbstractService::getPlaceId() {
    if (!commandContext().hasStorageItem(GameConstants::STORAGE_PLACE_ID))
        setPlaceId(textOrNull(player().currentPlace()));
    return commandContext().getStorageItem(GameConstants::STORAGE_PLACE_ID).toText();
}

void AbstractService::setPlaceId(Value placeId) {
    commandContext().setStorageItem(GameConstants::STORAGE_PLACE_ID, std::move(placeId));
}

std::string AbstractService::currentPlaceId() {
    return player().currentPlace().empty() ? getPlaceId() : player().currentPlace();
}

// The uids arrive as one comma-separated text: "q1,q2" gives "q1" and "q2", and null gives an
// empty list.
Strings AbstractService::getConditions() {
    const Value& conditions = commandContext().getStorageItem(GameConstants::STORAGE_CONDITIONS);
    return conditions.isNull() ? Strings() : split(conditions.toText(), ",");
}

EpochMs AbstractService::now() {
    return model::Model::instance().time();
}

double AbstractService::nowInSeconds() {
    return std::ceil(now() / 1000);
}

ScalarsService& AbstractService::scalars() {
    return ScalarsService::instance();
}

ClientStorageService& AbstractService::clientStorage() {
    return ClientStorageService::instance();
}

InventoryService& AbstractService::inventory() {
    return InventoryService::instance();
}

TransactionService& AbstractService::transactions() {
    return TransactionService::instance();
}

PlaceService& AbstractService::places() {
    return PlaceService::instance();
}

RewardService& AbstractService::rewards() {
    return RewardService::instance();
}

BuildableService& AbstractService::buildables() {
    return BuildableService::instance();
}

AvatarService& AbstractService::avatars() {
    return AvatarService::instance();
}

ConditionService& AbstractService::conditions() {
    return ConditionService::instance();
}

} // namespace mirel::localserver
