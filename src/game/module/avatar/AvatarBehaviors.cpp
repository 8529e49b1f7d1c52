/*
 * Chooses what an avatar does with its time and carries it out. Its handler draws an entry of the
 * row, ends the behaviour before, starts the new one and sets the timer for the next draw. The
 * behaviours are shared by the avatars, so what belongs to one avatar is kept in its handler,
 * except for the wanderers' line of resting avatars. A wanderer goes round from walk to rest to
 * walk until `endBehavior` takes it out.
 */
#include "game/module/avatar/AvatarBehaviors.h"

#include "game/module/avatar/AvatarManager.h"
#include "game/module/avatar/AvatarObject.h"
#include "iso/pathfinding/PathFinder.h"
#include "iso/pathfinding/PathWalker.h"
#include "model/Model.h"
#include "model/content/AvatarType.h"
#include "platform/Random.h"

namespace mirel::game {

namespace {

constexpr int MOST_DRAWS = 1000;
constexpr int MOST_RUNS_IN_A_ROW = 2;

IAvatarBehavior* behaviorNamed(const std::string& entry) {
    if (entry == "idle")
        return &AvatarBehavior_Idle::instance();
    if (entry == "wander")
        return &AvatarBehavior_Wander::instance();
    if (contains(entry, AvatarBehavior_Anim::MARK))
        return &AvatarBehavior_Anim::instance();
    return nullptr;
}

/// Empty when there is nowhere to go. No spot is tried twice, and the finder refuses hopeless ones at once.
iso::Path pathToRandomSpot(const AvatarObject& avatar) {
    auto& finder = iso::PathFinder::instance();
    const Point home = avatar.spawnPoint;
    const int radius = avatar.type().wanderRadius;
    auto spots = finder.getOpenTilesInRange(toInt(home.x - radius), toInt(home.y - radius),
                                            toInt(home.x + radius), toInt(home.y + radius));

    for (int tries = 0; tries < MOST_DRAWS && !spots.empty(); ++tries) {
        // Swapped to the back, the drawn spot can be popped without moving the others.
        std::swap(spots[platform::Random::below(spots.size())], spots.back());
        const Point spot = spots.back().aim();
        spots.pop_back();
        // A path without steps is passed over too, so that an empty result can only mean that no
        // spot was found.
        if (auto path = finder.getPath(avatar.x(), avatar.y(), spot.x, spot.y); path && !path->empty())
            return std::move(*path);
    }
    return {};
}

} // namespace

void AvatarBehavior_Idle::performBehavior(AvatarObject& avatar, const std::string&) {
    avatar.playAnimation(AvatarObject::ANIM_IDLE);
}

void AvatarBehavior_Anim::performBehavior(AvatarObject& avatar, const std::string& entry) {
    // "anim(dance)" leaves "dance)", and dropping the last character gives "dance".
    const auto rest = after(entry, MARK);
    avatar.playAnimation(rest.substr(0, rest.size() - 1));
}

void AvatarBehavior_Anim::endBehavior(AvatarObject& avatar) {
    avatar.playAnimation(AvatarObject::ANIM_IDLE);
}

void AvatarBehavior_Wander::performBehavior(AvatarObject& avatar, const std::string&) {
    walkToSpot(avatar);
}

void AvatarBehavior_Wander::endBehavior(AvatarObject& avatar) {
    // Without this a timer still running could send the avatar walking after its behaviour has
    // ended.
    std::erase(_resting, &avatar);
    iso::PathWalker::instance().stopWalking(avatar, false);
    avatar.playAnimation(AvatarObject::ANIM_IDLE);
}

void AvatarBehavior_Wander::walkToSpot(AvatarObject& avatar) {
    auto path = pathToRandomSpot(avatar);
    if (path.empty())
        return;
    // A path is stored from its end to its start, so the back is the first step. It is read before
    // the path is moved away.
    const Point firstStep = path.back().aim();
    AvatarManager::instance().avatarLookAtPoint(avatar, firstStep.x, firstStep.y);
    avatar.playAnimation(AvatarObject::ANIM_WALK);
    iso::PathWalker::instance().walkPath(std::move(path), avatar, {this, [this, &avatar] { rest(avatar); }});
}

void AvatarBehavior_Wander::rest(AvatarObject& avatar) {
    _resting.push_back(&avatar);
    avatar.playAnimation(AvatarObject::ANIM_IDLE);
    const Millis delay(toInt(model::Model::instance().constantCodec().numberOr("AVATAR_WANDER_DELAY", 0)));
    // The timer is not tied to this avatar: it sends whichever has rested longest, or nobody when
    // the line is empty.
    Clock::schedule({this, &AvatarBehavior_Wander::sendNextOnItsWay}, delay);
}

void AvatarBehavior_Wander::sendNextOnItsWay() {
    if (_resting.empty())
        return;
    AvatarObject* avatar = _resting.front();
    _resting.pop_front();
    // The entry is weak, so it is null when the avatar has gone while it rested.
    if (avatar)
        walkToSpot(*avatar);
}

AvatarBehaviorHandler::AvatarBehaviorHandler(AvatarObject& avatar, const AvatarType& type)
    : _avatar(avatar), _entries(type.behaviors), _shortestSeconds(type.behavior_change_min),
      _longestSeconds(type.behavior_change_max) {}

void AvatarBehaviorHandler::onCreated() {
    // `drawEntry` falls back on the first entry, so an avatar without entries must not start the
    // cycle.
    if (!_entries.empty())
        chooseNext();
}

void AvatarBehaviorHandler::endWanderBehavior() {
    // `_current` stays set, so the next change or `dispose` ends the wandering a second time;
    // `endBehavior` has to bear that.
    if (_current == &AvatarBehavior_Wander::instance())
        _current->endBehavior(_avatar);
}

void AvatarBehaviorHandler::dispose() {
    // The timer goes first, so that no new behaviour starts after the last one has ended.
    _nextChange.destroy();
    if (auto* behavior = std::exchange(_current, nullptr))
        behavior->endBehavior(_avatar);
}

void AvatarBehaviorHandler::chooseNext() {
    if (_current) {
        _current->endBehavior(_avatar);
        ++_runsInARow;
    }

    const auto& entry = drawEntry();
    // The count is of repeats: with "idle" drawn twice it reaches 2 at the third draw, which then
    // has to take another entry.
    if (std::exchange(_previousEntry, entry) != entry)
        _runsInARow = 0;
    if (auto* behavior = behaviorNamed(entry)) {
        _current = behavior;
        behavior->performBehavior(_avatar, entry);
    }

    // Both ends belong to the range: 3 and 5 give 3 choices, so the draw starts at 3 and stays
    // below 6 seconds.
    const double choices = double(_longestSeconds) - _shortestSeconds + 1;
    const double seconds = double(_shortestSeconds) + platform::Random::below(choices);
    _nextChange.resetWithTime(Millis(toInt64(seconds * 1000)));
}

const std::string& AvatarBehaviorHandler::drawEntry() const {
    std::vector<const std::string*> allowed;
    for (const auto& entry : _entries)
        if (entry != _previousEntry || _runsInARow < MOST_RUNS_IN_A_ROW)
            allowed.push_back(&entry);
    // When the only entry is barred for its repeats, it is taken again. An entry that the row
    // lists twice has two chances in the draw.
    return allowed.empty() ? _entries.front() : *allowed[platform::Random::below(allowed.size())];
}

} // namespace mirel::game
