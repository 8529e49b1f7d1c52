/*
 * Adds pending amounts, the name, level-ups and regeneration to the scalar store. getTrueScalar
 * gives what is stored; getScalar takes off what debit holds back until credit releases it. A
 * stored change informs the conditions at once, while announceChange runs after a burst: it checks
 * for a level-up, plans the next regeneration and then dispatches CHANGE. The regeneration reply
 * writes scalars, which restarts that cycle.
 */
#include "model/player/PlayerData.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "foundation/ICommandCall.h"
#include "foundation/Log.h"
#include "model/Model.h"
#include "model/Upward.h"
#include "model/condition/ConditionManager.h"
#include "model/content/CollectionType.h"
#include "model/content/CoreCodecs.h"
#include "model/content/QuestType.h"
#include "model/player/PlayerQuests.h"
#include "model/player/WorldModel.h"

namespace mirel::model {

namespace {

/// "aNNa maRIE" becomes "Anna Marie". A name of one letter stays as it is.
std::string capitalised(std::string_view name) {
    if (characterCount(name) <= 1)
        return std::string(name);
    auto words = split(name, " ");
    for (auto& word : words) {
        // The rest of the word starts at the initial's own size rather than at 1, so a first
        // letter that takes several bytes is not cut apart.
        const auto initial = firstCharacters(word, 1);
        word = toUpper(initial) + toLower(slice(word, initial.size()));
    }
    return join(words, " ");
}

} // namespace

PlayerData::PlayerData() : BasePlayerData(create<game::PlayerQuests>()) {}

double PlayerData::getScalar(std::string_view key) const {
    // With 10 stored and 3 pending, 7 is shown; a pending amount above the stored one shows 0.
    return std::max(getTrueScalar(key) - getPendingScalar(key), 0.0);
}

double PlayerData::getTrueScalar(std::string_view key) const {
    // An unqualified call would come back to the override above and recurse without end.
    return BasePlayerData::getScalar(key);
}

double PlayerData::getPendingScalar(std::string_view key) const {
    const auto* pending = _pending.find(key);
    return pending ? *pending : 0;
}

void PlayerData::debit(std::string_view key, std::uint32_t amount) {
    _pending[key] += amount;
    _changeQuiesce.reset();
}

void PlayerData::credit(std::string_view key, std::uint32_t amount) {
    auto* pending = _pending.find(key);
    if (!pending)
        return Log::error(fmt::format("attempt to credit a non pending transaction: {} {}", key, amount));

    *pending -= amount;
    if (*pending < 0)
        Log::error(fmt::format("attempt to credit a more than pending transaction: {} {}", key, amount));
    // An overdrawn row is dropped as well: 3 pending and 5 credited leaves -2, and keeping that
    // would raise the shown amount above the stored one.
    if (*pending <= 0)
        _pending.erase(key);
    _changeQuiesce.reset();
    checkCollection(key);
}

std::vector<PlayerItem> PlayerData::getListByTag(std::string_view tag) const {
    const auto& rows = Model::instance().playerScalarCodec();
    std::vector<PlayerItem> items;
    for (const auto& [key, value] : _scalars) {
        // A lookup leaves an empty row behind for a key that the content dropped, such as a building that a
        // newer patch took away; the player keeps the key, but there is nothing to show or place for it.
        auto* row = rows.find(key);
        if (row && row->isDefined && (tag.empty() || row->hasTag(tag)))
            items.push_back({row, toInt(getScalar(key))});
    }
    return items;
}

OrderedMap<double> PlayerData::getQuestScalars() const {
    const auto& quests = Model::instance().questCodec();
    OrderedMap<double> states;
    for (const auto& [key, value] : _scalars)
        if (quests.contains(key))
            states[key] = value;
    return states;
}

std::int32_t PlayerData::getInventoryLimit(const PlayerScalarItemType& item) const {
    double limit = toInt(item.invMax);
    // Modifiers raise a positive limit only: 10 with modifiers at 2 and 3 gives 15, while 0 stays
    // 0.
    if (limit > 0)
        for (const auto& modifier : item.invMaxModifiers)
            limit += getScalar(modifier);
    return toInt(limit);
}

std::uint32_t PlayerData::level() const {
    return toUint(getScalar("LEVEL"));
}

std::uint32_t PlayerData::exp() const {
    return toUint(getScalar("XP"));
}

std::uint32_t PlayerData::getMaxEnergy() const {
    return toUint(getScalar("ENERGY_MAX"));
}

void PlayerData::modelInitialized() {
    // Called for its side effect: it fills _name, which setName compares with.
    getName();
}

std::string PlayerData::getName() {
    if (_clientData.hasData(PLAYER_NAME_SCALAR)) {
        _name = _clientData.getStringData(PLAYER_NAME_SCALAR);
    } else {
        // Until the player chooses one, a plain word of the language rather than a name chosen for them.
        // Unexpanded, because expanding a text asks for this very name.
        _name = Model::instance().stringList().getString("player_default_name").format();
    }
    return _name;
}

bool PlayerData::hasChosenName() const {
    return _clientData.hasData(PLAYER_NAME_SCALAR);
}

void PlayerData::setName(std::optional<std::string_view> name) {
    // The raw text is compared, before capitalising. Entering the current default word unchanged
    // therefore stores nothing, and hasChosenName stays false.
    if (name == _name)
        return;
    _name = name ? capitalised(*name) : "";
    if (name)
        _clientData.setStringData(PLAYER_NAME_SCALAR, _name);
    _changeQuiesce.reset();
}

void PlayerData::popNotices() {
    auto& model = Model::instance();
    if (model.worldModel().isVisiting() || model.worldModel().hasReturnedFromVisit())
        return;
    // The loop walks a copy, so a listener that writes a scalar does not alter the map being
    // walked.
    for (const auto& [key, value] : OrderedMap<double>(_scalars)) {
        const auto* notice = model.noticeCodec().find(key);
        if (notice && value > 0 && !notice->hasTag("@ENTER"))
            model.dispatchEvent(PlayerScalarEvent(key, value));
    }
}

void PlayerData::onScalarStored(const std::string& key) {
    auto& conditions = Model::instance().conditionManager();
    conditions.userGotItem(key);
    conditions.serverCounted(key);
}

void PlayerData::announceChange() {
    // This runs before CHANGE goes out, so the listeners of CHANGE already find pendingLevelUp
    // set.
    checkLevelUp();
    scheduleRegeneration();
    BasePlayerData::announceChange();
}

void PlayerData::checkLevelUp() {
    auto& model = Model::instance();
    const bool hasHud = Upward::hasHud();
    if (!hasHud || model.worldModel().isVisiting() || !model.ready() || pendingLevelUp)
        return;
    if (getScalar("LEVEL") >= levelCap())
        return;
    const auto endXp = getLevelEndXP();
    // _pendingLevelXp remembers the end already announced. Once 250 has been announced, the same
    // level stays quiet at 260 XP even if pendingLevelUp alone is cleared.
    if (getScalar("XP") < endXp || endXp <= _pendingLevelXp)
        return;

    // Both marks are set before the event, so a listener that leads back here does not raise it
    // twice.
    pendingLevelUp = true;
    _pendingLevelXp = endXp;
    dispatchEvent(LEVEL_UP);
    Upward::logPlayerInfo();
}

void PlayerData::scheduleRegeneration() {
    auto& model = Model::instance();
    if (!model.ready() || model.worldModel().isVisiting())
        return;
    std::optional<double> due;
    for (const auto* row : model.playerScalarCodec().getItems()) {
        if (row->regenRate <= 0 || row->maxScalar.empty() || row->lastTimeScalar.empty() ||
            getScalar(row->uid) >= getScalar(row->maxScalar))
            continue;
        const double last = getScalar(row->lastTimeScalar);
        // The clock scalar counts seconds and the model's time milliseconds: last 1000 and rate 60
        // give 1,060,000. A row without a start time is due now.
        const double at = last > 0 ? (last + row->regenRate) * 1000 : model.time();
        due = std::min(due.value_or(at), at);
    }
    if (!due)
        return static_cast<void>(Clock::cancel(std::exchange(_regeneration, 0)));
    // The rules count whole seconds: a moment late, the unit is surely due.
    const double wait = std::max(0.0, *due - model.time()) + 1000;
    _regeneration = Clock::reschedule(_regeneration, {this, &PlayerData::askForRegeneration}, Millis(wait));
}

void PlayerData::askForRegeneration() {
    // This timer has gone off, so its id is dropped before a later reschedule could use it.
    _regeneration = 0;
    // The units come without drops, as the bars show them.
    shell::playerCommand("player.scalars.regenerate")
        ->setIsHandleReward(false)
        .onSuccess(this, &PlayerData::takeRegeneration)
        .call();
}

void PlayerData::takeRegeneration(const shell::Reply& reply) {
    for (const auto& [key, amount] : reply.messages["delta"].members()) {
        if (key.starts_with("scalars."))
            Model::instance().addPlayerScalar(after(key, "scalars."), toInt(amount.toNumber()));
    }
    // The units above are amounts to add, while these clocks are absolute values. A changed clock
    // restarts the change timer, and announceChange then plans the next unit.
    for (const auto& [clock, seconds] : reply.result.members())
        setScalar(clock, seconds.toNumber());
}

void PlayerData::levelUpWithdrawn() {
    pendingLevelUp = false;
    // Clearing the remembered end lets the same level-up be announced again.
    _pendingLevelXp = 0;
}

double PlayerData::levelCap() const {
    auto& model = Model::instance();
    const auto& cap = model.constantCodec().getConstant("LEVEL_CAP");
    // The constant takes precedence; when its text is empty, the cap is the scalar that the LEVEL
    // row names as its maximum.
    if (!cap.string.empty())
        return toUint(cap.number());
    return getScalar(model.playerScalarCodec().getItemType("LEVEL").maxScalar);
}

void PlayerData::checkCollection(std::string_view key) {
    const auto* collection = Model::instance().collectionCodex().getByScalar(key);
    // The event carries the scalar's key, not the collection's.
    if (collection && collection->isNewComplete(key))
        dispatchEvent(DataEvent(COLLECTION_COMPLETE, std::string(key)));
}

} // namespace mirel::model
