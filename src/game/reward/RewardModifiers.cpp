/*
 * Turns reward keys with a known prefix into effects in the game, such as opening a window, moving
 * the camera or sending a command to the server. registerRewardModifiers() gives the handler one
 * object of each class, which reports its prefix and timing through Modifier. When its
 * handleReward() runs, it takes the text after the prefix from textOf() and splits it by its own
 * small grammar. The modifiers keep no state between rewards; what they change lives in the model,
 * the managers and the player sequence. Keys that name a place do nothing unless the player is
 * there.
 */
#include "game/reward/RewardModifiers.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "engine/Command.h"
#include "engine/display/Layout.h"
#include "engine/place/SPlace.h"
#include "foundation/ICommandCall.h"
#include "foundation/Log.h"
#include "game/module/avatar/AvatarManager.h"
#include "game/module/avatar/AvatarObject.h"
#include "gpurenderer/world/World.h"
#include "hud/HUD.h"
#include "iso/BuildableManager.h"
#include "iso/world/BuildableObject.h"
#include "iso/world/GameObjectFactory.h"
#include "iso/world/TagGenerator.h"
#include "iso/world/WorldLoader.h"
#include "model/Model.h"
#include "model/condition/ConditionManager.h"
#include "model/content/AvatarType.h"
#include "model/content/CoreCodecs.h"
#include "model/content/Location.h"
#include "model/content/QuestType.h"
#include "model/player/PlaceModel.h"
#include "model/player/PlayerQuests.h"
#include "model/reward/RewardHandler.h"
#include "model/reward/RewardModule.h"

namespace mirel::model {

namespace {

constexpr int ON_TOP = 1000;

/// A text of the form "subject(argument)".
struct Phrase {
    std::string subject;
    std::string argument;
};

// "wave(tom)" gives "wave" and "tom"; the last character is dropped as the closing bracket.
// Without a bracket the rest is empty, size() - 1 wraps round to the largest size, and substr()
// cuts that back to an empty argument.
Phrase parsePhrase(std::string_view text) {
    const auto pieces = split(text, "(");
    const auto& rest = pieceAt(pieces, 1);
    return {pieces[0], rest.substr(0, rest.size() - 1)};
}

// parsePhrase() reads "tree" and "tree()" alike, both with an empty argument. Where the brackets
// carry meaning, their absence has to be an error: "EMIT:tree" must not pass for the order to
// stop.
Phrase parsePhraseWithArgument(std::string_view text) {
    if (!contains(text, "("))
        throw std::invalid_argument("it has no \"(\"");
    return parsePhrase(text);
}

bool isCurrentPlace(std::string_view place) {
    return place == Model::instance().placeModel().currentPlace();
}

engine::GameObject* findObject(const std::string& objectId) {
    // Asks for the engine without making one, so a reward that comes before the engine exists
    // simply finds no object.
    auto* engine = engine::Command::existing();
    return engine ? engine->sPlace().getGOBByID(objectId) : nullptr;
}

// For keys that cannot go on without the object. It throws before a command is built, whereas
// findObject() leaves the missing case to its caller.
engine::GameObject& requireObject(const std::string& objectId) {
    auto* object = findObject(objectId);
    if (!object)
        throw std::invalid_argument("the place has no object " + objectId);
    return *object;
}

bool isAvatar(std::string_view uid) {
    // Casting a null pointer gives null, so a uid without a codec is no avatar.
    return dynamic_cast<game::AvatarCodec*>(Model::instance().getItemCodec(uid)) != nullptr;
}

bool isBuildable(std::string_view uid) {
    // The codec is recognised by its identity here, not by its type as for avatars.
    return Model::instance().getItemCodec(uid) == &Model::instance().buildableCodec();
}

/// The first avatar or buildable of a content uid that stands in the place.
engine::GameObject* findPlaced(std::string_view uid) {
    // The uid's codec decides which manager is asked. Other content gives null, which the callers
    // take to mean that nothing stands there.
    if (isAvatar(uid))
        return game::AvatarManager::instance().getAvatarByUID(uid);
    if (isBuildable(uid))
        return Model::instance().buildableManager().getBuildableByUID(uid);
    return nullptr;
}

PlayerSequenceReward& sequence() {
    return RewardModule::instance().playerSequenceReward();
}

// A modifier has exactly one timing, so one that runs after the other keys cannot also advance the
// sequence.
enum class Timing { AT_ONCE, AFTER_OTHER_KEYS, ADVANCES_SEQUENCE };

class Modifier : public IModifyReward {
public:
    explicit Modifier(std::string_view prefix, Timing timing = Timing::AT_ONCE)
        : _prefix(prefix), _timing(timing) {}

    std::string_view getPrefix() const override { return _prefix; }
    bool isRunLater() const override { return _timing == Timing::AFTER_OTHER_KEYS; }
    bool isAbleToSequence() const override { return _timing == Timing::ADVANCES_SEQUENCE; }

protected:
    /// What follows the prefix.
    std::string textOf(const RewardContext& context) const { return slice(context.uid, _prefix.size()); }

private:
    // A view, not a copy: the text must outlive the modifier, as the string literals passed by the
    // classes below do.
    std::string_view _prefix;
    Timing _timing;
};

/// "SEQ:reward"
struct RewardSequenceReward : Modifier {
    RewardSequenceReward() : Modifier("SEQ:") {}

    void handleReward(RewardContext& context) override {
        // The sequence gets the name up to the next colon, while the scalar is stored under the
        // whole key: "SEQ:intro:2" makes "intro" current and sets the scalar "SEQ:intro:2".
        sequence().setCurrent(before(textOf(context), ":"));
        Model::instance().setPlayerScalar(context.uid, context.quantity);
    }
};

/// "UI(window)" or "UI(window:uid)"
struct RewardUI : Modifier {
    RewardUI() : Modifier("UI(", Timing::AFTER_OTHER_KEYS) {}

    void handleReward(RewardContext& context) override {
        const auto text = textOf(context);
        // The prefix has taken the opening bracket, so just the closing one is left to drop:
        // "shop:hat)" becomes the window "shop" and the uid "hat".
        const auto parts = split(text.substr(0, text.size() - 1), ":");
        hud::HUD::instance().openModalWindow(parts[0], pieceAt(parts, 1));
    }
};

/// "GOTO:location"
struct RewardGoto : Modifier {
    RewardGoto() : Modifier("GOTO:", Timing::AFTER_OTHER_KEYS) {}

    void handleReward(RewardContext& context) override {
        const auto location = textOf(context);
        // An unknown location is logged and the player stays, so the loader is not sent to a place
        // without content.
        if (!Model::instance().locationCodec().contains(location))
            return Log::error("Trying to visit place " + location + " that does not exist.");
        vexlin::ServerCommunicationManager::instance().worldLoader().visitPlace(location);
    }
};

/// "ANIM:animation(avatar)", or "ANIM:animation" for every avatar
struct RewardAnimation : Modifier {
    RewardAnimation() : Modifier("ANIM:") {}

    void handleReward(RewardContext& context) override {
        // Without brackets the avatar is empty, and the manager is given that empty uid to stand
        // for every avatar.
        const auto [animation, avatar] = parsePhrase(textOf(context));
        game::AvatarManager::instance().playAnimationByUID(animation, avatar);
    }
};

/// "AVATAR:...", which is accepted and has no effect: avatars come and go through the two keys below.
struct RewardAvatar : Modifier {
    RewardAvatar() : Modifier("AVATAR:") {}

    void handleReward(RewardContext&) override {}
};

/// "O_GONE:place,object"
struct RewardDestroyObj : Modifier {
    RewardDestroyObj() : Modifier("O_GONE") {}

    void handleReward(RewardContext& context) override {
        // This prefix does not include the colon, so the first character is cut off here:
        // ":farm,tree7" gives "farm" and "tree7".
        const auto fields = split(slice(textOf(context), 1), ",");
        if (!isCurrentPlace(fields[0]))
            return;
        auto* object = findObject(pieceAt(fields, 1));
        // A cast of null is null, so an object that is already gone passes both branches without
        // effect. Avatars leave through their manager, buildables through a command.
        if (dynamic_cast<game::AvatarObject*>(object))
            game::AvatarManager::instance().spliceAvatar(fields[1]);
        else if (dynamic_cast<iso::BuildableObject*>(object))
            iso::TagGenerator::instance().sendGoneCommand(*object);
    }
};

/// "O_NEWOBJ:" and the object's record as JSON
struct RewardCreateObj : Modifier {
    RewardCreateObj() : Modifier("O_NEWOBJ") {}

    void handleReward(RewardContext& context) override {
        const auto record = parseJson(slice(textOf(context), 1));
        // A record that does not parse, or that belongs to another place, is ignored. The colon
        // was cut off before parsing, since it is not part of the JSON.
        if (record && isCurrentPlace((*record)["placeId"].toText()))
            iso::GameObjectFactory::instance().createObject(*record);
    }
};

/// "SWAP:place,object,replacement,behavior"
struct RewardSwapBehavior : Modifier {
    RewardSwapBehavior() : Modifier("SWAP:") {}

    void handleReward(RewardContext& context) override {
        const auto fields = split(textOf(context), ",");
        if (!isCurrentPlace(fields[0]))
            return;
        // Throws when the object is missing, so no command goes out without a position. The place
        // is checked first, because an object of another place cannot be found here.
        const auto& object = requireObject(pieceAt(fields, 1));
        const auto behavior = pieceAt(fields, 3);
        // The behavior is captured by value, as the failure may be reported after this method has
        // returned.
        const auto logFailure = [behavior] {
            Log::error("SWAP REWARD FAILED: behavior:" + behavior);
            return false;
        };
        shell::playerCommand("player.behavior.swap")
            ->param("placeId", fields[0])
            .param("destroyObjId", fields[1])
            .param("x", object.x())
            .param("y", object.y())
            .param("behaviorId", behavior)
            .onFailure(&Model::instance(), logFailure)
            .call();
    }
};

/// "ATTACH:place,target,buildable,behavior"
struct RewardAttachBehavior : Modifier {
    RewardAttachBehavior() : Modifier("ATTACH:") {}

    void handleReward(RewardContext& context) override {
        const auto fields = split(textOf(context), ",");
        if (!isCurrentPlace(fields[0]))
            return;
        // The x and y sent here are the offset listed for this pair of buildables, not the
        // target's own position as in a swap.
        const auto offset = attachPoint(pieceAt(fields, 2), requireObject(pieceAt(fields, 1)));
        shell::playerCommand("player.behavior.attach")
            ->param("placeId", fields[0])
            .param("targetObjId", fields[1])
            .param("x", offset.x)
            .param("y", offset.y)
            .param("behaviorId", pieceAt(fields, 3))
            .call();
    }

    // The attached buildable lists its points by the uid of its host. If either is not a
    // buildable, or the pair is not listed, the result is a default Point.
    static Point attachPoint(std::string_view attachedUid, const engine::GameObject& target) {
        const auto* attached = Model::instance().buildableCodec().find(attachedUid);
        const auto* host = dynamic_cast<const iso::BuildableObject*>(&target);
        const auto* point =
            attached && host ? attached->attachUIDToPointMap.find(host->buildableUID()) : nullptr;
        return point ? *point : Point();
    }
};

/// "SCALE_AVATAR:avatar(factor)"
struct RewardAvatarScale : Modifier {
    RewardAvatarScale() : Modifier("SCALE_AVATAR:") {}

    void handleReward(RewardContext& context) override {
        // "SCALE_AVATAR:tom(1.5)" gives "tom" and 1.5.
        const auto [avatar, factor] = parsePhraseWithArgument(textOf(context));
        game::AvatarManager::instance().scaleAvatar(avatar, toNumber(factor));
    }
};

/// "EMIT:object(particles)" starts emitters, and "EMIT:object()" stops them.
struct RewardEmit : Modifier {
    RewardEmit() : Modifier("EMIT:", Timing::ADVANCES_SEQUENCE) {}

    void handleReward(RewardContext& context) override {
        const auto [uid, particles] = parsePhraseWithArgument(textOf(context));
        const auto* object = findPlaced(uid);
        if (!object)
            return;
        // Both branches use the tag "emit", by which the stopping key finds what an earlier key
        // started on the same object.
        if (particles.empty())
            iso::TagGenerator::instance().removeEmitters(object->objectId(), "", "emit");
        else
            iso::TagGenerator::instance().addEmitters(object->objectId(), particles, "emit", true, false,
                                                      ON_TOP, RewardModule::ADVANCE_CALLBACK);
    }
};

/// "PANTO:target(seconds)", "PANTO:target(seconds|start)" or "PANTO:target(seconds|start|particles)"
struct RewardPanTo : Modifier {
    RewardPanTo() : Modifier("PANTO:", Timing::ADVANCES_SEQUENCE) {}

    void handleReward(RewardContext& context) override {
        // "PANTO:tom(2|well|leaves)" pans to "tom" in 2000 milliseconds, starting from "well",
        // with "leaves" shown on the way.
        const auto [target, argumentList] = parsePhraseWithArgument(textOf(context));
        const auto arguments = split(argumentList, "|");
        const Millis duration(toNumber(arguments[0]) * 1000);
        const auto& particles = pieceAt(arguments, 2);

        // The camera jumps to the start before the pan begins. If the start is left out or not
        // placed here, the pan sets off from where the camera is.
        if (const auto* start = findPlaced(pieceAt(arguments, 1)))
            gpurenderer::World::instance().camera().move(start->x(), start->y());
        if (!particles.empty())
            iso::TagGenerator::instance().addEmitters("", particles, "pan", false, false, ON_TOP);

        // This runs on arrival, when the locals above are gone, so it captures a flag instead of
        // the particles' text. The tag "pan" is enough to remove the emitters.
        const Callback<> onArrival(&sequence(), [hasEmitters = !particles.empty()] {
            if (hasEmitters)
                iso::TagGenerator::instance().removeEmitters("", "", "pan");
            sequence().advance();
        });
        if (isAvatar(target))
            game::AvatarManager::instance().panToAvatar(target, duration, onArrival);
        else if (isBuildable(target))
            Model::instance().buildableManager().panToBuildable(target, duration, onArrival, true);
    }
};

/// "FINISH_QUEST:quest"
struct RewardFinishQuest : Modifier {
    RewardFinishQuest() : Modifier("FINISH_QUEST:") {}

    void handleReward(RewardContext& context) override {
        auto& model = Model::instance();
        const auto uid = textOf(context);
        // An unknown quest is ignored. Otherwise its conditions are withdrawn before its entry,
        // undoing the addBatch() made when the quest was received.
        if (const auto* quest = model.questCodec().find(uid)) {
            model.conditionManager().removeBatch(*quest);
            model.playerData().quests().removeQuest(uid);
        }
    }
};

/// "ZOOM:fraction" or "ZOOM:fraction(seconds)"; 0 is the farthest and 1 the closest.
struct RewardZoom : Modifier {
    RewardZoom() : Modifier("ZOOM:") {}

    void handleReward(RewardContext& context) override {
        // "ZOOM:0.5(2)" zooms halfway in 2000 milliseconds. Brackets are optional here, hence the
        // lenient parser; without a layout the key has no effect.
        const auto [fraction, seconds] = parsePhrase(textOf(context));
        if (auto* layout = engine::Layout::latestInstance())
            layout->zoomToPercentage(toNumber(fraction), Millis(toNumber(seconds) * 1000));
    }
};

// The fold runs from left to right, so the handler receives the modifiers in the order of the
// list. Each class needs a constructor without arguments.
template <class... Modifiers>
void registerEach(RewardHandler& handler) {
    (handler.registerRewardModifier(std::make_shared<Modifiers>()), ...);
}

} // namespace

// A new modifier has to be added to this list, as nothing else here makes the handler aware of it.
void registerRewardModifiers(RewardHandler& handler) {
    registerEach<RewardSequenceReward, RewardUI, RewardGoto, RewardAnimation, RewardAvatar, RewardDestroyObj,
                 RewardCreateObj, RewardSwapBehavior, RewardAttachBehavior, RewardAvatarScale, RewardEmit,
                 RewardPanTo, RewardFinishQuest, RewardZoom>(handler);
}

} // namespace mirel::model
