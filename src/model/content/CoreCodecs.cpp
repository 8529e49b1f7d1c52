/*
 * Answers lookups that go by columns other than the uid, by scanning the codec's rows.
 */
#include "model/content/CoreCodecs.h"

#include "foundation/Log.h"

namespace mirel::model {

game::Buildable* BuildableCodec::getNextUpgrade(const game::Buildable& buildable) const {
    // Without the test for an empty `upgradeType`, buildables that belong to no chain would match
    // each other by level alone.
    if (buildable.upgradeLevel == game::Buildable::MAX_UPGRADE_LEVEL || buildable.upgradeType.empty())
        return nullptr;
    return findIf([&buildable](const game::Buildable& other) {
        // From level 2 this finds level 3, since 3 - 1 == 2.
        return other.upgradeType == buildable.upgradeType && other.upgradeLevel - 1 == buildable.upgradeLevel;
    });
}

const game::TabItem& TabCodec::getTabByTag(std::string_view tag) const {
    if (const auto* tab = findIf([tag](const game::TabItem& other) { return other.tag == tag; }))
        return *tab;
    Log::error("The tag for the tab you are looking for is not in the codec : " + std::string(tag));
    return _emptyTab;
}

} // namespace mirel::model
