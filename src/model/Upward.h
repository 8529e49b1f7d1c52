#pragma once

#include "base/Events.h"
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

/// A part of the model whose type lives above it: the object, and the same object as `Factory::start` takes
/// it, so that the model starts it in its turn without knowing its type.
template <class T>
struct UpperPart {
    std::shared_ptr<T> object;
    Tracked* tracked = nullptr;
};

/// Builds a part for the model, not yet started. The folder above, where `T` is whole, lends this.
template <class T>
UpperPart<T> buildUpperPart() {
    auto object = Factory::build<T>();
    return {object, object.get()};
}
} // namespace mirel::model

/// What the model asks of the folders above it, which it may not include, beside what `foundation/Upward.h`
/// lends to every folder at the bottom. The folders above lend each of these at start-up, in
/// `shell::connectLowerFolders` (shell/LowerFolders.cpp). Before that a call finds nobody.
namespace mirel::Upward {

/// Build the parts of the model that live above it. The model calls each as it is built, where the part has
/// its place among the others, and starts it with them; so they are made, started and destroyed in the
/// model's order.
inline model::UpperPart<iso::BuildableManager> (*makeBuildableManager)() = nullptr;
inline model::UpperPart<game::AlliesList> (*makeAllyList)() = nullptr;
inline model::UpperPart<services::PerformanceBITracking> (*makePerformanceTracking)() = nullptr;

/// The sound manager, made on its first use.
inline sound::SoundManager& (*soundManager)() = nullptr;
/// The same, as the table that the rows of "SoundFile" go to: which files serve a sound's key.
inline model::BaseCodec& (*soundFiles)() = nullptr;

/// Hands the shell's front controller the tables and stores of a new model that it reads.
inline void (*introduceToFrontController)(model::Model& model) = nullptr;

/// Tells the front controller the game code of the content, before any patch is read.
inline void (*setGameCode)(const std::string& gameCode) = nullptr;

/// Tells the front controller of a scalar's new amount, so that it shows the notice or cutscene that the scalar
/// may stand for.
inline void (*showPlayerScalar)(std::string_view uid, double amount) = nullptr;

/// Tells the front controller the server time at which the application started, in milliseconds.
inline void (*setZeroTime)(double zeroTime) = nullptr;

/// Tells the social side the code of the player's locale.
inline void (*setSocialLocale)(const std::string& locale) = nullptr;

/// Hands the constants that the animations and the idle monitor read to them, once the content is in.
inline void (*applyConstants)(model::Model& model) = nullptr;

/// Gives a new handler the entries that apply the keys of a delta on the client: first those for content
/// rows, then those for prefixed effects. They drop items, move the world and open windows, so they live
/// with the interface (game/reward).
inline void (*registerRewardEntries)(model::RewardHandler& handler) = nullptr;

/// Has the rules keep a named text of the player's client data, to be handed back at the next start.
inline void (*storeClientData)(std::string_view key, std::string_view value) = nullptr;

/// Plays the sounds again that the player had switched on, once the player's data is in.
inline void (*restoreSounds)() = nullptr;

/// Reports the player's state to the mobile analytics service.
inline void (*logPlayerInfo)() = nullptr;

/// Reports who the player is and what they hold to the game's own analytics.
inline void (*trackUserInfo)(const Value& playerName, const Value& userIdDomain, const Value& level,
                             const Value& softCurrency, const Value& hardCurrency,
                             const Value& expansionConsumable, const Value& exp) = nullptr;

/// Reports the player's locale to the game's own analytics.
inline void (*logGeo)(const std::string& locale) = nullptr;

/// Whether the HUD is up; only then does a new level wait for its celebration.
inline bool (*hasHud)() = nullptr;

/// The HUD's celebration of a new level, if the HUD is up.
inline void (*showLevelUp)() = nullptr;

/// The HUD's news that the collection of `itemUid` is complete, if the HUD is up.
inline void (*showCollectionComplete)(const std::string& itemUid) = nullptr;

/// Runs `listener` once, when the HUD is ready; never when it is up already.
inline void (*onceHudReady)(Listener listener) = nullptr;

/// The HUD's offer of a new quest: its conversation, then the quest. Asked only while the HUD is up.
inline void (*showQuestPrompt)(const std::string& questUid) = nullptr;

/// Opens the window of a completed quest, from which the player collects it.
inline void (*openQuestComplete)(const std::string& questUid) = nullptr;

/// Shows or hides the context menu, as a quest that starts asks.
inline void (*showContextMenu)(bool show) = nullptr;

/// Ends the tutorial's step that is under way, before a new quest is offered.
inline void (*stopGuidedStep)() = nullptr;

/// Has the tutorial forget what its hook `tag` holds, and ignore its next firing.
inline void (*resetGuidedHook)(std::string_view tag) = nullptr;

/// Has a new quest wait for the tutorial's hook that its tags name; one that names none waits for nothing.
inline void (*waitForGuidedHook)(const game::QuestType& quest) = nullptr;

/// Keeps a collected repeatable quest from being drawn again from its pool during this run.
inline void (*repeatableQuestCollected)(std::string_view questUid) = nullptr;

/// Tells the social side whose world the player now visits, and drops the toons of the last world.
inline void (*startVisit)(const std::string& neighborId) = nullptr;

/// Opens the mini market of a bucket's `reward` over the avatar of `targetUid`, if it stands in the place.
inline void (*showBucketMiniMarket)(const std::string& reward, std::string_view targetUid) = nullptr;

/// Gives the indicator `indicator` to each visible building of the place whose uid `hasBucket` accepts.
inline void (*markBuildables)(const std::function<bool(std::string_view uid)>& hasBucket,
                              std::string_view indicator) = nullptr;

/// Gives each avatar the indicator that `indicatorOf` names for its uid; where it names none, the avatar's
/// indicators go, the special ones too.
inline void (*markAvatars)(const std::function<std::string_view(std::string_view uid)>& indicatorOf) = nullptr;

/// Empties the queue of actions of the player's own avatar, if it stands in the place.
inline void (*clearUserAvatarQueue)() = nullptr;

} // namespace mirel::Upward
