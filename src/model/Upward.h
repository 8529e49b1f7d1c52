#pragma once

#include "base/Events.h"
#include "base/Hook.h"
#include "base/Tracked.h"
#include "base/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace mirel {
namespace game {
class AlliesList;
class QuestType;
} // namespace game
namespace iso {
class BuildableManager;
} // namespace iso
namespace services {
class PerformanceBITracking;
} // namespace services
namespace sound {
class SoundManager;
} // namespace sound
} // namespace mirel

namespace mirel::model {
class BaseCodec;
class Model;
class RewardHandler;

/// A part of the model whose type lives above it, lent by the folder where it is whole: the object, and the
/// same object as `Factory::start` takes it, so that the model starts it in its turn without knowing its
/// type. Empty while nothing above lends it (the rules' own tests).
template <class T>
struct LentPart {
    std::shared_ptr<T> object;
    Tracked* tracked = nullptr;
};

/// Builds a lent part, not yet started. The folder above, where `T` is whole, lends this.
template <class T>
LentPart<T> buildLentPart() {
    auto object = Factory::build<T>();
    return {object, object.get()};
}
} // namespace mirel::model

/// What the model asks of the folders above it, which it may not include, beside what `foundation/Upward.h`
/// lends to every folder at the bottom. The folders above lend each of these at start-up, in
/// `shell::connectLowerFolders` (shell/LowerFolders.cpp). Before that a call does nothing and answers its
/// default: no part, no HUD. What the model only tells (a new level, a visit, the server's clock, ...) it
/// sends as its events, which the folders above subscribe to.
namespace mirel::Upward {

/// Build the lent parts of the model. The model calls each as it is built, where the part has its place
/// among the others, and starts it with them; so they are made, started and destroyed in the model's order.
inline Hook<model::LentPart<iso::BuildableManager>()> buildBuildableManager{"buildBuildableManager"};
inline Hook<model::LentPart<game::AlliesList>()> buildAllyList{"buildAllyList"};
inline Hook<model::LentPart<services::PerformanceBITracking>()> buildPerformanceTracking{
    "buildPerformanceTracking"};

/// The sound manager, made on its first use. The model cannot answer `soundManager()` without it.
inline Hook<sound::SoundManager&()> soundManager{"soundManager", AnyHook::REQUIRED};
/// The same, as the table that the rows of "SoundFile" go to: which files serve a sound's key. None without
/// the sound.
inline Hook<model::BaseCodec*()> soundFiles{"soundFiles"};

/// Introduces a new model to the folders above, before its parts start: the shell's front controller takes
/// the tables and stores that it reads, and it and the social side subscribe to the model's events.
inline Hook<void(model::Model& model)> introduceModel{"introduceModel"};

/// Hands the constants that the animations and the idle monitor read to them, once the content is in.
inline Hook<void(model::Model& model)> applyConstants{"applyConstants"};

/// Gives a new handler the entries that apply the keys of a delta on the client: first those for content
/// rows, then those for prefixed effects. They drop items, move the world and open windows, so they live
/// with the interface (game/reward).
inline Hook<void(model::RewardHandler& handler)> registerRewardEntries{"registerRewardEntries"};

/// Has the rules keep a named text of the player's client data, to be handed back at the next start.
inline Hook<void(std::string_view key, std::string_view value)> storeClientData{"storeClientData"};

/// Plays the sounds again that the player had switched on, once the player's data is in.
inline Hook<void()> restoreSounds{"restoreSounds"};

/// Reports the player's state to the mobile analytics service.
inline Hook<void()> logPlayerInfo{"logPlayerInfo"};

/// Reports who the player is and what they hold to the game's own analytics.
inline Hook<void(const Value& playerName, const Value& userIdDomain, const Value& level,
                 const Value& softCurrency, const Value& hardCurrency, const Value& expansionConsumable,
                 const Value& exp)>
    trackUserInfo{"trackUserInfo"};

/// Reports the player's locale to the game's own analytics.
inline Hook<void(const std::string& locale)> logGeo{"logGeo"};

/// Whether the HUD is up; only then does a new level wait for its celebration.
inline Hook<bool()> hasHud{"hasHud"};

/// Runs `listener` once, when the HUD is ready; never when it is up already.
inline Hook<void(Listener listener)> onceHudReady{"onceHudReady"};

/// The HUD's offer of a new quest: its conversation, then the quest. Asked only while the HUD is up.
inline Hook<void(const std::string& questUid)> showQuestPrompt{"showQuestPrompt"};

/// Opens the window of a completed quest, from which the player collects it.
inline Hook<void(const std::string& questUid)> openQuestComplete{"openQuestComplete"};

/// Shows or hides the context menu, as a quest that starts asks.
inline Hook<void(bool show)> showContextMenu{"showContextMenu"};

/// Ends the tutorial's step that is under way, before a new quest is offered.
inline Hook<void()> stopGuidedStep{"stopGuidedStep"};

/// Has the tutorial forget what its hook `tag` holds, and ignore its next firing.
inline Hook<void(std::string_view tag)> resetGuidedHook{"resetGuidedHook"};

/// Has a new quest wait for the tutorial's hook that its tags name; one that names none waits for nothing.
inline Hook<void(const game::QuestType& quest)> waitForGuidedHook{"waitForGuidedHook"};

/// Keeps a collected repeatable quest from being drawn again from its pool during this run.
inline Hook<void(std::string_view questUid)> repeatableQuestCollected{"repeatableQuestCollected"};

/// Opens the mini market of a bucket's `reward` over the avatar of `targetUid`, if it stands in the place.
inline Hook<void(const std::string& reward, std::string_view targetUid)> showBucketMiniMarket{
    "showBucketMiniMarket"};

/// Gives the indicator `indicator` to each visible building of the place whose uid `hasBucket` accepts.
inline Hook<void(const std::function<bool(std::string_view uid)>& hasBucket, std::string_view indicator)>
    markBuildables{"markBuildables"};

/// Gives each avatar the indicator that `indicatorOf` names for its uid; where it names none, the avatar's
/// indicators go, the special ones too.
inline Hook<void(const std::function<std::string_view(std::string_view uid)>& indicatorOf)> markAvatars{
    "markAvatars"};

/// Empties the queue of actions of the player's own avatar, if it stands in the place.
inline Hook<void()> clearUserAvatarQueue{"clearUserAvatarQueue"};

} // namespace mirel::Upward
