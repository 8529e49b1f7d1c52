/*
 * Sets up the modules of the running game, chosen by the model's game code. Creation leads to
 * `modelReady`, either at once when the code is already known or after the model's `INIT` event,
 * and `modelReady` hands over to one of two fixed lists. Each list calls `setup()` on module
 * singletons one after another, so a module can count on those above it and not on those below. A
 * module missing from a game's list is not set up here for that game.
 */
#include "shell/BootStrapper.h"

#include "foundation/Log.h"
#include "game/module/ResourceBundleModule.h"
#include "game/module/achievements/AchievementsModule.h"
#include "game/module/ads/AdIntegrationModule.h"
#include "game/module/avatar/AvatarModule.h"
#include "game/module/behavior/BehaviorModule.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "game/module/conversation/ConversationModule.h"
#include "game/module/crafting/CraftingModule.h"
#include "game/module/cutscene/CutsceneModule.h"
#include "game/module/farming/FarmingModule.h"
#include "game/module/flyText/FlyTextModule.h"
#include "game/module/fogofwar/FoWModule.h"
#include "game/module/gifts/GiftsModule.h"
#include "game/module/iap/InAppPurchaseModule.h"
#include "game/module/inventory/InventoryModule.h"
#include "game/module/locations/LocationsModule.h"
#include "game/module/market/BasicMarketModule.h"
#include "game/module/minigame/BlitzChallengeModule.h"
#include "game/module/minigame/MinigameModule.h"
#include "game/module/minigame/hog/HogModule.h"
#include "game/module/minimarket/MiniMarketModule.h"
#include "game/module/newspaper/NewspaperModule.h"
#include "game/module/panInertia/PanInertiaModule.h"
#include "game/module/pvp/PVPModule.h"
#include "game/module/quest/RepeatableQuestModule.h"
#include "game/module/rewardSelection/RewardSelectionModule.h"
#include "game/module/rules/RulesModule.h"
#include "game/module/settings/SettingsModule.h"
#include "game/module/stats/StatsModule.h"
#include "game/module/shinyGrab/DooberGrabModule.h"
#include "game/module/social/AlliesList.h"
#include "game/module/social/SocialModule.h"
#include "game/module/throwaway/ThrowawayInteractionsModule.h"
#include "game/module/timedquests/TimedQuestsModule.h"
#include "game/module/viral/ViralModule.h"
#include "model/Model.h"
#include "model/reward/RewardModule.h"
#include "shell/ServerSyncModule.h"
#include "system/ui/UIDefinitionModule.h"
#include "system/ui/WindowTransitionModule.h"

namespace mirel::shell {

using namespace game;
using model::Model;

namespace {

// Works for a class that has a static `instance()` and a `setup()` that can be called from here;
// no common base is needed.
template <class Module>
void setUp() {
    Module::instance().setup();
}

/// The order matters: it decides who hears an event first, and which table claims a uid that two have.
void BootStrapVezadiri() {
    // A new module belongs at the place its precedence calls for: put in the middle, it comes
    // ahead of everything below it, both for events and for uids.
    setUp<AchievementsModule>();
    setUp<loading::ResourceBundleModule>();
    setUp<ui::WindowTransitionModule>();
    setUp<ui::UIDefinitionModule>();
    setUp<AdIntegrationModule>();
    setUp<ConversationModule>();
    setUp<model::RewardModule>();
    setUp<AvatarModule>();
    setUp<ContextMenuModule>();
    setUp<RewardSelectionModule>();
    setUp<FlyTextModule>();
    setUp<PanInertiaModule>();
    setUp<ThrowawayInteractionsModule>();
    setUp<BasicMarketModule>();
    setUp<CraftingModule>();
    setUp<SettingsModule>();
    setUp<InventoryModule>();
    setUp<DooberGrabModule>();
    setUp<FoWModule>();
    setUp<LocationsModule>();
    setUp<GiftsModule>();
    setUp<NewspaperModule>();
    setUp<MiniMarketModule>();
    setUp<hog::HogModule>();
    setUp<MinigameModule>();
    setUp<BehaviorModule>();
    setUp<CutsceneModule>();
    setUp<InAppPurchaseModule>();
    setUp<SocialModule>();
    setUp<ViralModule>();
    setUp<PVPModule>();
    setUp<TimedQuestsModule>();
    setUp<RepeatableQuestModule>();
    setUp<ServerSyncModule>();
    setUp<StatsModule>();
    setUp<RulesModule>();
}

/// On a desktop no remote server keeps this game's places and no outside screens play its scenes, so it has the
/// local rules and the hidden-object game of its own too. Its races name their opponents from the allies, which
/// the host page tells it of; it has no social module to ask.
void BootStrapTalvorn() {
    // This is not a shortened copy of the list above: `RulesModule` comes third here and last
    // there, `GiftsModule` precedes `LocationsModule` here and follows it there, and
    // `BlitzChallengeModule` and `FarmingModule` are set up only here. A change to one list
    // therefore does not carry over to the other.
    setUp<ui::UIDefinitionModule>();
    setUp<model::RewardModule>();
    setUp<RulesModule>();
    setUp<hog::HogModule>();
    setUp<MinigameModule>();
    setUp<BlitzChallengeModule>();
    setUp<GiftsModule>();
    setUp<FarmingModule>();
    setUp<LocationsModule>();
    setUp<MiniMarketModule>();
    setUp<NewspaperModule>();
    setUp<StatsModule>();
    // Runs last, so that whatever the request sets off finds the modules of this list already set
    // up.
    Model::instance().allyList().requestFromPage();
}

} // namespace

void BootStrapper::onCreated() {
    // An empty code means that the model does not know its game yet. With the code present the
    // event may already have passed, and waiting for it could leave the game without modules,
    // hence the direct call. `once` keeps a repeated `INIT` from setting everything up twice.
    if (Model::instance().gameCode().empty())
        Model::instance().once(Model::INIT, this, &BootStrapper::modelReady);
    else
        modelReady();
}

void BootStrapper::modelReady() {
    const std::string& gameCode = Model::instance().gameCode();
    // The comparison is exact, including case. For example, "tessark" gets the same list as
    // "vezadiri", while "Talvorn" matches nothing: it is logged, no module is set up and nothing
    // tries again.
    if (gameCode == "vezadiri" || gameCode == "tessark" || gameCode == "mirel")
        BootStrapVezadiri();
    else if (gameCode == "talvorn")
        BootStrapTalvorn();
    else
        Log::error("BootStrapper::_modelReady - uknown gameCode: " + gameCode);
}

} // namespace mirel::shell
