/*
 * Applies tag lines about objects, decals, effects and old sprites to the running place. Each
 * handler reads its fields by position, passes them to a shared manager or object, and answers
 * whether the line was valid, which the tag handler then logs. Most lines find their object by id,
 * so a line that creates an object has to come before those that change it. An unknown id is not
 * handled alike everywhere: properties and effects log an error and still answer true, while
 * client events and the old sprite tags answer false. Registration at the end binds the handlers
 * to their tag names.
 */
#include "engine/AppDataObject.h"
#include "engine/Command.h"
#include "engine/display/Layout.h"
#include "engine/display/PlaceView.h"
#include "engine/loading/WorldLoadingModel.h"
#include "engine/place/GameEffect.h"
#include "engine/place/GameObjectOld.h"
#include "engine/place/SPlace.h"
#include "engine/place/SPlaceOld.h"
#include "engine/tags/TagHandler.h"
#include "foundation/Properties.h"
#include "game/module/avatar/AvatarObject.h"
#include "game/module/physics/DecalObjectManager.h"
#include "game/module/physics/MutatorManager.h"
#include "game/module/physics/PlacePhysicsManager.h"
#include "game/module/toons/ToonManager.h"
#include "game/module/toons/ToonStage.h"
#include "gpurenderer/art/ArtDirectory.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "iso/world/BuildableObject.h"
#include "iso/world/ShadowMapHandler.h"
#include "legacy/FiltersMutatorManager.h"
#include "loading/XResourceLoader.h"
#include "model/Model.h"
#include "model/reward/RewardModule.h"

#include <cmath>
#include <fmt/format.h>

// The tags that create, change and remove the objects of the place. Each handler's comment lists its fields.
namespace mirel::engine {
namespace {

using gpurenderer::CoordinateConvertor;
using gpurenderer::IsoVisual;
using gpurenderer::World;
using legacy::WhenTypes;

SPlace& place() {
    return Command::instance().sPlace();
}

legacy::FiltersMutatorManager& filters() {
    return Command::instance().placeView().filtersMutatorManager();
}

/// Logs an error when there is no such object.
GameObject* objectFor(const std::string& id, std::string_view purpose) {
    // Null tells the caller to stop. The callers here then still answer true, so the line counts
    // as handled and this error is the trace that it did nothing.
    auto* object = place().getGOBByID(id);
    if (!object)
        Log::error(fmt::format("Client has no object with id: {} for {}", id, purpose));
    return object;
}

/// A position that is no number has no place in the drawing order.
bool isPosition(double x, double y, double z = 0) {
    // Absent number fields read as NaN, so this also refuses a line that is too short. An empty
    // field reads as 0 and passes. Callers with two coordinates leave z at 0, which is finite.
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

// Objects.

struct ObjectClass {
    // Compared exactly, including case, with the class name in the line.
    std::string_view name;
    std::shared_ptr<GameObject> (*make)(GameObject::Setup);
};

// Builds a table entry for a class that has a CLASS_NAME and can be created from a Setup. The
// lambda captures nothing, so it converts to a plain function pointer and the table can be
// constexpr.
template <class Object>
constexpr ObjectClass objectClass() {
    return {Object::CLASS_NAME, [](GameObject::Setup setup) -> std::shared_ptr<GameObject> {
                return create<Object>(std::move(setup));
            }};
}

// The classes that a line may ask for. O_NewObj refuses any other name, so a new kind of object
// needs an entry here.
constexpr std::array OBJECT_CLASSES{objectClass<iso::BuildableObject>(), objectClass<game::AvatarObject>()};

/// The twelve of `GameObject::Setup`, the class name, and optionally the parent's id.
bool O_NewObj(const TagFields& fields) {
    // The order of the fields is fixed by the sender. Flags count as set only when they are
    // exactly "1", so an absent flag is false.
    GameObject::Setup setup{
        .objectId = fields.text(0),
        .x = fields.number(1),
        .y = fields.number(2),
        .z = fields.number(3),
        .rotated = fields.isOne(4),
        .templateId = fields.text(5),
        .blocking = fields.integer(6),
        .assetName = fields.text(7),
        .assetURL = fields.text(8),
        .preload = fields.isOne(9),
        .selectable = fields.isOne(10),
        .useCompressedAtlases = fields.isOne(11),
    };
    // Class and position are both checked before anything is made, so a refused line leaves the
    // place as it was.
    const auto kind = std::ranges::find(OBJECT_CLASSES, fields.text(12), &ObjectClass::name);
    if (kind == OBJECT_CLASSES.end() || !isPosition(setup.x, setup.y, setup.z))
        return false;

    // The setup is moved into the new object and must not be read afterwards. Without a parent
    // field, the parent's id is passed as "".
    place().addGOB(kind->make(std::move(setup)), fields.text(13));
    return true;
}

/// Object id.
bool O_Gone(const TagFields& fields) {
    // Filters and hover commands are held under the object's id outside the object, as O_Effect
    // shows, so they are removed here one by one. Leaving one out would keep its entry after the
    // object is gone. An unknown id is not checked for, and the answer is true either way.
    const auto& id = fields.text(0);
    game::PlacePhysicsManager::instance().dirtyMapObjects();
    Command::layout().removeGameObject(id);
    filters().fromOGone(id);
    Command::layout().removeHoverCommandHandler(id);
    return true;
}

/// Object id, operation, arguments.
bool O_ClientEvent(const TagFields& fields) {
    // A toon's display is no world object, and splits its whole argument text itself.
    if (game::ToonStage::isToon(fields.text(0)))
        return game::ToonStage::instance().clientEvent(fields.text(0), fields.text(1), fields.text(2));
    // The arguments are split at "," and wrapped as fields of their own, so the object counts them
    // from 0: "5,7" gives argument 0 as "5" and argument 1 as "7". A missing object makes the line
    // invalid without an error of its own.
    auto* object = place().getGOBByID(fields.text(0));
    return object && object->clientEvent(fields.text(1), TagFields(fields.list(2)));
}

/// "time(30)" stands for the server's time 30 seconds from now; 0 and -1 stand for themselves.
std::string propertyValue(const std::string& value) {
    constexpr std::string_view TIME = "time(";
    if (!value.starts_with(TIME))
        return value;

    // Cuts out what stands between the brackets. "time(30)" has 8 characters, so from position 5
    // it takes 8 - 5 - 1 = 2 of them: "30".
    const auto seconds = slice(value, TIME.size(), value.size() - TIME.size() - 1);
    if (seconds == "0" || seconds == "-1")
        return seconds;
    // The model's time is in milliseconds, so 30 seconds add 30000 to it.
    return toText(model::Model::instance().time() + toNumber(seconds) * 1000);
}

/// Object id, script id (unused), key, value.
bool O_Prop(const TagFields& fields) {
    const auto& id = fields.text(0);
    auto* object = place().getGOBByID(id);
    if (!object) {
        // The line itself is valid, so it still answers true, but its value is not kept for an
        // object that arrives later.
        Log::error("Property recieved for object (" + id + ") which doesn't exist yet");
        return true;
    }

    object->addData(fields.text(2), propertyValue(fields.text(3)));
    // A property of the player's own object also runs the app data update, after the new value has
    // been handed to the object. Properties of other objects don't.
    if (id == Command::instance().playerObjectId())
        Command::instance().appdata().runUpdate();
    return true;
}

/// The player's object id.
bool O_Player(const TagFields& fields) {
    Command::instance().setPlayerObjId(fields.text(0));
    return true;
}

// Reads no fields. Outside a world load there is no loading model to tell, but the art directory
// is told in either case.
bool O_ObjectsComplete(const TagFields&) {
    if (auto* load = Command::instance().worldLoadingModel())
        load->objectsReady();
    gpurenderer::ArtDirectory::instance().objectsComplete();
    return true;
}

/// Decal uid, x, y, rotated, preload.
bool O_Decal(const TagFields& fields) {
    // A missing coordinate is NaN, which the check below refuses before the decal manager hears of
    // it.
    const Point tile(fields.number(1), fields.number(2));
    if (!isPosition(tile.x, tile.y))
        return false;
    // These two flags are the word "true", unlike the "1" that O_NewObj expects, so a "1" here
    // counts as false.
    Command::instance().decalManager().fromODecal(fields.text(0), tile.x, tile.y, fields.isTrue(3),
                                                  fields.isTrue(4));
    return true;
}

/// Object id.
bool O_DelDecal(const TagFields& fields) {
    Command::instance().decalManager().fromODelDecal(fields.text(0));
    return true;
}

/// Image file name.
bool O_ShadowMap(const TagFields& fields) {
    iso::ShadowMapHandler::instance().loadShadowMap(fields.text(0));
    return true;
}

// Hover commands and filters.

constexpr std::string_view HOVER_COMMAND = legacy::EffectTypes::SendCommand;

// Shared by O_Effect and O_DelEffect, so that a filter kind which can be added can also be
// removed. Alpha is accepted whether or not the array lists it.
bool isFilterKind(std::string_view kind) {
    return kind == legacy::Styles::Alpha || std::ranges::count(legacy::Styles::StylesArray, kind) > 0;
}

/// Reads "key=value&key=value".
legacy::EffectParameters effectParameters(const std::string& text) {
    // "a=1&b=2" gives "1" under a and "2" under b. When a key occurs twice, the later value wins.
    // Empty text is kept away from the split and gives no parameters.
    legacy::EffectParameters parameters;
    for (const auto& pair : text.empty() ? Strings() : split(text, "&"))
        parameters[before(pair, "=")] = after(pair, "=");
    return parameters;
}

/// Object id, trigger, kind, one unused, parameters.
bool O_Effect(const TagFields& fields) {
    const auto& id = fields.text(0);
    const auto& kind = fields.text(2);
    auto parameters = effectParameters(fields.text(4));
    if (!objectFor(id, "effect"))
        return true;

    // A hover command has its two commands among the parameters, one for each direction of the
    // pointer, so the trigger field is not read for it.
    if (kind == HOVER_COMMAND)
        Command::layout().addHoverCommandHandler({id, parameters["over_command"], parameters["out_command"]});
    else if (isFilterKind(kind))
        filters().fromOEffect(id, WhenTypes::fromString(fields.text(1)), kind, parameters);
    else
        Log::error("unsupported effect type:" + kind);
    return true;
}

/// Object id, trigger, kind.
bool O_DelEffect(const TagFields& fields) {
    const auto& id = fields.text(0);
    // Unlike O_Effect, this doesn't look the object up first, so removal by id is still passed on
    // when the object has already gone.
    const auto& trigger = WhenTypes::fromString(fields.text(1));
    const auto& kind = fields.text(2);

    if (kind == HOVER_COMMAND)
        Command::layout().removeHoverCommandHandler(id);
    else if (isFilterKind(kind))
        filters().fromODelEffect(id, trigger, kind);
    else if (kind == legacy::EffectTypes::Decal)
        Command::instance().decalManager().fromODelEffect(id, trigger, kind);
    else
        Log::error("unsupported effect type:" + kind);
    return true;
}

// Particle effects.

/// The one callback that a tag may name.
Callback<> callbackNamed(std::string_view name) {
    // Any other name, including an absent one, gives an empty callback, which O_Emit passes on to
    // the effect.
    if (name != model::RewardModule::ADVANCE_CALLBACK)
        return nullptr;
    // Nothing is captured: the reward module is looked up when the callback runs, not when the tag
    // arrives.
    return Callback<>::unowned([] { model::RewardModule::instance().playerSequenceReward().advance(); });
}

/// In tiles; or, for an attached effect, in pixels from its parent's anchor.
Point effectPosition(const GameObject* object, bool attach, Point offset) {
    // Without an object, the effect is placed from the middle of the view. The visible area times
    // the zoom is its size on screen: an area of 400 by 300 at zoom 2 has its middle at (400,
    // 300). The offset is added before the conversion, so it counts in screen pixels. The attach
    // flag has no say here.
    if (!object) {
        const auto& camera = World::instance().camera();
        const auto view = camera.getViewableArea();
        const Point middle = Point(view.getWidth(), view.getHeight()) * camera.getZoom() / 2;
        return CoordinateConvertor::convertFromScreenToTile(middle + offset);
    }
    // The parent supplies the position of an attached effect, so adding the object's tile here
    // would count it twice.
    if (attach)
        return offset;
    // The object stands in tiles and the offset is in projected pixels, so the offset is converted
    // before the two are added.
    return Point(object->x(), object->y()) + CoordinateConvertor::convertFromProjectionToTile(offset);
}

/// Object id (none: the middle of the view), art id, offset, label, attach, contained, sort index, remove
/// when done, vertical alignment, auto scale, completion callback.
bool O_Emit(const TagFields& fields) {
    // An empty id and an unknown id differ. The empty one leaves the object null and the effect
    // goes to the middle of the view; the unknown one is logged and nothing is emitted.
    GameObject* object = nullptr;
    if (!fields.text(0).empty() && !(object = objectFor(fields.text(0), "emitting")))
        return true;

    const TagFields parts(fields.list(2));
    // An offset needs both numbers: "5,-10" gives (5, -10), while a list with fewer than two items
    // gives the default point.
    const Point offset = parts.size() >= 2 ? Point(parts.number(0), parts.number(1)) : Point();
    const bool attach = fields.isOne(4);
    const Point at = effectPosition(object, attach, offset);
    if (!isPosition(at.x, at.y))
        return false;

    // Made only after the position has passed its check, so a refused line leaves no effect
    // behind.
    const auto effect = create<GameEffect>(fields.text(1), at.x, at.y, fields.integer(6),
                                           shell::Properties::instance().useCompressedAtlases);
    // O_DelEmit compares this label to find the effect again.
    effect->tag = fields.text(3);
    World::instance().addObject(effect, attach ? object : nullptr, fields.isOne(5));
    // Only an absent field takes its default. A line that ends early gives an effect that is
    // removed when done and is centered, but an empty field 7 is present and is not "1", so that
    // effect stays. The last argument is true when the effect belongs to no object.
    effect->init(fields.textOr(7, "1") == "1", fields.textOr(8, GameEffect::VERTICAL_ALIGN_CENTER),
                 fields.text(9), callbackNamed(fields.text(10)), !object);
    return true;
}

/// Object id (none: the first match in the world), label ("null": any), art ids (none: any).
bool O_DelEmit(const TagFields& fields) {
    const auto& label = fields.text(1);
    const auto artIds = fields.list(2);
    // Accepts only particle effects, whatever else the list holds. "null" matches every label,
    // whereas an absent label is "" and matches just the effects that were emitted without one. No
    // art ids means any art.
    const auto matches = [&](const auto& visual) {
        const auto* effect = dynamic_cast<const GameEffect*>(&*visual);
        return effect && (artIds.empty() || contains(artIds, effect->artId())) &&
               (label == "null" || label == effect->tag);
    };

    auto& world = World::instance();
    if (fields.text(0).empty()) {
        // This is the world's own list, so nothing may walk on through it after the removal. Only
        // the first match goes.
        const auto& all = world.getAllObjects();
        if (const auto first = std::ranges::find_if(all, matches); first != all.end())
            world.removeObject(**first, true);
    } else if (const auto* object = objectFor(fields.text(0), "emitting")) {
        // Works on a copy, because removing a visual may change the object's own list during the
        // walk. Unlike the search through the world, this removes every match, beginning with the
        // last attached.
        const auto attached = object->attachedObjects;
        for (auto visual = attached.rbegin(); visual != attached.rend(); ++visual)
            if (matches(*visual))
                world.removeObject(**visual, true);
    }
    return true;
}

// The software renderer's objects, of which the game has none.

GameObjectOld* legacyObject(const std::string& id) {
    // Searches the old place, not the one to which O_NewObj adds its objects. The callers have to
    // expect null.
    return Command::instance().sPlaceOld().getGOBByID(id);
}

/// Object id, x, y, z.
bool O_Move(const TagFields& fields) {
    auto& mutators = Command::instance().sPlaceOld().mutatorManager();
    mutators.fromOMove(fields.text(0), fields.number(1), fields.number(2), fields.number(3));
    return true;
}

/// Object id, x, y, z, end time.
bool O_Slide(const TagFields& fields) {
    const Vector3 to(fields.number(1), fields.number(2), fields.number(3));
    const auto endTime = fields.unsignedInteger(4);
    Command::instance().sPlaceOld().mutatorManager().fromOSlide(fields.text(0), to.x, to.y, to.z, endTime);
    // The id is read twice: as text for the old place, and as an integer for the toons. A toon
    // with that number gets the same target and end time as a way point.
    if (auto* toon = game::ToonManager::instance().lib.get(fields.integer(0)))
        toon->addWayPoint(to.x, to.y, to.z, endTime, 1);
    return true;
}

/// Object id, art index.
class O_Sprite : public Tag {
public:
    // A class and not a plain function, because it reports its reason through the error text,
    // which a function handler can't reach.
    O_Sprite() : Tag("O_SPRITE") {}

    bool exec(const TagFields& fields) override {
        auto* object = legacyObject(fields.text(0));
        // The handler outlives the line, so a success has to clear the text that an earlier
        // failure left.
        _error = object ? "" : "No such gob.";
        if (object)
            object->artInstance().setArtIndex(fields.text(1));
        return object != nullptr;
    }
};

/// Object id, sprite id, art address.
bool O_SpriteRef(const TagFields& fields) {
    auto* object = legacyObject(fields.text(0));
    if (object)
        object->artInstance().spriteRef(fields.text(1), fields.text(2));
    else
        Log::error("Game object with id " + fields.text(0) + " does not exist for spriteRef");
    // An unknown object makes the line invalid here, besides the error that was logged.
    return object != nullptr;
}

/// Three unused, image address.
bool O_Spriteref_Preload(const TagFields& fields) {
    // The callback is empty, so nothing here waits for the image or learns whether it loaded.
    loading::XResourceLoader::getInstance().loadImage(fields.text(3), {},
                                                      loading::LoadPriority::IMMEDIATE_1000);
    return true;
}

/// Object id, pickable.
bool O_Pickable(const TagFields& fields) {
    auto* object = legacyObject(fields.text(0));
    if (object)
        object->pickable = fields.isOne(1);
    else
        Log::error("Trying to set pickable attribute to a non-existant object");
    return object != nullptr;
}

/// The game has no chat, so its lines are taken and shown nowhere.
bool O_Chat(const TagFields&) {
    // Answering true has these lines logged as handled. Without a handler they would be logged as
    // ignored.
    return true;
}

// Both names run the same function, since neither line's fields are read.
constexpr Tag::Function O_ChatSetting = O_Chat;
constexpr Tag::Function O_DelChatSettings = O_Chat;

} // namespace

// The names are given without brackets, which registration adds. A name given twice would replace
// the earlier handler and log an error.
void registerObjectTags(TagHandler& tags) {
    tags.registerTags({
        {"O_NEWOBJ", O_NewObj},
        {"O_GONE", O_Gone},
        {"O_CLIENTEVENT", O_ClientEvent},
        {"O_PROP", O_Prop},
        {"O_PLAYER", O_Player},
        {"O_OBJECTSCOMPLETE", O_ObjectsComplete},
        {"O_DECAL", O_Decal},
        {"O_DELDECAL", O_DelDecal},
        {"O_SHADOWMAP", O_ShadowMap},
        {"O_EFFECT", O_Effect},
        {"O_DELEFFECT", O_DelEffect},
        {"O_EMIT", O_Emit},
        {"O_DELEMIT", O_DelEmit},
        {"O_MOVE", O_Move},
        {"O_SLIDE", O_Slide},
        {"O_SPRITEREF", O_SpriteRef},
        {"O_SPRITEREF_PRELOAD", O_Spriteref_Preload},
        {"O_PICKABLE", O_Pickable},
        {"O_CHAT", O_Chat},
        {"O_CHATSETTING", O_ChatSetting},
        {"O_DELCHATSETTINGS", O_DelChatSettings},
    });
    // Registered apart from the table, which takes only plain functions, because this handler is
    // an object with state.
    tags.registerTag("O_SPRITE", create<O_Sprite>());
}

} // namespace mirel::engine
