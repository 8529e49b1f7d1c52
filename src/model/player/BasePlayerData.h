#pragma once

#include "base/Events.h"
#include "base/OrderedMap.h"
#include "foundation/Quiesce.h"
#include "model/content/PlayerScalarItemType.h"
#include "model/player/IStoreScalars.h"

namespace mirel::game {
class PlayerQuests;
}

namespace mirel::model {

/// A scalar's row with the amount that the player has of it.
struct PlayerItem {
    /// For example "3*GOLD".
    std::string toString() const;

    PlayerScalarItemType* type = nullptr;
    std::int32_t quantity = 0;
};

/// A store of scalars that sends "change" 100 ms after the last write of a burst.
class BasePlayerData : public EventDispatcher, public IStoreScalars {
public:
    ~BasePlayerData() override;

    game::PlayerQuests& quests() { return *_quests; }

    /// A negative value is stored as 0.
    void setScalar(std::string_view key, double value) override;
    double getScalar(std::string_view key) const override;
    /// A count is tested against the shown amount, a bare uid against the stored one.
    Holding has(std::string_view requirement) const override;
    bool hasScalarAt(std::string_view uid, double amount) const { return getScalar(uid) >= amount; }

    std::uint32_t getLevelStartXP() const;
    std::uint32_t getLevelEndXP() const;

    virtual std::vector<PlayerItem> getListByTag(std::string_view tag = {}) const = 0;

protected:
    explicit BasePlayerData(std::shared_ptr<game::PlayerQuests> quests);

    /// Runs inside setScalar, when the stored value has changed.
    virtual void onScalarStored(const std::string& key) = 0;
    /// Runs when a burst of changes has ended.
    virtual void announceChange();

    static std::uint32_t getXPStartForLevel(std::uint32_t level);
    static std::uint32_t getXPEndForLevel(std::uint32_t level);
    static std::uint32_t getEnergyMaxForLevel(std::uint32_t level);
    static std::uint32_t findLevelForXP(std::uint32_t xp);

    OrderedMap<double> _scalars;
    Quiesce _changeQuiesce;

private:
    std::shared_ptr<game::PlayerQuests> _quests;
};

} // namespace mirel::model
