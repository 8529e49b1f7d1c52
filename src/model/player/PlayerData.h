#pragma once

#include "foundation/Clock.h"
#include "model/player/BasePlayerData.h"
#include "model/player/ClientData.h"

#include <optional>

namespace mirel::shell {
struct Reply;
}

namespace mirel::model {

/// The client's copy of the player's scalars.
///
/// A scalar has a true amount and a shown one: a reward that is still flying to the HUD is already part of
/// the first, and is held back from the second as a pending debit.
class PlayerData : public BasePlayerData {
public:
    static constexpr const char* PLAYER_NAME_SCALAR = "playerName";
    static constexpr const char* FEMALE_SCALAR = "s_genderFemale";
    static constexpr const char* MALE_SCALAR = "s_genderMale";

    /// The player's XP has reached the end of the level, while the HUD is up; its celebration is pending.
    static constexpr std::string_view LEVEL_UP = "levelUp";
    /// A credit has completed a further set of a collection. A `DataEvent` whose data is the item's uid.
    static constexpr std::string_view COLLECTION_COMPLETE = "collectionComplete";

    PlayerData();

    ClientData& clientData() { return _clientData; }

    /// The shown amount.
    double getScalar(std::string_view key) const override;
    double getTrueScalar(std::string_view key) const;
    double getPendingScalar(std::string_view key) const;
    /// Holds an amount back from display until it is credited.
    void debit(std::string_view key, std::uint32_t amount);
    void credit(std::string_view key, std::uint32_t amount);

    /// The true amounts, live: copy them before a walk that may write scalars.
    const OrderedMap<double>& getScalars() const { return _scalars; }
    /// Every held scalar whose row has the tag, amounts of 0 included. No tag lists all that have a row in
    /// the content; the empty row that a lookup made for a key that the content lacks does not count.
    std::vector<PlayerItem> getListByTag(std::string_view tag = {}) const override;
    /// Every held scalar whose row is a `Row`.
    template <class Row>
    std::vector<PlayerItem> getListBySubClass() const {
        auto items = getListByTag();
        std::erase_if(items, [](const PlayerItem& item) { return !dynamic_cast<const Row*>(item.type); });
        return items;
    }
    OrderedMap<double> getQuestScalars() const;
    /// 0 or less means that there is no limit.
    std::int32_t getInventoryLimit(const PlayerScalarItemType& item) const;

    std::uint32_t level() const;
    std::uint32_t exp() const;
    std::uint32_t getMaxEnergy() const;

    void modelInitialized();
    /// The name that the player chose, else a neutral word. Plain text, not HTML.
    std::string getName();
    /// Whether the player has given a name.
    bool hasChosenName() const;
    /// Capitalises the name and stores it with the player.
    void setName(std::optional<std::string_view> name);

    /// Shows the notices that arrived before there was a HUD to show them.
    void popNotices();

    /// A level-up popup is open or waiting, so no further one is raised.
    bool pendingLevelUp = false;
    /// A level-up popup went without its level being taken, closed by whatever cleared the screen: the level
    /// is offered again at the next change of the player.
    void levelUpWithdrawn();

private:
    void onScalarStored(const std::string& key) override;
    void announceChange() override;
    void checkLevelUp();
    /// A regenerating scalar below its maximum asks the rules for its unit when the unit is due.
    void scheduleRegeneration();
    void askForRegeneration();
    void takeRegeneration(const shell::Reply& reply);
    double levelCap() const;
    void checkCollection(std::string_view key);

    OrderedMap<double> _pending;
    std::string _name;
    /// The end of the last level for which a popup was raised: it may close before the new level arrives.
    std::uint32_t _pendingLevelXp = 0;
    ClientData _clientData;
    Clock::Id _regeneration = 0;
};

} // namespace mirel::model
