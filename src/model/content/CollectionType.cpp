/*
 * Works out the player's progress through a collection and finds the collection that an item or a
 * buildable belongs to. Holdings are read from the player data on each call, so shares and set
 * counts are always current. The sort score is the exception: it is stored, and `updateSortScore`
 * has to run again after holdings change.
 */
#include "model/content/CollectionType.h"

#include "model/Model.h"
#include "model/content/ColumnTable.h"
#include "model/content/Consumable.h"

#include <fmt/format.h>

namespace mirel::game {

namespace {

constexpr std::uint32_t MOST_SETS = 10000;
/// Makes completion outweigh any sort order.
constexpr double COMPLETION_WEIGHT = 1'000'000;

std::uint32_t countOf(std::string_view itemUid) {
    return toUint(model::Model::instance().playerData().getScalar(itemUid));
}

} // namespace

const model::ColumnTable& CollectionType::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"label", &CollectionType::label},
                                              {"desc", &CollectionType::desc},
                                              {"items", &CollectionType::items},
                                              {"reward", &CollectionType::reward},
                                              {"sortOrder", &CollectionType::sortOrder},
                                              {"rewardDisplayed", &CollectionType::rewardDisplayed},
                                          }};
    return table;
}

Strings CollectionType::getInventoryList() const {
    Strings held;
    for (const std::string& item : items)
        held.push_back(fmt::format("{}*{}", countOf(item), item));
    return held;
}

double CollectionType::percentComplete() const {
    // NaN is not equal to 1, so a collection without items never counts as complete.
    if (items.empty())
        return NOT_A_NUMBER;
    // Counts the different items held, not their units: three of one item and none of a second
    // give 0.5.
    const auto held = std::ranges::count_if(items, [](const std::string& item) { return countOf(item) > 0; });
    return static_cast<double>(held) / static_cast<double>(items.size());
}

int CollectionType::getNumberCompleted(std::string_view itemUid) const {
    // The scarcest item limits the sets, starting from this cap, which is also the result for a
    // collection without items.
    std::uint32_t sets = MOST_SETS;
    for (const std::string& item : items) {
        const std::uint32_t count = countOf(item);
        // With 3 of A and 2 of B there are 2 sets; asked about B, its count drops to 1 and so does
        // the result. An item with a count of 0 is left out altogether, which also keeps the
        // unsigned subtraction from wrapping.
        if (item != itemUid)
            sets = std::min(sets, count);
        else if (count > 0)
            sets = std::min(sets, count - 1);
    }
    return static_cast<int>(sets);
}

bool CollectionType::isNewComplete(std::string_view itemUid) const {
    // With 3 of A and 2 of B, B gives 1 against 2, so its latest unit made a set; A gives 2
    // against 2 and did not. With no A and 2 of B, asking about A gives 2 against 0.
    return getNumberCompleted(itemUid) != getNumberCompleted();
}

void CollectionType::updateSortScore() {
    // Half complete with a sort order of 7 scores 500007.
    sortScore = sortOrder + COMPLETION_WEIGHT * percentComplete();
}

CollectionType* CollectionCodec::getByScalar(std::string_view itemUid) const {
    return findIf(
        [itemUid](const CollectionType& collection) { return mirel::contains(collection.items, itemUid); });
}

CollectionType* CollectionCodec::getByScalarSource(std::string_view buildableUid) const {
    const auto& scalars = model::Model::instance().playerScalarCodec();
    const auto isYielded = [&](const std::string& itemUid) {
        // `find` leaves no empty row behind, so an item without a scalar row simply does not
        // match.
        const auto* item = scalars.find(itemUid);
        return item && mirel::contains(item->source, buildableUid);
    };
    return findIf(
        [&](const CollectionType& collection) { return std::ranges::any_of(collection.items, isYielded); });
}

} // namespace mirel::game
