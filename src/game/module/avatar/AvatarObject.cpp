/*
 * Gives a world object the life of a character: its look, its wandering, its queue of work, its
 * taps and the indicator over its head. Until `init` has run, the calls that animate, scale or
 * turn it toward the viewer do nothing, since they pass through the art handler that `init`
 * creates. `init` registers the avatar with the manager and `dispose` undoes this. The ids of the
 * indicators form one shared state, in which 0 means that none is shown, and a special indicator
 * displaces the normal one while the class of the latter stays remembered.
 */
#include "game/module/avatar/AvatarObject.h"

#include "game/module/avatar/AvatarArtHandler.h"
#include "game/module/avatar/AvatarBehaviors.h"
#include "game/module/avatar/AvatarManager.h"
#include "game/module/avatar/AvatarModule.h"
#include "game/module/avatar/Queue.h"
#include "game/module/flyText/FlyTextModule.h"
#include "game/module/throwaway/ThrowawayInteractionsModule.h"
#include "gpurenderer/art/ArtAssetInstance.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/PoolableImages.h"
#include "iso/world/TagGenerator.h"
#include "model/Model.h"
#include "model/player/PlayerBuckets.h"
#include "services/InGameBITracking.h"

namespace mirel::game {

namespace {

/// A leg that runs less sideways than this keeps the mirroring as it is.
constexpr double SIDEWAYS = 0.5;

// The id is zeroed before the element goes, so the same element is never deleted twice through it.
void deleteIndicator(int& elementId) {
    if (elementId != 0)
        iso::TagGenerator::instance().deleteUI(std::exchange(elementId, 0));
}

} // namespace

AvatarObject::AvatarObject(Setup setup) : GameObject(setup), spawnPoint(setup.x, setup.y) {}

// After `dispose` this is a second unregistration, so the manager has to put up with an avatar
// that it no longer holds.
AvatarObject::~AvatarObject() {
    if (auto* manager = AvatarManager::existing())
        manager->unregisterAvatar(*this);
}

void AvatarObject::init(std::string uid, double scale, bool isUserAvatar, bool isWorker, bool isNPC,
                        std::string_view state) {
    // The art handler doubles as the mark of a finished `init`: a second call changes nothing, not
    // even the uid.
    if (_artHandler || disposed())
        return;
    // The uid comes first, because `type()` looks the row up by it.
    _objectUID = std::move(uid);
    _state = state;
    _isUserAvatar = isUserAvatar;
    _isWorker = isWorker;
    _isNPC = isNPC;
    _walkSpeed = type().walkSpeed;
    _runSpeed = type().runSpeed;
    _runThreshold = type().runThreshold;

    _artHandler = create<AvatarArtHandler>(*this);
    // Only the art handler applies a scale, so this has to follow its creation.
    scaleObject(scale, scale, 0ms);
    _behaviorHandler = create<AvatarBehaviorHandler>(*this, type());
    _actionQueue = create<Queue>();
    AvatarManager::instance().registerAvatar(*this, isUserAvatar);
}

bool AvatarObject::clientEvent(std::string_view operation, const engine::TagFields& arguments) {
    // The fields are uid, scale, three flags (player, worker, NPC) and state. A tag with the uid
    // alone gives a free avatar at scale 1.
    if (operation == "init")
        init(arguments.text(0), arguments.number(1, 1), arguments.isOne(2), arguments.isOne(3),
             arguments.isOne(4), arguments.textOr(5, STATE_FREE));
    else if (operation == PLAY_ANIMATION_COMMAND)
        playAnimation(arguments.text(0));
    else
        return false;
    return true;
}

// Each handler is moved out of its member before it is shut down, so whatever looks at the avatar
// meanwhile finds null instead of a handler that is half gone.
void AvatarObject::dispose() {
    // Both return the avatar to its idle animation, so they go before the art.
    if (const auto behaviors = std::move(_behaviorHandler))
        behaviors->dispose();
    if (const auto queue = std::move(_actionQueue))
        queue->clear();
    // From here on `keepsVisualWhenSorted` answers false, and `disposeVisual` no longer holds the
    // image back.
    _artHandler.reset();
    AvatarManager::instance().unregisterAvatar(*this);
    GameObject::dispose();
}

const AvatarType& AvatarObject::type() const {
    return AvatarModule::instance().avatarCodec().getAvatar(_objectUID);
}

// One tap serves one purpose: buckets go before barn raising, and the throwaway interaction comes
// last. The name floats up in all three cases.
void AvatarObject::clicked() {
    if (bucketIndicatorId != 0) {
        rewardBuckets();
    } else if (barnRaisingIndicatorId != 0) {
        model::Model::instance().playerBuckets().processBucketAction(_objectUID);
    } else {
        ThrowawayInteractionsModule::instance().throwawayInteractionsCodec().avatarClicked(_objectUID);
        removeIndicator();
    }
    showLabelFlytext();
}

void AvatarObject::showLabelFlytext() {
    // An avatar without a label is not tracked as clicked either.
    if (!type().label->hasValue())
        return;
    const Point at = gpurenderer::CoordinateConvertor::convertFromProjectionToScreenSpace(projectionPoint);
    FlyTextModule::instance().spawnGenericFlyTextFromLocation(type().label->toString(), at.x, at.y);
    if (!_isUserAvatar)
        services::InGameBITracking::trackGameAction("npc", _objectUID + "_clicked", model::player());
}

void AvatarObject::rewardBuckets() {
    model::Model::instance().playerBuckets().rewardBucket(_objectUID, {}, toInt(x()), toInt(y()), objectId());
}

// Mirrored means facing left. A point straight above or below keeps the present side.
void AvatarObject::lookAtPoint(double x, double) {
    if (x != projectionPoint.x)
        setIsRotated(x < projectionPoint.x);
}

// A leg of (0.3, -1) turns the avatar away from the facing used for y >= 0, but leaves the
// mirroring alone, since 0.3 does not exceed `SIDEWAYS`.
void AvatarObject::pathDirectionChange(double x, double y) {
    if (_artHandler)
        _artHandler->setAvatarFacing(y >= 0);
    if (std::abs(x) > SIDEWAYS)
        setIsRotated(x < 0);
}

void AvatarObject::playAnimation(std::string_view animation) {
    if (_artHandler)
        _artHandler->playAnim(animation);
}

std::string AvatarObject::currentAnimation() const {
    return _artHandler ? _artHandler->currentAnimation() : std::string();
}

double AvatarObject::getCurrentAnimationTotalTime() const {
    const auto* clip = dynamic_cast<const gpurenderer::PoolableAnimatedImage*>(image.get());
    // Frames divided by frames per second: 24 textures at 12 fps last 2 seconds.
    return clip && artAssetInstance ? artAssetInstance->getNumTextures() / clip->fps() : 0;
}

void AvatarObject::scaleObject(double scaleX, double scaleY, Millis duration) {
    if (_artHandler)
        _artHandler->scaleObject(scaleX, scaleY, duration);
}

void AvatarObject::addIndicator(std::string_view indicatorClass) {
    // The argument may be the remembered class itself.
    const std::string wanted(indicatorClass);
    // Points at the id that a special class occupies; null marks a normal class.
    int* special = wanted == BUCKETS_INDICATOR_CLASS            ? &bucketIndicatorId
                   : wanted == NPC_BARN_RAISING_INDICATOR_CLASS ? &barnRaisingIndicatorId
                                                                : nullptr;
    // The normal element goes in either case. For a special class `normalIndicatorType` is kept,
    // so that `removeIndicator(true)` can bring the normal one back.
    deleteIndicator(indicatorId);
    if (special)
        removeSpecialIndicators();
    else
        normalIndicatorType = isVisible() ? wanted : "";

    // A normal class requested while a special one shows is only remembered. A special class
    // always passes the second test, having just removed its rivals.
    if (isVisible() && !showsSpecialIndicator())
        (special ? *special : indicatorId) = iso::TagGenerator::instance().addIndicator(objectId(), wanted);
}

// Without `removeSpecial`, a normal indicator that is hidden behind a special one stays
// remembered, because `addIndicator` has left its id at 0.
void AvatarObject::removeIndicator(bool removeSpecial) {
    if (removeSpecial && showsSpecialIndicator()) {
        removeSpecialIndicators();
        if (!normalIndicatorType.empty())
            addIndicator(normalIndicatorType);
    } else if (indicatorId != 0) {
        deleteIndicator(indicatorId);
        normalIndicatorType.clear();
    }
}

void AvatarObject::removeSpecialIndicators() {
    deleteIndicator(bucketIndicatorId);
    deleteIndicator(barnRaisingIndicatorId);
}

void AvatarObject::addedToView() {
    if (_artHandler)
        _artHandler->imageAddedToStage();
    GameObject::addedToView();
}

void AvatarObject::removedFromView() {
    if (_artHandler)
        _artHandler->imageRemovedFromStage();
    GameObject::removedFromView();
}

// Calls to drop the image are ignored while it is to be kept.
void AvatarObject::disposeVisual() {
    if (!keepsVisualWhenSorted())
        GameObject::disposeVisual();
}

bool AvatarObject::keepsVisualWhenSorted() const {
    // A walker is sorted anew every frame, and would start its stride over with every new image.
    return _artHandler && !_artHandler->pendingStateChange() && !sortingChanged;
}

} // namespace mirel::game
