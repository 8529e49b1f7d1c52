// How the guide reads "interaction.xml".
#include "game/module/interaction/InteractionGuide.h"

#include "engine/Command.h"
#include "engine/display/PlaceView.h"
#include "engine/display/TileStyle.h"
#include "foundation/Log.h"
#include "game/module/interaction/MovieToolTip.h"
#include "platform/Xml.h"

#include <stdexcept>

namespace mirel::game {

namespace {

using platform::XmlNode;

/// The elements of that name below any element of the other.
std::vector<const XmlNode*> listed(const XmlNode& table, std::string_view listName, std::string_view name) {
    std::vector<const XmlNode*> elements;
    for (const auto* list : table.descendantsNamed(listName))
        std::ranges::copy(list->descendantsNamed(name), std::back_inserter(elements));
    return elements;
}

// Null when there is none. The result points into the XML tree and is valid only as long as that
// is.
const XmlNode* firstBelow(const XmlNode& element, std::string_view name) {
    const auto found = element.descendantsNamed(name);
    return found.empty() ? nullptr : found.front();
}

// An attribute written as empty counts as missing and gives the fallback.
std::string textOr(const XmlNode& element, std::string_view attribute, std::string_view fallback) {
    const auto& text = element.attribute(attribute);
    return text.empty() ? std::string(fallback) : text;
}

// Only an empty text falls back, so a written "0" stays 0.
double numberOr(const XmlNode& element, std::string_view attribute, double fallback) {
    const auto& text = element.attribute(attribute);
    return text.empty() ? fallback : toNumber(text);
}

// The comparison is exact: "True" is off. matchAllTags, in contrast, ignores case.
bool isSwitchedOn(const XmlNode& element, std::string_view attribute) {
    return element.attribute(attribute) == "true" || element.attribute(attribute) == "1";
}

// A group name is expanded here into the ids of the styles it has now, so the tile styles must be
// loaded before the table is read; a style added later is not in the list.
void addStyles(std::vector<int>& styleIds, const std::string& group, const std::string& id) {
    constexpr int NO_STYLE = -1;
    for (const auto& style : engine::Command::instance().placeView().getTileStyles())
        if (style && !group.empty() && style->tileGroup() == group)
            styleIds.push_back(style->index());
    // An id that is no number adds -1, which keeps the list from being empty. "12" adds 12 and
    // "abc" adds -1; as a notId, the latter makes the target match every style other than -1.
    if (const double number = parseInt(id); !id.empty())
        styleIds.push_back(std::isnan(number) ? NO_STYLE : toInt(number));
}

void readTiles(const XmlNode& tag, InteractionTarget& target) {
    for (const auto* tile : tag.childrenNamed("tile")) {
        addStyles(target.tiles, tile->attribute("tileGroup"), tile->attribute("id"));
        addStyles(target.notTiles, tile->attribute("notTileGroup"), tile->attribute("notId"));
    }
    // A mix is logged and kept. testTile accepts a style if either list does, so tiles {3} with
    // notTiles {5} match all but 5, and the 3 adds nothing.
    if (!target.tiles.empty() && !target.notTiles.empty())
        Log::error("The interaction guide has a tag of tiles that has a mix of 'tileGroup' or 'id' with "
                   "'notTileGroup' or 'notId'.  Including both is not recommended and will produce "
                   "unexpected results.");
}

/// A filter's type names what it rejects, the opposite of what the table asks for.
AssetFilter::Type rejectionFor(const std::string& compareType) {
    // "greaterThan" with the value 10 becomes AT_MOST 10: it rejects 10 and lets 11 pass. No type
    // means "equals". An unknown one is logged and then handled like "notEquals".
    if (compareType.empty() || compareType == "equals")
        return AssetFilter::DIFFERS;
    if (compareType == "greaterThan")
        return AssetFilter::AT_MOST;
    if (compareType == "lessThan")
        return AssetFilter::AT_LEAST;
    if (compareType != "notEquals")
        Log::error("did not recognize compareType " + compareType);
    return AssetFilter::EQUALS;
}

// An object target must have an object element; without it the exception leaves through readXML
// and ends the reading there. An element without params is accepted and gives an empty filter.
void readObjectFilters(const XmlNode& tag, InteractionTarget& target) {
    const auto* object = tag.child("object");
    if (!object)
        throw std::runtime_error("the object target " + target.name + " describes no object");
    for (const auto* param : object->childrenNamed("param"))
        target.objectFilter.push_back({param->attribute("name"), param->attribute("value"),
                                       rejectionFor(param->attribute("compareType"))});
}

InteractionTarget readTarget(const XmlNode& tag) {
    InteractionTarget target;
    target.name = tag.attribute("name");
    target.type = textOr(tag, "type", InteractionTarget::TYPE_OBJECT);
    // isObject holds for every type but tile and physics, so an unknown type is read as an object,
    // and the last branch is left with physics alone.
    if (target.isObject())
        readObjectFilters(tag, target);
    else if (target.type == InteractionTarget::TYPE_TILE)
        readTiles(tag, target);
    else
        for (const auto* physics : tag.childrenNamed("physics"))
            target.physicsFilter.push_back({textOr(*physics, "collision", PhysicsFilter::COLLISION_ANY),
                                            toInt(physics->attribute("layer"))});
    return target;
}

// A decal that names neither art nor a sprite property is passed over, and the group keeps its own
// defaults. One that names some but no size gets 2 by 2 tiles. A clampYoffset left out becomes 1
// here, while a group without a decal keeps 0.
void parseDecal(const XmlNode& decal, InteractionGroup& group) {
    if ((decal.attribute("artUrl") + decal.attribute("artId") + decal.attribute("spriteIdProperty")).empty())
        return;
    group.decalWidth = numberOr(decal, "width", 2);
    group.decalHeight = numberOr(decal, "height", 2);
    group.decalClamp = toInt(numberOr(decal, "clamp", 1));
    group.decalClampYoffset = toInt(numberOr(decal, "clampYoffset", 1));
    group.snapOffsetX = numberOr(decal, "snapOffsetX", 0);
    group.snapOffsetY = numberOr(decal, "snapOffsetY", 0);
}

// An absent attribute leaves the optional empty, which differs from zero: alpha "0" is set and
// makes the ghost invisible, no alpha leaves it as it is.
void parseEffect(const XmlNode& effect, InteractionGroup& group) {
    if (const auto& alpha = effect.attribute("alpha"); !alpha.empty())
        group.alpha = toNumber(alpha);
    if (const auto& tint = effect.attribute("tint"); !tint.empty())
        group.tint = toUint(tint);
}

// The element's mere presence requests the ghost, even without attributes.
void parseCursorObject(const XmlNode& ghost, InteractionGroup& group) {
    // The common offset stands in for either axis that has none of its own: offset 0.5 with
    // snapOffsetX 0 gives 0 for x and 0.5 for y.
    const double offset = numberOr(ghost, "offset", 0);
    group.cursorObjectRequest = true;
    group.cursorObjectSnap = ghost.attribute("snap") == "true";
    group.cursorObjectSnapSize = numberOr(ghost, "snapSize", 1);
    group.cursorObjectSnapOffsetX = numberOr(ghost, "snapOffsetX", offset);
    group.cursorObjectSnapOffsetY = numberOr(ghost, "snapOffsetY", offset);
    group.cursorObjectAnchors = ghost.attribute("anchors");
    group.cursorObjectSpriteId = ghost.attribute("spriteId");
    group.cursorObjectSpriteIdProperty = ghost.attribute("spriteIdProperty");
    group.cursorObjectZProperty = ghost.attribute("zProp");
    group.cursorObjectNoSort = isSwitchedOn(ghost, "noSort");

    // The colour is hexadecimal, with or without the "#": "#ff8000" is read as 16744448. Without a
    // border attribute the other border values are ignored and the ghost gets no glow.
    if (const auto& border = ghost.attribute("border"); !border.empty())
        group.cursorObjectBorder =
            display::GlowFilter{.color = toUint(parseInt(replaceFirst(border, "#", ""), 16)),
                                .alpha = numberOr(ghost, "borderAlpha", 1),
                                .blurX = numberOr(ghost, "borderBlurX", 4),
                                .blurY = numberOr(ghost, "borderBlurY", 4),
                                .strength = numberOr(ghost, "borderStrength", 4)};
}

// The targets are copied into the group, so reading a tag of the same name again later does not
// change groups that exist already.
std::shared_ptr<InteractionGroup> readGroup(const XmlNode& element,
                                            const StringMap<InteractionTarget>& targets) {
    auto group = std::make_shared<InteractionGroup>();
    group->name = element.attribute("id");
    group->matchAllTags = equalsIgnoreCase(element.attribute("matchAllTags"), "true");
    if (const auto* cursor = firstBelow(element, "cursor")) {
        group->cursorArt = cursor->attribute("art");
        group->cursorAttachObject = isSwitchedOn(*cursor, "attachCursorObject");
    }
    if (const auto* decal = firstBelow(element, "decal"))
        parseDecal(*decal, *group);
    if (const auto* effect = firstBelow(element, "effect"))
        parseEffect(*effect, *group);
    if (const auto* toolTip = firstBelow(element, "tooltip"))
        group->toolTip = toolTip->attribute("id");
    if (const auto* ghost = firstBelow(element, "cursorObject"))
        parseCursorObject(*ghost, *group);

    // An unknown tag is logged and left out, and the group goes on with the others. With
    // matchAllTags it then matches more easily, since one condition fewer has to hold.
    for (const auto* tag : element.descendantsNamed("tag")) {
        if (const auto target = targets.find(tag->attribute("name")); target != targets.end())
            group->targets.push_back(target->second);
        else
            Log::error("could not find definition for target type: " + tag->attribute("name"));
    }
    return group;
}

// The order of the groups is their priority, because the first match wins. The group "default" is
// kept out of that list, so its place in the table does not matter; if there are several, the last
// one counts.
std::shared_ptr<InteractionState> readState(const XmlNode& element,
                                            const StringMap<InteractionTarget>& targets) {
    auto state = std::make_shared<InteractionState>();
    state->name = element.attribute("name");
    state->method = element.attribute("method");
    for (const auto* groupElement : element.descendantsNamed("target")) {
        auto group = readGroup(*groupElement, targets);
        if (group->name == "default")
            state->defaultGroup = std::move(group);
        else
            state->groups.push_back(std::move(group));
    }
    return state;
}

// A tooltip "info" with a param title of "A" yields gameState.currentGroup "info", info.title "A"
// and title "A".
std::shared_ptr<MovieToolTip> readToolTip(const XmlNode& element) {
    const auto& id = element.attribute("id");
    Value params = Value::map();
    for (const auto* param : element.descendantsNamed("param"))
        params.set(param->attribute("name"),
                   textOr(*param, "value", param->child("value") ? param->children.front().text : ""));

    // The movie finds the parameters under the tooltip's id, and once more beside it.
    Value data = Value::map({{"gameState", Value::map({{"currentGroup", id}})}, {id, params}});
    for (const auto& [name, value] : params.members())
        data.set(name, value);

    auto toolTip = std::make_shared<MovieToolTip>();
    toolTip->setUrl(element.attribute("tipMovie"));
    toolTip->setOptionalGameData(std::move(data));
    return toolTip;
}

} // namespace

// Tags come first, since the states copy their targets from them. An entry whose name was read
// before is replaced, while others from earlier tables stay.
void InteractionGuide::readXML(const XmlNode& table) {
    // Set before anything is parsed, so that after an exception setState can still find the states
    // already held.
    _xmlLoaded = true;

    bool usesPhysics = false;
    if (const auto* tags = firstBelow(table, "tags")) {
        for (const auto* tag : tags->childrenNamed("tag")) {
            // The right side is evaluated first, so a tag that throws leaves no half-read entry
            // behind.
            const auto& target = _targets[tag->attribute("name")] = readTarget(*tag);
            usesPhysics |= target.type == InteractionTarget::TYPE_PHYSICS;
        }
    }
    for (const auto* state : listed(table, "mouseStates", "state"))
        _states[state->attribute("name")] = readState(*state, _targets);
    // The physics manager is started only if this table has a physics target.
    if (usesPhysics)
        PlacePhysicsManager::instance().init();
    for (const auto* toolTip : listed(table, "tooltips", "tooltip"))
        _toolTips[toolTip->attribute("id")] = readToolTip(*toolTip);
    // Resolves a name that was waiting. On a further table it also moves the guide from the old
    // state object to the one that replaced it.
    activate();
}

} // namespace mirel::game
