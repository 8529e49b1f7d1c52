/*
 * Describes the rows of two tables by mapping column names to members, so that the code that loads
 * content can fill them by name. Most columns write straight to a member; the icon, the start tile
 * and the tile styles pass through setters that normalise or parse the text. The tile styles also
 * depend on another row: each place starts from the home place's list and lays its own styles over
 * it. That merge happens on the first call of tiles() and is kept until setTiles runs again.
 */
#include "model/content/Location.h"

#include "model/Model.h"
#include "model/content/Behavior.h"
#include "model/content/ColumnTable.h"
#include "model/content/QuestDiscoveryType.h"
#include "model/content/ResourceBundleType.h"
#include "model/content/RowFiles.h"
#include "model/content/SoundFile.h"

namespace mirel::game {

namespace {

// The place whose tile styles all others inherit. Its uid also ends the recursion in tiles().
constexpr std::string_view HOME_PLACE = "place1";

// The number before the first colon, so "3:sand.png:0" gives 3. Two styles with the same number
// describe the same tile.
int styleIdOf(const std::string& style) {
    return toInt(before(style, ":"));
}

} // namespace

// Built on the first call and shared by all rows, which works because it holds member pointers and
// no row's data. The base table is named with its class: a plain columns() would call this
// override again while the table is still being built.
const model::ColumnTable& Location::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"sortOrder", &Location::sortOrder},
                                              {"expansion", &Location::expansion},
                                              {"expansionCost", &Location::expansionCost},
                                              {"expansionConsumable", &Location::expansionConsumable},
                                              {"energyScalar", &Location::energyScalar},
                                              {"uiLinkId", &Location::uiLinkId},
                                              {"icon", &Location::setIcon},
                                              {"requirement", &Location::requirement},
                                              {"revealRequirement", &Location::revealRequirement},
                                              {"requirementUnlockCost", &Location::requirementUnlockCost},
                                              {"revealDate", &Location::revealDate},
                                              {"expirationDate", &Location::expirationDate},
                                              {"itemNumber", &Location::itemNumber},
                                              {"baseMapImage", &Location::baseMapImage},
                                              {"behavior", &Location::behavior},
                                              {"resourceBundle", &Location::resourceBundle},
                                              {"shadowMap", &Location::shadowMap},
                                              {"exploreTileTexture", &Location::exploreTileTexture},
                                              {"exploreGridSize", &Location::exploreGridSize},
                                              {"backgroundColor", &Location::backgroundColor},
                                              {"bgMusic", &Location::bgMusic},
                                              {"ambSfx", &Location::ambSfx},
                                              {"tiles", &Location::setTiles},
                                              {"shroudTopDensity", &Location::shroudTopDensity},
                                              {"shroudTop2Density", &Location::shroudTop2Density},
                                              {"shroudBottomDensity", &Location::shroudBottomDensity},
                                              {"shroudBottom2Density", &Location::shroudBottom2Density},
                                              {"fow", &Location::fow},
                                              {"cameraX", &Location::cameraX},
                                              {"cameraY", &Location::cameraY},
                                              {"cameraLocation", &Location::setCameraLocation},
                                              {"title", &Location::title},
                                              {"desc", &Location::desc},
                                              {"shroudTop", &Location::shroudTop},
                                              {"shroudTop2", &Location::shroudTop2},
                                              {"shroudBottom", &Location::shroudBottom},
                                              {"shroudBottom2", &Location::shroudBottom2},
                                          }};
    return table;
}

// Stored in lower case, so the address that getIconURN builds does not depend on how the content
// spells the file name.
void Location::setIcon(std::string_view fileName) {
    _icon = toLower(fileName);
}

std::string Location::getIconURN() const {
    return requiredIconUri(*this, _icon, "null iconURL for PlayerScalarItem : ");
}

// "12-30" sets cameraX to 12 and cameraY to 30. Text that does not split into exactly two parts,
// such as "12", leaves both as they were. The columns cameraX and cameraY write the same members,
// so for a row that has both forms the value applied last stands.
void Location::setCameraLocation(std::string_view tile) {
    const Strings parts = split(tile, "-");
    if (parts.size() != 2)
        return;
    cameraX = toInt(parts[0]);
    cameraY = toInt(parts[1]);
}

// The returned reference holds until the next setTiles on this place. The home place's styles must
// be loaded before any other place is asked, because the merge copies them once and does not
// follow later changes to them.
const Strings& Location::tiles() const {
    // The home place has nothing to inherit. Without this exit it would ask itself for its tiles
    // forever.
    if (uid == HOME_PLACE)
        return _ownTiles;
    if (_mergedTiles)
        return *_mergedTiles;

    // Starts as a copy of the home list, so the overrides below leave the home place untouched.
    auto& merged =
        _mergedTiles.emplace(model::Model::instance().locationCodec().getLocation(HOME_PLACE).tiles());
    for (const std::string& style : _ownTiles) {
        // Compares ids only, not whole styles. With "1:grass:0" and "2:rock:1" at home and
        // "2:lava:1" and "5:ice:0" here, the result is "1:grass:0", "2:lava:1", "5:ice:0": an
        // override keeps the inherited position and a new id goes to the end. Since the search
        // covers styles already added, a repeated id in the own list keeps its last entry.
        const auto inherited = std::ranges::find(merged, styleIdOf(style), styleIdOf);
        if (inherited == merged.end())
            merged.push_back(style);
        else
            *inherited = style;
    }
    return merged;
}

// Blanks and line breaks are dropped anywhere in a style, not just at its ends: " 3 : sand.png :
// 0" becomes "3:sand.png:0".
void Location::setTiles(Strings styles) {
    for (std::string& style : styles)
        std::erase_if(style, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    _ownTiles = std::move(styles);
    // Drops the old merge; otherwise tiles() would go on returning the styles from before this
    // call.
    _mergedTiles.reset();
}

// Every column here writes directly to its member, so a value needs no step beyond the conversion
// to the member's type.
const model::ColumnTable& MapLocationItemType::columns() const {
    static const model::ColumnTable table{
        BaseItem::columns(),
        {
            {"locked", &MapLocationItemType::locked},
            {"chapter", &MapLocationItemType::chapter},
            {"unlockfx", &MapLocationItemType::unlockfx},
            {"isgame", &MapLocationItemType::isgame},
            {"starreq", &MapLocationItemType::starreq},
            {"maxstars", &MapLocationItemType::maxstars},
            {"gas", &MapLocationItemType::gas},
            {"scene", &MapLocationItemType::scene},
            {"unlock_requirement", &MapLocationItemType::unlock_requirement},
        }};
    return table;
}

} // namespace mirel::game
