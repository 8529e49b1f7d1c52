/*
 * Turns calls into named tags whose fields go by position, and hands them on through `sendTag`;
 * only the move and slide makers return their line instead. A place starts with `makePlaceTags`,
 * which sends the map, tiles, shadow and shroud sprites. `doPreloading` then waits for the art,
 * and its completion leads to `spawnShroud`, which refers to those sprites by number. UI elements
 * are made by `hostElement`, and those that get their id from the shared counter `_lastElementId`
 * return it to the caller. Objects are addressed by their ids, so a tag that creates one has to
 * precede the tags that use it.
 */
#include "iso/world/TagGenerator.h"

#include "engine/Command.h"
#include "engine/Network.h"
#include "engine/display/Layout.h"
#include "engine/display/PlaceView.h"
#include "foundation/Log.h"
#include "game/module/physics/DecalObjectManager.h"
#include "game/module/physics/TileSpawnManager.h"
#include "gpurenderer/art/ArtDirectory.h"
#include "iso/PlayMode.h"
#include "iso/buildableStates/BuildableStateMachine.h"
#include "iso/world/BuildableObject.h"
#include "iso/world/ExploreGrid.h"
#include "iso/world/GameObjectFactory.h"
#include "loading/CMS.h"
#include "model/Model.h"
#include "model/content/Location.h"
#include "model/content/ParticlesType.h"
#include "platform/gpu/Scene.h"

#include <fmt/format.h>

namespace mirel::iso {

using engine::Command;
using game::Location;
using loading::CMS;
using model::Model;

namespace {

/// How a tag says that a field has no value.
constexpr std::string_view NO_FIELD = "null";

// The result is a view of the caller's text, which must therefore live until the tag has been
// built.
std::string_view orNoField(std::string_view text) {
    return text.empty() ? NO_FIELD : text;
}

/// One band of the scenery that grows along the edge of the revealed ground.
struct ShroudSet {
    // The members are pointers into `Location`, so one table can serve both the preloading and the
    // spawning of any location.
    std::string_view name;
    Strings Location::*files;
    int Location::*density;
};

// The order of the rows fixes the art numbers. With 3 files in the first set and 2 in the second,
// the first owns 777:1 to 777:3 and the second 777:4 and 777:5.
constexpr ShroudSet SHROUD_SETS[] = {
    {"topShroud1", &Location::shroudTop, &Location::shroudTopDensity},
    {"topShroud2", &Location::shroudTop2, &Location::shroudTop2Density},
    {"bottomShroud1", &Location::shroudBottom, &Location::shroudBottomDensity},
    {"bottomShroud2", &Location::shroudBottom2, &Location::shroudBottom2Density},
};

/// The files are numbered from 1, through all the sets.
std::string shroudArtId(int number) {
    return fmt::format("777:{}", number);
}

/// "set/grass.png" is "grass".
std::string styleNameOf(const std::string& file) {
    // Only the last dot counts, so "a.b.png" gives "a.b". A name without a dot gives an empty
    // style name.
    const auto name = split(file, "/").back();
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(0, dot);
}

// Parsing starts at the second character, so the colour needs one leading sign, as in "#336699".
// Before a scene exists the colour is dropped with a warning, and is not applied later.
void setStageColor(const std::string& color) {
    if (auto* scene = gpu::Scene::existing())
        scene->setBackgroundColor(toUint(parseInt(slice(color, 1, 6), 16)));
    else
        Log::warn("Trying to set stage color when there's no stage.");
}

// The table that the uid belongs to is told by its address. A single type gives one row and a list
// gives its members; a uid from any other table gives none, and then `addEmitters` sends nothing.
std::vector<game::ParticlesType*> particleRowsOf(const std::string& uid) {
    auto& model = Model::instance();
    const auto* table = model.getItemCodec(uid);
    if (table == &model.particlesCodec())
        return {&model.particlesCodec().getParticlesType(uid)};
    if (table == &model.particlesListCodec())
        return model.particlesListCodec().getParticlesListType(uid).particles;
    return {};
}

} // namespace

void TagGenerator::sendTag(std::string_view name, const Fields& fields) {
    sendCommand(engine::echoTag(name, fields));
}

void TagGenerator::makeWorldTags() {
    sendTag("W_ASSETSCOMPLETE", {10351, 10351});
}

void TagGenerator::showHUD() {
    hostElement(HUD_ID, "ui_HUD", "com.jastrel.tessark.game.module.socialHud.HUD", "ui_HUD");
}

// An unknown place throws before the first tag goes out, though the loader parameter has been set
// by then. The place is announced first, and the tags after it describe that place.
void TagGenerator::makePlaceTags(const std::string& placeId) {
    engine::Network::instance().params.MOVIE_LOADER_SHORT.set("tessarkIntro.movie");
    const Location* location = Model::instance().locationCodec().find(placeId);
    if (!location)
        throw std::invalid_argument("Invalid location specified " + placeId);

    sendTag("W_PLACE", {placeId});
    sendTag("P_MAP", {CMS::getFileUri("defaults/" + location->baseMapImage)});
    sendTag("P_LOCKVIEW", {0});
    sendTag("P_LOCKSCROLL", {0, 0, 0, 0});
    loadTiles(placeId);
    sendTag("P_CAMERA", {109, 102, 0, -48, 1});
    sendTag("P_LOCKZOOM", {0});
    sendTag("O_PLAYER", {1008288, 10351});
    setInteractionState(PlayMode::PLAY);
    sendTag("TEMP_W_DRAG", {110, 110, 1500, 1});
    // A location without a shadow picture sends "null", which `ShadowMapHandler::loadShadowMap`
    // treats like an empty name.
    sendTag("O_SHADOWMAP", {orNoField(location->shadowMap)});
    setStageColor(location->backgroundColor);
    sendTag("P_EXPLORETILE", {location->exploreTileTexture, location->exploreGridSize});
    preloadShroud(*location);

    Command::instance().decalManager().clear();
    Command::layout().setZoomLevels();
    Model::instance().setPlayerScalar("WORKER", 1);
}

// The old tile assets are dropped first, so that none of the previous place remain. An entry
// "12:set/grass.png:1" becomes the fields 12, the address of "terrain/set/grass.png", 1 and
// "grass".
void TagGenerator::loadTiles(const std::string& placeId) {
    Command::instance().placeView().clearTileAssets();
    for (const auto& entry : Model::instance().locationCodec().getLocation(placeId).tiles()) {
        const auto parts = split(entry, ":");
        const auto& file = pieceAt(parts, 1);
        sendTag("P_TILE",
                {parts.front(), CMS::getFileUri("terrain/" + file), pieceAt(parts, 2), styleNameOf(file)});
    }
    // Closes the list of tiles, and is sent even if the location has none.
    sendTag("P_ASSETSCOMPLETE");
}

// Walks the sets just as `spawnShroud` does. Skipping a file in only one of the two would shift
// the numbers after it, and bands would grow the wrong art.
void TagGenerator::preloadShroud(const Location& location) {
    int number = 0;
    for (const auto& set : SHROUD_SETS) {
        for (const auto& file : location.*set.files) {
            const auto artId = shroudArtId(++number);
            sendTag("W_SPRITE", {artId, 4, 4, 0.5, 0, 0, CMS::getFileUri("fow/" + file), "fake" + artId, 4, 0,
                                 ".", 4, ".5", ".9", 1});
        }
    }
}

// The listener is added before the loading starts, so a completion that comes during the call is
// not missed. It fires once, so each preloading needs its own call.
void TagGenerator::doPreloading() {
    auto& art = gpurenderer::ArtDirectory::instance();
    art.events().once(Event::COMPLETE, this, &TagGenerator::spawnShroud);
    art.doPreloading();
}

// Looks the location up again by the current place id, as this runs only when the art has loaded.
// Earlier spawn sets are cleared first, so that they don't mix with the new ones.
void TagGenerator::spawnShroud() {
    const auto& location = Model::instance().locationCodec().getLocation(Command::instance().placeId());
    Command::layout().tileSpawnManager().clear();

    int number = 0;
    for (const auto& set : SHROUD_SETS) {
        // Numbers are used up per file, so an empty set takes none and leaves the next set's
        // numbers as they were when the sprites were sent. It also gets no tag of its own.
        Strings artIds((location.*set.files).size());
        for (auto& artId : artIds)
            artId = shroudArtId(++number);
        if (!artIds.empty())
            sendTag("P_TILESPAWNSET", {set.name, join(artIds, ","), location.*set.density, "0x0", 0});
    }
    // Sent after the last set, and also when all the sets were empty.
    sendTag("P_TILESPAWNSCREATED");
}

void TagGenerator::setInteractionState(const PlayMode& mode) {
    sendTag("TEMP_INTERACTIONSTATE", {mode.name()});
}

void TagGenerator::sendTileChange(double x, double y, int styleId) {
    sendTag("P_TILECHANGE", {x, y, styleId});
}

// A name that the parameters don't know changes nothing and is only logged.
void TagGenerator::setNetParameter(std::string_view name, const Value& value) {
    if (!shell::NetParameter::setParamByName(name, value))
        Log::error(fmt::format("Trying to set unsupported net parameter: {}", name));
}

void TagGenerator::activateExploreMode() {
    ExploreGrid::instance().activateExploreGrid();
}

void TagGenerator::deactiveExploreMode() {
    ExploreGrid::instance().deactivateExploreGrid();
}

// The fields go by position. The attach id is the fourteenth and is left out when empty, so
// anything new put before it would move it.
void TagGenerator::sendNewObjCommand(const engine::GameObject::Setup& setup, std::string_view className,
                                     const std::string& attachToId) {
    Fields fields{setup.objectId, setup.x,          setup.y,          setup.z,
                  setup.rotated,  setup.templateId, setup.blocking,   setup.assetName,
                  setup.assetURL, setup.preload,    setup.selectable, setup.useCompressedAtlases,
                  className};
    if (!attachToId.empty())
        fields.push_back(attachToId);
    sendTag("O_NEWOBJ", fields);
}

// The arguments are joined into a single field, so the tag has three fields however many arguments
// there are.
void TagGenerator::sendClientEventCommand(const std::string& objectId, std::string_view method,
                                          const Fields& arguments) {
    sendTag("O_CLIENTEVENT", {objectId, method, engine::joinArguments(arguments)});
}

// A buildable is retired before its tag is sent; other objects only get the tag.
void TagGenerator::sendGoneCommand(engine::GameObject& object) {
    if (auto* buildable = dynamic_cast<BuildableObject*>(&object))
        buildable->retire();
    sendTag("O_GONE", {object.objectId()});
}

// The successor keeps the id, template, position and rotation, and starts at major step 1. The
// record carries a "buildableUID", so `createObject` takes the buildable path.
void TagGenerator::killAndSpawnCommand(engine::GameObject& object, const std::string& buildableUID) {
    // As on the server, the successor begins with the wait of its first step.
    const Value record = Value::map({
        {"uid", object.objectId()},
        {"buildableUID", buildableUID},
        {"templateId", object.templateId()},
        {"x", object.x()},
        {"y", object.y()},
        {"major", 1},
        {"state", BuildableStateMachine::MINOR_STATE_WAIT},
        {"isRotated", object.isRotated()},
        {"isVisible", true},
    });
    // The old object has to go first, because its successor uses the same id. In the other order
    // the O_GONE tag would name the new object as well.
    sendGoneCommand(object);
    GameObjectFactory::instance().createObject(record);
}

void TagGenerator::moveToCursor(const std::string& objectId) {
    sendClientEventCommand(objectId, "moveToCursor", {"xxx"});
}

void TagGenerator::setVisible(const std::string& objectId, bool visible) {
    sendClientEventCommand(objectId, "setVisible", {visible});
}

// Returned rather than sent, and without a line break at the end, unlike the slide line below.
// Whoever puts several moves into one text has to separate them.
std::string TagGenerator::makeMoveTag(const std::string& objectId, double x, double y, double z) {
    return engine::tagLine("O_MOVE", {objectId, x, y, z});
}

std::string TagGenerator::makeSlideTag(const std::string& objectId, double x, double y, double z,
                                       double time) {
    return engine::tagLine("O_SLIDE", {objectId, x, y, z, time}) + "\n";
}

// The caller chooses the id: the HUD uses its fixed `HUD_ID`, while widgets and cursors draw
// theirs from the counter.
void TagGenerator::hostElement(int id, std::string_view name, std::string_view hostedClass,
                               std::string_view prefix, Point offset) {
    // The classes of the UI layer are compiled in, so its address is never fetched.
    const auto address = fmt::format("{}uiLayer.movie,{}", CMS::PREFIX, hostedClass);
    sendTag("UI_SWFREF", {id, 0, name, offset.x, offset.y, 0, 0, 0, address, prefix});
}

// The element is hosted first, then tied to the object, then given its arguments, since the later
// tags name it by the new id. The caller needs the returned id to remove the widget through
// `deleteUI`.
int TagGenerator::addWidget(std::string_view name, std::string_view hostedClass, const std::string& objectId,
                            Point offset, std::string_view method, const Fields& arguments) {
    const int id = ++_lastElementId;
    hostElement(id, name, hostedClass, "X", offset);
    sendTag("UI_WORLDSPACE", {id, objectId});
    sendTag("UI_CLIENTEVENT", {id, method, engine::joinArguments(arguments)});
    return id;
}

// The object id serves twice: it ties the dial to the object, and it is also the last argument of
// "setup".
int TagGenerator::addProgressBar(const std::string& objectId, const std::string& buildableUID, int majorStep,
                                 int totalSeconds, int secondsLeft, bool isAction, Point offset) {
    return addWidget("pDial", "kt_proj05.UI.progress.ProgressDial", objectId, offset, "setup",
                     {buildableUID, majorStep, totalSeconds, secondsLeft, isAction, objectId});
}

// The frame is passed only if there is one, so "setup" gets either one or two arguments.
int TagGenerator::addIndicator(const std::string& objectId, std::string_view indicatorClass,
                               const std::string& frame, Point offset) {
    Fields arguments{objectId};
    if (!frame.empty())
        arguments.push_back(frame);
    return addWidget("rBar", fmt::format("kt_proj05.UI.reward.{}", indicatorClass), objectId, offset, "setup",
                     arguments);
}

int TagGenerator::addDooberTags(const std::string& parentId, const std::string& itemUid, double quantity,
                                const std::string& index) {
    return addWidget("doober", "kt_proj05.UI.Doober", parentId, {}, "setDoober",
                     {itemUid, quantity, index, parentId});
}

// Takes its id from the same counter as the widgets, so the two don't collide. The element must be
// hosted before it can be attached as the cursor.
int TagGenerator::attachCursor() {
    const int id = ++_lastElementId;
    hostElement(id, "ui_cursor", "kt_proj05.UI.MouseCursor", "ui_cursor");
    sendTag("UI_ATTACHCURSOR", {id});
    return id;
}

void TagGenerator::deleteUI(int elementId) {
    sendTag("UI_DELETE", {elementId});
}

// Sends one tag for each row of the particles, so a list of three types gives three emitters with
// the same tag name. `removeEmitters` can later name them by that tag.
void TagGenerator::addEmitters(const std::string& objectId, const std::string& particlesUid,
                               const std::string& tag, bool attached, bool contained, int sortIndex,
                               const std::string& onComplete) {
    constexpr bool REMOVES_ITSELF = true;
    for (const auto* row : particleRowsOf(particlesUid)) {
        // This holds for the rest of the list too.
        if (!row->depthAlign.empty()) {
            contained = false;
            // A row's own alignment beats the caller's index: "top" gives `ON_TOP`, any other text
            // gives 0. In a list whose first row says "top" and whose second says nothing, both go
            // on top.
            sortIndex = row->depthAlign == "top" ? ON_TOP : 0;
        }
        Fields fields{objectId,
                      row->inWorldArt,
                      orNoField(row->offsetPoint),
                      tag,
                      attached,
                      contained,
                      sortIndex,
                      REMOVES_ITSELF,
                      row->verticalAlign.empty() ? "center" : row->verticalAlign,
                      orNoField(row->autoScale)};
        // The eleventh field, present only when a name is given. It goes with each row's tag, so a
        // list of three carries it three times.
        if (!onComplete.empty())
            fields.push_back(onComplete);
        sendTag("O_EMIT", fields);
    }
}

// With an empty or "null" uid the art field is left out, and only the object and the tag are
// named. Otherwise the arts of all rows are joined by commas into one field, so a whole list takes
// a single tag.
void TagGenerator::removeEmitters(const std::string& objectId, const std::string& particlesUid,
                                  const std::string& tag) {
    Fields fields{objectId, tag};
    if (orNoField(particlesUid) != NO_FIELD) {
        Strings arts;
        for (const auto* row : particleRowsOf(particlesUid))
            arts.push_back(row->inWorldArt);
        fields.push_back(join(arts, ","));
    }
    sendTag("O_DELEMIT", fields);
}

} // namespace mirel::iso
