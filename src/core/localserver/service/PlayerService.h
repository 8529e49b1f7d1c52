#pragma once

#include "core/localserver/service/AbstractService.h"

namespace mirel::localserver {

/// Loads or creates the one player, and fills the player's buckets.
class PlayerService : public AbstractService, public Singleton<PlayerService> {
public:
    /// Reads the stored player afresh, or creates one from the content's defaults.
    void init();

    /// The player as the save's file holds it, with its scalars, client storage and buckets, apart from the
    /// one that the rules play; null while none is stored.
    static std::shared_ptr<PlayerModel> stored();

    /// For what is paid out while the world is still loading: it must add to the real player, and a new
    /// player's defaults must not overwrite it.
    void initIfNeeded();

    /// `bucket` is a place id, or a place id, ":" and a target. A reward that holds "NEXT_SS" is not kept: it
    /// counts up the scalar of its own name.
    void addRewardToBucket(const std::string& bucket, const std::string& reward);

    /// The same without that exception.
    void addBucket(const std::string& bucket, const std::string& reward);

private:
    static void fill(PlayerModel& record);
    void load(std::shared_ptr<PlayerModel> record);
    void createDefaultPlayer();
};

/// The player's named numbers. An absent scalar reads 0, and a change that would leave no finite number is
/// logged and skipped.
class ScalarsService : public AbstractService, public Singleton<ScalarsService> {
public:
    double getScalar(std::string_view uid) const { return player().scalars().get(uid); }

    /// A set does not reach the client; an addition does, in the reply's delta.
    void setScalar(const std::string& uid, double value) { player().scalars().set(uid, value); }
    void addScalar(const std::string& uid, double amount) { player().scalars().add(uid, amount); }

    /// Reaches the client, and changes nothing here.
    void addMockScalar(const std::string& text, double value = 1) { player().scalars().addMock(text, value); }

    void removeScalar(const std::string& uid) { player().scalars().remove(uid); }

    /// Brings each regenerating scalar (a row with a `regenRate`, a `maxScalar` and a `lastTimeScalar`) up
    /// to now: a unit for every `regenRate` seconds since its last regeneration, up to its maximum's amount.
    /// The time of the last one is the scalar that `lastTimeScalar` names, in epoch seconds; it is set, not
    /// added, so it stays out of the reply's delta. A save from before regeneration, without that time,
    /// starts counting now. Answers the clocks, by name.
    Value regenerate();
    /// Only what `regenerate` does to the clocks of scalars at their maximum, which every command does first:
    /// such a clock stays within one period of now, so that the first unit after a spend comes within one,
    /// and not at once for all the time that the scalar stood full.
    void windFullClocks();
};

/// The texts and numbers that the client keeps in the save.
class ClientStorageService : public AbstractService, public Singleton<ClientStorageService> {
public:
    bool has(std::string_view attribute) const { return player().clientStorage().has(attribute); }

    /// The number 0 when absent.
    Value getClientStorage(std::string_view attribute) const;

    void setClientStorageString(const std::string& attribute, std::string text);
    void setClientStorageNumber(const std::string& attribute, double number);
    void deleteClientStorage(const std::string& attribute);

    /// Lets a character say a one-time line again once its requirements have lapsed and are met anew.
    void clearStaleInteractionMarks();
};

} // namespace mirel::localserver
