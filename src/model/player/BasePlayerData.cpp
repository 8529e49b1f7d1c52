/*
 * Stores the player's numbers by key and works out levels from experience points. A write passes
 * through setScalar, which stores the value, calls the subclass hook onScalarStored at once and
 * restarts a timer; when the writes pause, announceChange dispatches CHANGE. The level functions
 * read their limits from the graduation codec that the Model holds.
 */
#include "model/player/BasePlayerData.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "model/Model.h"
#include "model/content/LevelGraduationCodec.h"

#include <cmath>

namespace mirel::model {

namespace {

LevelGraduationCodec& levels() {
    return Model::instance().levelGraduationCodec();
}

} // namespace

std::string PlayerItem::toString() const {
    return std::to_string(quantity) + "*" + type->uid;
}

BasePlayerData::BasePlayerData(std::shared_ptr<game::PlayerQuests> quests)
    : _changeQuiesce(this, &BasePlayerData::announceChange, 100ms), _quests(std::move(quests)) {}

BasePlayerData::~BasePlayerData() = default;

void BasePlayerData::setScalar(std::string_view key, double value) {
    value = std::max(value, 0.0);
    const auto* stored = _scalars.find(key);
    // A first write of 0 still goes through, because an absent key is not the same as a stored 0.
    if (stored && *stored == value)
        return;
    _scalars[key] = value;
    onScalarStored(std::string(key));
    _changeQuiesce.reset();
}

double BasePlayerData::getScalar(std::string_view key) const {
    const auto* stored = _scalars.find(key);
    return stored && !std::isnan(*stored) ? *stored : 0;
}

Holding BasePlayerData::has(std::string_view requirement) const {
    const auto parts = split(requirement, "*");
    if (parts.size() > 1)
        return {hasScalarAt(parts[1], toNumber(parts[0])), parts[1]};
    // The qualified call skips a subclass's override, so amounts held back there do not count
    // against a bare uid.
    if (BasePlayerData::getScalar(requirement) > 0)
        return {true, std::string(requirement)};
    return {};
}

std::uint32_t BasePlayerData::getLevelStartXP() const {
    return getXPStartForLevel(toUint(getScalar("LEVEL")));
}

std::uint32_t BasePlayerData::getLevelEndXP() const {
    return getXPEndForLevel(toUint(getScalar("LEVEL")));
}

void BasePlayerData::announceChange() {
    dispatchEvent(Event::CHANGE);
}

std::uint32_t BasePlayerData::getXPStartForLevel(std::uint32_t level) {
    // Levels 0 and 1 both start at 0, which also keeps level - 1 from wrapping round.
    return level <= 1 ? 0 : getXPEndForLevel(level - 1);
}

std::uint32_t BasePlayerData::getXPEndForLevel(std::uint32_t level) {
    return levels().getLevel(level).endXp;
}

std::uint32_t BasePlayerData::getEnergyMaxForLevel(std::uint32_t level) {
    return levels().getLevel(level).maxEnergy;
}

std::uint32_t BasePlayerData::findLevelForXP(std::uint32_t xp) {
    const auto length = levels().getLength();
    // A level's end is exclusive: with ends at 100 and 250, 99 XP is level 1 and 100 XP is level
    // 2. The last level is the fallback, so its end is not read.
    for (std::uint32_t level = 1; level < length; ++level)
        if (getXPEndForLevel(level) > xp)
            return level;
    return length;
}

} // namespace mirel::model
