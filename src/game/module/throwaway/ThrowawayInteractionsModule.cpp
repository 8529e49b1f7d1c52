/*
 * Decides which line a clicked character says and which characters carry an indicator. Both
 * choices start from rowsOf, which filters by speaker and requirements. A click opens at most one
 * bubble; when it closes, interactionViewed records in the player's client data what was seen and
 * refreshes the indicators. A change of the player refreshes them as well, since it may alter
 * which requirements hold.
 */
#include "game/module/throwaway/ThrowawayInteractionsModule.h"

#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/module/avatar/AvatarManager.h"
#include "game/module/avatar/AvatarObject.h"
#include "game/module/throwaway/ThrowawayInteractionPopup.h"
#include "model/Model.h"
#include "model/content/AvatarType.h"
#include "model/player/InventoryChecker.h"
#include "platform/Random.h"

namespace mirel::game {

namespace {

constexpr std::string_view INDICATOR_TYPE = "BuildableIndicator";

std::string viewedKey(const ThrowawayInteractionType& row) {
    return row.uid + "_viewed";
}

std::string lastViewedKey(const AvatarType& speaker) {
    return speaker.uid + "_last_viewed";
}

bool isUsedUp(const ThrowawayInteractionType& row) {
    // Rows without the tag never count as used up, whatever has been stored for them.
    return row.hasTag("@SHOW_ONCE") && model::player().clientData().getIntData(viewedKey(row)) != 0;
}

} // namespace

void ThrowawayInteractionsModule::setup() {
    _codec.setup();
    model::Model::instance().setCastingRule("NPCThrowawayDialog", _codec);
}

void ThrowawayInteractionsCodec::setup() {
    model::player().addEventListener(Event::CHANGE, this, &ThrowawayInteractionsCodec::refreshIndicators);
}

/// Those whose requirements hold. The player's own avatar has none.
std::vector<const ThrowawayInteractionType*>
ThrowawayInteractionsCodec::rowsOf(std::string_view avatarUid) const {
    const auto* user = AvatarManager::instance().getUserAvatar();
    if (avatarUid.empty() || (user && user->objectUID() == avatarUid))
        return {};
    std::vector<const ThrowawayInteractionType*> rows;
    for (const auto* row : getItems())
        if (row->avatar && row->avatar->uid == avatarUid &&
            !model::InventoryChecker::instance().checkHasInventoryList(row->requirements))
            rows.push_back(row);
    return rows;
}

const ThrowawayInteractionType*
ThrowawayInteractionsCodec::chooseInteraction(std::string_view avatarUid) const {
    std::vector<const ThrowawayInteractionType*> eligible;
    // Both lists grow together, so that one index fits both. If the first of three rows is used
    // up, index 0 means the second row in each.
    std::vector<double> weights;
    for (const auto* row : rowsOf(avatarUid)) {
        if (isUsedUp(*row))
            continue;
        if (row->dialog.empty()) {
            Log::warn("ThrowawayInteractionCodec: Interaction-" + row->uid + " does not have any dialog!");
            continue;
        }
        eligible.push_back(row);
        weights.push_back(row->weight);
    }
    const int drawn = Utilities::normalizeAndRandomizeIndex(weights);
    // A negative draw means there was nothing to choose from, and the character stays silent.
    return drawn >= 0 ? eligible[drawn] : nullptr;
}

bool ThrowawayInteractionsCodec::avatarClicked(std::string_view avatarUid) {
    const auto* row = _popupOpen ? nullptr : chooseInteraction(avatarUid);
    if (!row)
        return false;
    // Set only once a row is certain, and cleared in interactionViewed; a click that finds no row
    // leaves the next one free to try.
    _popupOpen = true;
    // chooseInteraction has dropped rows without dialog, so there is at least one line to draw
    // from.
    const auto* line = row->dialog[platform::Random::below(std::ssize(row->dialog))];
    create<ThrowawayInteractionPopup>(*row, *line);
    return true;
}

void ThrowawayInteractionsCodec::interactionViewed(std::string_view interactionUid) {
    // Cleared before the lookup, so that even an unknown uid cannot leave clicks blocked.
    _popupOpen = false;
    const auto* row = find(interactionUid);
    if (!row)
        return Log::warn("ThrowawayInteractionCodec: The interaction viewed doesn't exist!");

    auto& storage = model::player().clientData();
    if (row->hasTag("@SHOW_ONCE") && !isUsedUp(*row))
        storage.setIntData(viewedKey(*row), 1);
    // There is one entry for each speaker, not for each row, so a later row replaces the earlier
    // one.
    if (row->hasTag("@SHOW_INDICATOR") && row->avatar)
        storage.setStringData(lastViewedKey(*row->avatar), row->uid);
    refreshIndicators();
}

const ThrowawayInteractionType*
ThrowawayInteractionsCodec::getIndicatorInteraction(std::string_view avatarUid) const {
    // rowsOf returns only rows that have an avatar, which is why it is used below without a test.
    for (const auto* row : rowsOf(avatarUid))
        if (row->hasTag("@SHOW_INDICATOR") &&
            model::player().clientData().getStringData(lastViewedKey(*row->avatar)) != row->uid)
            return row;
    return nullptr;
}

void ThrowawayInteractionsCodec::refreshIndicators() {
    for (auto* avatar : AvatarManager::instance().getAllAvatars()) {
        if (avatar == AvatarManager::instance().getUserAvatar())
            continue;
        const bool hasNews = getIndicatorInteraction(avatar->objectUID());
        // An indicator is added only where there is none, and removed only if it is of this type,
        // so one of another type stays untouched.
        if (hasNews && avatar->normIndicatorType().empty())
            avatar->addIndicator(INDICATOR_TYPE);
        else if (!hasNews && avatar->normIndicatorType() == INDICATOR_TYPE)
            avatar->removeIndicator();
    }
}

} // namespace mirel::game
