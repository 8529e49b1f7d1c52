/*
 * Applies rewards whose uid belongs to a content codec: it changes the player's scalars, starts
 * quests, and plays or opens what the uid names. registerRewardProcessors() pairs each codec with
 * a processor, and the handler gets the pairs one by one. The processors have no fields, so one
 * object can serve several codecs; what they share is the player's scalars in the model and the
 * context of the running reward. RewardQuest also reads and removes other keys of the same reward.
 */
#include "game/reward/RewardProcessors.h"

#include "foundation/ICommandCall.h"
#include "game/module/conversation/ConversationModule.h"
#include "game/module/cutscene/CutsceneModule.h"
#include "game/module/minigame/hog/HogModule.h"
#include "game/module/quest/RepeatableQuestModule.h"
#include "hud/HUD.h"
#include "iso/world/DooberContainer.h"
#include "iso/world/TagGenerator.h"
#include "model/Model.h"
#include "model/condition/ConditionManager.h"
#include "model/content/CollectionType.h"
#include "model/content/Consumable.h"
#include "model/content/CoreCodecs.h"
#include "model/content/ParticlesType.h"
#include "model/content/QuestStep.h"
#include "model/content/QuestType.h"
#include "model/reward/RewardHandler.h"
#include "services/QVETrackingFactory.h"
#include "system/sound/SoundManager.h"

namespace mirel::model {

using game::QuestType;

namespace {

// The quantity is a change and goes through addPlayerScalar(), unlike the quest processors below,
// which set a value.
class RewardPlayerScalar : public IProcessReward {
    void handleReward(RewardContext& context) override {
        if (context.quantity > 0 && context.codec->isItemTagged(context.uid, "@SHINY") &&
            !context.isPurchase()) {
            // The container is made for the first shiny item and left in the context, so later
            // items handled with the same context join it.
            if (!context.dooberContainer)
                context.dooberContainer =
                    create<iso::DooberContainer>(context.call.objectX(), context.call.objectY());
            context.dooberContainer->addDoober(*context.codec, context.uid, context.quantity);
        }
        // Runs whether or not a doober was shown, so losses and purchases are counted too.
        Model::instance().addPlayerScalar(context.uid, context.quantity);
    }
};

class RewardQuest : public IProcessReward {
    // The companions are stored first and the quest's own scalar next. By the time addBatch()
    // runs, the conditions have their baselines and deadlines in place.
    void handleReward(RewardContext& context) override {
        auto& model = Model::instance();
        const auto& quest = model.questCodec().getQuest(context.uid);
        // Steps of this type have a baseline under "Q0_" and their uid; for the step "plant" the
        // reward may hold "scalars.Q0_plant".
        for (const auto* step : quest.steps)
            if (step->type == ConditionManager::CONDITION_TYPE_ADD_MORE)
                takeCompanion(context, "Q0_" + step->uid);
        takeCompanion(context, context.uid + QuestType::QUEST_TIME_END_APPEND);
        if (quest.questLine && quest.questLine->duration > 0)
            takeCompanion(context, quest.questLine->uid + QuestType::QUEST_TIME_END_APPEND);

        model.setPlayerScalar(context.uid, context.quantity);
        // The value is read back after it was set. A quest that arrives complete gets neither
        // conditions nor a tracking entry for having been received.
        if (model.playerData().getScalar(context.uid) < QuestType::COMPLETE) {
            model.conditionManager().addBatch(quest);
            services::QVETrackingFactory::getTracker().logGameAction("quest", context.uid + "_questReceived",
                                                                     "");
        }
    }

    /// Baselines and deadlines travel beside the quest's key, and are values rather than changes.
    static void takeCompanion(RewardContext& context, const std::string& scalar) {
        // A missing companion is normal and leaves the scalar as it was.
        const auto key = "scalars." + scalar;
        if (!context.reward.contains(key))
            return;
        Model::instance().setPlayerScalar(scalar, context.reward[key].toNumber());
        // Once taken, the key is removed, so that its value cannot also be added as an ordinary
        // scalar.
        context.reward.erase(key);
    }
};

class RewardSound : public IProcessReward {
    void handleReward(RewardContext& context) override {
        sound::SoundManager::instance().playSound(context.uid);
    }
};

class RewardCutscene : public IProcessReward {
    void handleReward(RewardContext& context) override {
        game::CutsceneModule::instance().cutsceneManager().playMovie(context.uid);
    }
};

class RewardParticles : public IProcessReward {
    void handleReward(RewardContext& context) override {
        // The emitters are attached to the object that the call was made for and carry the tag
        // "reward", apart from the "emit" and "pan" tags of the modifiers.
        iso::TagGenerator::instance().addEmitters(context.call.objectId(), context.uid, "reward", false,
                                                  false, 1000);
    }
};

class RewardConversation : public IProcessReward {
    static constexpr double COMPLETED = 1000;

    void handleReward(RewardContext& context) override {
        auto& conversation =
            game::ConversationModule::instance().conversationCodec().getConversationData(context.uid);
        // At 999 the window still opens, at 1000 it does not, so a finished conversation is not
        // shown again.
        if (Model::instance().playerData().getScalar(context.uid) < COMPLETED)
            hud::HUD::instance().openConversationWindow(conversation);
    }
};

/// The count of a scene's "HOG_END" step, which the game server completes by itself; the client counts every
/// other kind of step on its own. A step's count only ever rises to its target, so the larger of the two holds
/// whichever way the reply says it.
class RewardCondition : public IProcessReward {
    void handleReward(RewardContext& context) override {
        auto& model = Model::instance();
        const auto* step = model.questStepCodec().find(context.uid);
        // Steps of other types are left alone, because the client's own count would otherwise be
        // overwritten.
        if (!step || step->type != ConditionManager::CONDITION_TYPE_HOG_END)
            return;
        const double held = model.playerData().getTrueScalar(context.uid);
        // With 3 held, a reply of 2 changes nothing and a reply of 5 sets 5. Handling the same
        // reply twice is therefore harmless.
        if (context.quantity > held)
            model.setPlayerScalar(context.uid, context.quantity);
    }
};

class RewardRepeatableQuest : public IProcessReward {
    void handleReward(RewardContext& context) override {
        // Replaces the value directly in the player's data, without passing through the model's
        // setPlayerScalar().
        Model::instance().playerData().setScalar(context.uid, context.quantity);
    }
};

} // namespace

void registerRewardProcessors(RewardHandler& handler) {
    auto& model = Model::instance();
    const std::shared_ptr<IProcessReward> scalar = std::make_shared<RewardPlayerScalar>();
    const std::shared_ptr<IProcessReward> particles = std::make_shared<RewardParticles>();
    // The pairs hold references, so the handler is given the codecs themselves and not copies. The
    // sound and cutscene managers stand among them as codecs of their own uids.
    const std::pair<const BaseCodec&, std::shared_ptr<IProcessReward>> processors[] = {
        {model.playerScalarCodec(), scalar},
        {model.consumableCodec(), scalar},
        {model.noticeCodec(), scalar},
        {model.buildableCodec(), scalar},
        {model.collectionCodex(), scalar},
        {model.particlesCodec(), particles},
        {model.particlesListCodec(), particles},
        {model.soundManager(), std::make_shared<RewardSound>()},
        {model.questCodec(), std::make_shared<RewardQuest>()},
        {model.questStepCodec(), std::make_shared<RewardCondition>()},
        {game::CutsceneModule::instance().cutsceneManager(), std::make_shared<RewardCutscene>()},
        // A hidden-object scene's uid is also the scalar of its state.
        {game::hog::HogModule::instance().sceneCodec(), scalar},
        {game::ConversationModule::instance().conversationCodec(), std::make_shared<RewardConversation>()},
        {game::RepeatableQuestModule::instance().repeatableCodec(),
         std::make_shared<RewardRepeatableQuest>()},
    };
    // Content whose codec is not in the table gets no processor from here, so a new kind of reward
    // needs an entry above.
    for (const auto& [codec, processor] : processors)
        handler.registerRewardProcessor(codec, processor);
}

} // namespace mirel::model
