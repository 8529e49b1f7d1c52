#include "game/guided/GuidedSpotlightHelper.h"

#include "engine/Command.h"
#include "engine/place/SPlace.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UILayer.h"
#include "foundation/Log.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/avatar/AvatarObject.h"
#include "game/module/editMode/MobileBuildModeManager.h"
#include "gpurenderer/art/ArtAssetInstance.h"
#include "gpurenderer/art/ArtDirectory.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/guided/HintWindow.h"
#include "iso/world/BuildableObject.h"
#include "model/content/Buildable.h"
#include "shell/FrontController.h"
#include "system/ui/IWindow.h"
#include "system/ui/ModalWindowManager.h"

namespace mirel::guided {

using gpurenderer::World;

namespace {

double constantOr(std::string_view uid, double fallback) {
    const std::string text = hud::constantText(uid);
    return text.empty() ? fallback : toNumber(text);
}

template <class Object, class Predicate>
Object* firstInPlace(Predicate matches) {
    for (const auto& visual : engine::Command::instance().sPlace().getObjectListByType(Object::OBJ_TYPE))
        if (auto* object = dynamic_cast<Object*>(&*visual); object && matches(*object))
            return object;
    return nullptr;
}

/// Whether the middle of the object's picture, where the player would tap it, lies under a building drawn in
/// front of it or under the marker of another object.
bool isCovered(const iso::BuildableObject& object) {
    const IntRect& art = object.projectionRect;
    if (art.x2 <= art.x1 || art.y2 <= art.y1)
        return false;
    const Point middle((art.x1 + art.x2) / 2.0, (art.y1 + art.y2) / 2.0);
    const int x = toInt(middle.x);
    const int y = toInt(middle.y);
    for (const auto* other : World::instance().getObjectsInScreenRect({x, y, x + 1, y + 1}))
        if (other != &object && other->isVisible() && other->sortIndex > object.sortIndex &&
            dynamic_cast<const iso::BuildableObject*>(other) && other->isOpaqueAt(middle))
            return true;
    // Markers follow their objects in the world's own space; one that hides while the tutorial points still
    // covers the object afterwards.
    for (const auto& [id, element] : engine::Command::instance().uiLayer().uiElements()) {
        const std::string& follows = element->worldSpace();
        if (follows == engine::UIElement::NOT_ATTACHED || follows == object.objectId() || !element->visible() ||
            !element->parent())
            continue;
        if (element->getBounds(element->parent()).contains(middle))
            return true;
    }
    return false;
}

/// How far above the place that its object gives it the marker over the object shows on the screen, where it
/// rose to keep clear of another's; 0 without one.
double markerRise(const engine::GameObject& object) {
    double rise = 0;
    for (const auto& element : engine::Command::instance().uiLayer().worldSpaceElements()) {
        const auto* parent = element->parent();
        if (element->disposed() || element->object() != &object || !element->isMarker() || !element->visible() ||
            element->lift() <= 0 || !parent)
            continue;
        rise = std::max(rise, parent->localToGlobal({0, element->lift()}).y - parent->localToGlobal({}).y);
    }
    return rise;
}

} // namespace

int GuidedSpotlightHelper::panDuration() {
    return toInt(constantOr("AUTO_PAN_DURATION", AUTO_PAN_DURATION));
}

/// Of several, one out of the mist comes first, then one that nothing covers, and then the one nearest to what
/// the player looks at.
iso::BuildableObject* GuidedSpotlightHelper::findBuildable(std::string_view uid) {
    const auto* map = World::instance().getMap();
    const auto& camera = World::instance().camera();
    const Point looked(camera.x(), camera.y());
    iso::BuildableObject* best = nullptr;
    std::tuple<bool, bool, double> bestRank;
    for (const auto& visual : engine::Command::instance().sPlace().getObjectListByType(iso::BuildableObject::OBJ_TYPE)) {
        auto* building = dynamic_cast<iso::BuildableObject*>(&*visual);
        if (!building || building->isStored() || building->buildableUID() != uid)
            continue;
        const bool inMist = map && !map->isTileRevealed(toInt(building->x()), toInt(building->y()));
        const std::tuple rank(inMist, isCovered(*building), Point(building->x(), building->y()).distanceTo(looked));
        if (!best || rank < bestRank) {
            best = building;
            bestRank = rank;
        }
    }
    return best;
}

game::AvatarObject* GuidedSpotlightHelper::findAvatar(std::string_view uid) {
    return firstInPlace<game::AvatarObject>([&](const auto& avatar) { return avatar.objectUID() == uid; });
}

iso::BuildableObject* GuidedSpotlightHelper::pointToBuildable(std::string_view uid, std::string hintText,
                                                              Millis stopTime, Callback<> onFinish) {
    iso::BuildableObject* building = findBuildable(uid);
    pointTo(building, std::move(hintText), stopTime, std::move(onFinish));
    return building;
}

game::AvatarObject* GuidedSpotlightHelper::pointToAvatar(std::string_view uid, std::string hintText,
                                                         Millis stopTime, Callback<> onFinish) {
    game::AvatarObject* avatar = findAvatar(uid);
    pointTo(avatar, std::move(hintText), stopTime, std::move(onFinish));
    return avatar;
}

void GuidedSpotlightHelper::pointTo(engine::GameObject* object, std::string hintText, Millis stopTime,
                                    Callback<> onFinish) {
    _gameObject = object;
    _hintString = std::move(hintText);
    _stopTime = stopTime;
    _stopCallback = std::move(onFinish);
    // Finding nothing is no new pointing: the last one still ends when it was due to.
    if (!object)
        return;
    Clock::cancel(std::exchange(_stopTimer, 0));
    hud::HUD::instance().guided()->lockControls();
    World::instance().camera().moveLerp(object->x(), object->y(), panDuration(),
                                        {this, &GuidedSpotlightHelper::onCameraArrived});
}

void GuidedSpotlightHelper::onCameraArrived() {
    // The object may have gone while the camera moved (sold, put away, or replaced as its building went up).
    // A find then has nothing to show: it gives way, and so gives back the bars that it locked as it began.
    if (!target()) {
        if (isFind())
            giveWay();
        return;
    }
    // A window that came up while the camera moved and holds a flow of its own, such as a search that the player
    // has paid for, is not the pointer's to close. The world that a find would show lies under it, so the find
    // gives way.
    const auto* windows = shell::FrontController::instance().windowManager();
    if (isFind() && windows && windows->activeWindow() && windows->activeWindow()->holdsItsFlow())
        return giveWay();
    const auto texture = _gameObject->artAssetInstance->getTexture();
    if (!texture)
        return awaitArt();

    const Spot spot = spotOf(*texture);
    if (spot.point != _beaconLocation)
        putPointer(spot.point, spot.tip, spot.size);

    if (_stopTime > 0ms)
        _stopTimer = Clock::reschedule(
            _stopTimer, _stopCallback ? _stopCallback : Callback<>(this, &GuidedSpotlightHelper::stop), _stopTime);
    else
        _stopCallback();
}

bool GuidedSpotlightHelper::isFind() const {
    return _hintString.empty() && (_stopTime > 0ms || _stopCallback);
}

void GuidedSpotlightHelper::giveWay() {
    Log::info("GuidedSpotlightHelper: the find gives way to the open window");
    // The end runs first, while the pointer of an earlier find that this one took over still counts as shown:
    // the end takes it down with the find, where it would otherwise stay up for good.
    if (const Callback<> end = std::exchange(_stopCallback, {}))
        end();
    stop();
}

GuidedSpotlightHelper::Spot GuidedSpotlightHelper::spotOf(const gpu::Texture& texture) const {
    const double zoom = World::instance().camera().getZoom();
    const double artSize = std::max(texture.width(), texture.height());
    const double size = std::min(constantOr("TUT_SPOTLIGHT_MAX", DEFAULT_BEACON_WIDTH), artSize) * zoom;
    const Point anchor =
        gpurenderer::CoordinateConvertor::convertFromTileToScreen({_gameObject->x(), _gameObject->y()});
    Point point{anchor.x, anchor.y - size / 2};
    if (const auto* building = dynamic_cast<iso::BuildableObject*>(_gameObject.get())) {
        point.x += building->getBuildableType().indicatorOffsetX() * zoom;
        point.y += building->getBuildableType().indicatorOffsetY() * zoom;
    }
    // The spot is as tall as the art is wide, and above flat art such as a field its top is well clear of
    // the drawing. The pointer goes down into the drawing's lower half, where the arrow still stands on it at
    // the top of its bob: at the drawing's top corner it would stand between two fields side by side.
    Point tip = point;
    if (const auto& drawing = _gameObject->artAssetInstance->localRect) {
        const double top = anchor.y + std::min(drawing->y1, drawing->y2) * zoom;
        const double bottom = anchor.y + std::max(drawing->y1, drawing->y2) * zoom;
        if (top > point.y)
            tip.y = (top + 3 * bottom) / 4;
    }
    // A marker that rose over another's stands higher than its object puts it: the spot reaches up to it as it
    // shows, and still down as far as before, over the object.
    const double rise = markerRise(*_gameObject);
    return {{point.x, point.y - rise}, tip, size + rise};
}

engine::GameObject* GuidedSpotlightHelper::target() const {
    engine::GameObject* object = _gameObject.get();
    return object && !object->disposed() ? object : nullptr;
}

void GuidedSpotlightHelper::followCamera() {
    if (!target() || !_beaconLocation)
        return;
    const auto texture = _gameObject->artAssetInstance->getTexture();
    if (!texture)
        return;
    // A window that was resized, or a camera that moved, shows the object elsewhere on the screen.
    const Spot spot = spotOf(*texture);
    if (spot.point == *_beaconLocation)
        return;
    GuidedExperienceManager& overlay = *hud::HUD::instance().guided();
    _beaconLocation = spot.point;
    overlay.movePointerToShade(spot.tip);
    overlay.hints().placeHint(spot.tip);
    if (_holeCut)
        cutHole(spot.size);
}

void GuidedSpotlightHelper::awaitArt() {
    gpurenderer::ArtAssetInstance& art = *_gameObject->artAssetInstance;
    if (art.addArtLoadedListener(makeListener(this, &GuidedSpotlightHelper::onCameraArrived)))
        return;
    if (art.artAsset() && art.artAsset()->isPreload())
        gpurenderer::ArtDirectory::instance().events().once(Event::COMPLETE, this,
                                                            &GuidedSpotlightHelper::onCameraArrived);
}

void GuidedSpotlightHelper::putPointer(Point point, Point tip, double spotSize) {
    GuidedExperienceManager& overlay = *hud::HUD::instance().guided();
    _beaconLocation = point;
    const bool find = isFind();
    // A placement or an arrangement begun while the camera moved, such as of a building bought in a market still
    // open then, would take the tap that the pointing asks for, and the shade would cover its strip and its Done
    // button. It ends as Done ends it, as the window goes: nothing has been paid for a building not yet put down.
    if (const auto& modes = game::MobileBuildModeManager::instance();
        !find && (modes.isBuildActive() || modes.isEditActive()))
        game::MobileBuildModeController::instance().leaveEditMode();
    hud::HUD::instance().closeWindow();
    overlay.movePointerToShade(tip);
    overlay.setPointerRotation(0);
    overlay.hints().placeHint(tip);

    overlay.hints().hintWindow()->sprite()->setVisible(!find);
    _holeCut = !find;
    World::instance().events().removeEventListeners(Event::CHANGE, this);
    World::instance().events().addEventListener(Event::CHANGE, this, &GuidedSpotlightHelper::followCamera);
    if (find) {
        overlay.modal().disable();
    } else {
        overlay.modal().enable();
        cutHole(spotSize);
    }
    if (!_hintString.empty())
        overlay.hints().setDescText(_hintString);
    overlay.pointer().sprite()->addEventListener(display::MouseEvent::CLICK, this,
                                                 &GuidedSpotlightHelper::onPointerTapped);
}

void GuidedSpotlightHelper::cutHole(double spotSize) {
    GuidedExperienceManager& overlay = *hud::HUD::instance().guided();
    const Rectangle pointer = overlay.getSpotlightHintRect();
    _spotLight.stopCheck();
    const Rectangle spot{pointer.x + (pointer.width - spotSize) / 2, _beaconLocation->y, spotSize, spotSize};
    _spotLight.drawSpotLight(*overlay.modal().shade, MARKER_COLOR, spot);
    overlay.hints().setTarget(spot);
}

void GuidedSpotlightHelper::onPointerTapped() {
    auto* building = dynamic_cast<iso::BuildableObject*>(target());
    // While the player places or moves something, the building's tap goes to the placing and uses nothing: the
    // arrow stays tappable for the tap that will, as the building itself does.
    const auto& modes = game::MobileBuildModeManager::instance();
    if (!building || (!modes.isBuildActive() && !modes.isEditActive()))
        hud::HUD::instance().guided()->pointer().sprite()->removeEventListeners(this);
    if (building)
        building->useBuildable();
    else if (auto* avatar = dynamic_cast<game::AvatarObject*>(target()))
        avatar->clicked();
}

bool GuidedSpotlightHelper::pointsElsewhereThan(const engine::GameObject& object) const {
    return _gameObject && _gameObject.get() != &object;
}

void GuidedSpotlightHelper::stop() {
    World::instance().events().removeEventListeners(Event::CHANGE, this);
    _beaconLocation.reset();
    _gameObject = nullptr;
    _spotLight.clearSpotRing();
    _spotLight.destroy();
    hud::HUD::instance().guided()->pointer().sprite()->removeEventListeners(this);
}

} // namespace mirel::guided
