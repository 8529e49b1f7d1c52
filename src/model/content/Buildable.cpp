/*
 * Fills a buildable's fields from content cells and derives rewards, collection time, footprint
 * and indicator offset from them. Plain cells go straight into fields through the column table,
 * while attach points, fly texts and staff pass through setters that convert the list or announce
 * the change. Footprint and offset stay as text until first asked for; the parsed pair is then
 * kept, so the text must be in place before that call. Rewards and collection time look at the
 * last step of the sequence, so they depend on that row being filled too.
 */
#include "model/content/Buildable.h"

#include "base/Events.h"
#include "foundation/Log.h"
#include "model/content/BuildSequence.h"
#include "model/content/ColumnTable.h"
#include "model/content/ContextMenuSetType.h"
#include "model/content/RowFiles.h"

#include <cmath>

namespace mirel::game {

namespace {

/// Puts each counted reward at the position of the first of `kinds` that it mentions; the last one stays.
/// A reward inside a modifier, such as a chance, has no amount to show.
Strings arrangeByKind(const Strings& rewards, const std::vector<std::string_view>& kinds) {
    Strings arranged;
    for (const std::string& reward : rewards) {
        // The search runs in the order of `kinds`, so a reward that mentions two of them counts
        // under the earlier one.
        const auto kind = std::ranges::find_if(kinds, [&](auto name) { return contains(reward, name); });
        if (!contains(reward, "*") || contains(reward, "(") || kind == kinds.end())
            continue;
        const std::size_t position = kind - kinds.begin();
        // Grows the list but never shrinks it, since rewards may come in any order. With GOLD, XP
        // and FOOD as kinds, a lone "5*XP" has position 1 and gives an empty text followed by
        // "5*XP".
        arranged.resize(std::max(arranged.size(), position + 1));
        arranged[position] = reward;
    }
    return arranged;
}

// Null both for a missing sequence and for one without steps, so callers have a single case to
// test.
const SequenceStep* lastStepOf(const BuildSequence* sequence) {
    return sequence && !sequence->steps.empty() ? sequence->steps.back() : nullptr;
}

} // namespace

const model::ColumnTable& Buildable::columns() const {
    // Built on the first call and shared by all rows, which works because it holds pointers to
    // members and no row's data.
    static const model::ColumnTable table{
        MarketItemType::columns(),
        {
            {"sequence", &Buildable::sequence},
            {"inWorldArt", &Buildable::inWorldArt},
            {"footprint", &Buildable::footprint},
            {"staffCost", &Buildable::staffCost},
            {"placementReward", &Buildable::placementReward},
            {"collectionPlacementReward", &Buildable::collectionPlacementReward},
            {"boostReward", &Buildable::boostReward},
            {"tooltips", &Buildable::tooltips},
            {"visitorTooltip", &Buildable::visitorTooltip},
            {"upgradeLevel", &Buildable::upgradeLevel},
            {"upgradeType", &Buildable::upgradeType},
            {"menu", &Buildable::menu},
            {"attachPoints", &Buildable::setAttachPoints},
            {"dynamicFlyText", &Buildable::setDynamicFlyText},
            {"indicatorOffsets", &Buildable::indicatorOffsets},
            {"biType", &Buildable::biType},
            {"staff", &Buildable::setStaff},
            {"sellPrice", &Buildable::sellPrice},
            {"behavior", &Buildable::behavior},
        }};
    return table;
}

std::string Buildable::artUrl() const {
    return animatedArtUri(*this, inWorldArt, "in world art null for buildable: ");
}

Strings Buildable::getRewards() const {
    const SequenceStep* lastStep = lastStepOf(sequence);
    // The order of these tests decides for a row with several tags. A crop without steps is not
    // caught here and goes on to the tests below, ending with an empty list if none matches.
    if (lastStep && (hasTag("@CROP") || hasTag("@BUSH") || hasTag("@CREATURE")))
        return arrangeByKind(lastStep->minorReward, {"GOLD", "XP", "FOOD"});
    if (hasTag("@DECORATION"))
        return arrangeByKind(placementReward, {"XP"});
    if (hasTag("@BUILDING"))
        return arrangeByKind(placementReward, {"GOLD", "XP"});
    return {};
}

int Buildable::getCollectionTime() const {
    const SequenceStep* lastStep = lastStepOf(sequence);
    // Adds as double, so that two large int times cannot overflow before the conversion. A wait of
    // 30 and an action of 60 give 90; earlier steps do not count.
    return lastStep ? toInt(static_cast<double>(lastStep->waitTimeMs) + lastStep->actionTimeMs) : -1;
}

EventDispatcher& Buildable::events() {
    // Created by whichever comes first, a listener asking for it or `setStaff` announcing a list.
    if (!_events)
        _events = std::make_shared<EventDispatcher>();
    return *_events;
}

void Buildable::setAttachPoints(const Strings& entries) {
    // Starts afresh, so that content read a second time replaces the old points instead of adding
    // to them.
    attachUIDToPointMap.clear();
    for (const std::string& entry : entries) {
        const Strings parts = split(entry, ":");
        // "barn:3:4" puts the point (3, 4) under "barn". Parts after the third are ignored, and an
        // entry with fewer than three is skipped without a log entry.
        if (parts.size() >= 3)
            attachUIDToPointMap.set(parts[0], {toNumber(parts[1]), toNumber(parts[2])});
    }
}

void Buildable::setDynamicFlyText(const Strings& entries) {
    dynamicFlyTextDictionary.clear();
    for (const std::string& entry : entries) {
        const Strings parts = split(entry, ":");
        // Takes exactly two parts, unlike the attach points: an entry with a second colon is
        // skipped.
        if (parts.size() == 2)
            dynamicFlyTextDictionary.set(parts[0], parts[1]);
    }
}

void Buildable::setStaff(Strings staff) {
    // The list is stored before the event goes out, so listeners that read it see the new one. The
    // event is sent even when the list is the same as before.
    _staff = std::move(staff);
    events().dispatchEvent(Event::CHANGE);
}

Buildable::WholePair Buildable::footprintSize() const {
    if (!_footprint)
        _footprint = parseFootprint();
    return *_footprint;
}

Buildable::WholePair Buildable::indicatorOffset() const {
    if (!_indicatorOffset)
        _indicatorOffset = parseIndicatorOffset();
    return *_indicatorOffset;
}

Buildable::WholePair Buildable::parseFootprint() const {
    constexpr WholePair FALLBACK{2, 2};
    if (footprint.empty()) {
        Log::error("Buildable " + uid + " has no footprint specified. Defaulting to 2x2");
        return FALLBACK;
    }
    // Lower case first, so "3X4" reads like "3x4" and gives 3 by 4. A text with one side or three
    // falls through to the fallback.
    const Strings sides = split(toLower(footprint), "x");
    if (sides.size() == 2) {
        const WholePair size{toInt(parseInt(sides[0])), toInt(parseInt(sides[1]))};
        // Both sides must be positive, so callers can count on a footprint of at least one tile
        // each way.
        if (size.x > 0 && size.y > 0)
            return size;
    }
    Log::error("Buildable " + uid + " has invalid footprint specified. Defaulting to 2x2");
    return FALLBACK;
}

Buildable::WholePair Buildable::parseIndicatorOffset() const {
    // Any count other than two, an empty cell included, means no offset and is not logged; only a
    // pair that fails to parse is.
    if (indicatorOffsets.size() != 2)
        return {0, 0};
    const double x = toNumber(indicatorOffsets[0]);
    const double y = toNumber(indicatorOffsets[1]);
    if (std::isnan(x) || std::isnan(y)) {
        Log::error("Buildable " + uid + " has invalid indicator offsets specified. Defaulting to 0,0");
        return {0, 0};
    }
    return {toInt(x), toInt(y)};
}

const model::ColumnTable& BuildableLimit::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"limitNumber", &BuildableLimit::limitNumber},
                                              {"requirement", &BuildableLimit::requirement},
                                              {"noLimitText", &BuildableLimit::noLimitText},
                                          }};
    return table;
}

} // namespace mirel::game
