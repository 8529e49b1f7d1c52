#include "Targets.h"

#include "engine/Command.h"
#include "engine/place/GameObject.h"
#include "engine/ui/UILayer.h"
#include "game/module/minigame/HogRows.h"
#include "game/module/minigame/hog/SceneManager.h"
#include "game/module/minigame/hog/scene/Scene.h"
#include "gpurenderer/art/ArtAssetInstance.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "iso/world/BuildableObject.h"
#include "platform/display/Display.h"
#include "system/ui/ModalWindowManager.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace mirel::drive {

using namespace display;
using engine::GameObject;
using gpurenderer::CoordinateConvertor;
using gpurenderer::World;

namespace {

/// Pixels between the points that are tried on a world object.
constexpr int PROBE_SPACING = 4;

/// Parents come before their children, and those behind before those in front.
void collectShowing(DisplayObject& object, std::vector<DisplayObject*>& found) {
    if (!object.visible())
        return;
    found.push_back(&object);
    if (const auto* container = object.asContainer()) {
        for (const auto& child : container->children())
            collectShowing(*child, found);
    }
}

std::vector<DisplayObject*> showingObjects() {
    std::vector<DisplayObject*> found;
    collectShowing(Stage::instance(), found);
    return found;
}

/// Whether "." + the object's `namePath()` ends with "." + `path`, read without making the path: a script
/// that waits for something to show asks it of every object in every frame.
bool namePathEndsWith(const DisplayObject& object, std::string_view path) {
    // Each named object from this one up gives "." + its name, matched against the end of what is left of
    // "." + path.
    std::string_view rest = path;
    for (const DisplayObject* at = &object; at; at = at->parent()) {
        const std::string_view name = at->name();
        if (name.empty())
            continue;
        if (rest.size() == name.size())
            return rest == name;
        if (rest.size() < name.size())
            return name.ends_with(rest) && name[name.size() - rest.size() - 1] == '.';
        if (!rest.ends_with(name) || rest[rest.size() - name.size() - 1] != '.')
            return false;
        rest.remove_suffix(name.size() + 1);
    }
    return false;
}

std::vector<DisplayObject*> showingAt(const std::string& path) {
    auto found = showingObjects();
    std::erase_if(found, [&](const DisplayObject* object) {
        return object->name().empty() || !namePathEndsWith(*object, path);
    });
    return found;
}

Result<DisplayObject*> onlyOne(const std::vector<DisplayObject*>& candidates, const std::string& path) {
    if (candidates.size() == 1)
        return candidates.front();
    if (candidates.empty())
        return Failure{"nothing shows at " + path};
    Strings paths;
    for (const DisplayObject* candidate : candidates)
        paths.push_back(candidate->namePath());
    return Failure{fmt::format("{} is any of {}", path, join(paths, ", "))};
}

/// No finger reaches beyond the screen, where no window's shade covers the world either.
bool onStage(Point point) {
    const Stage& stage = Stage::instance();
    return Rectangle{0, 0, 1.0 * stage.stageWidth(), 1.0 * stage.stageHeight()}.contains(point);
}

bool reachesWorld(Point point) {
    return onStage(point) && !Stage::instance().targetAt(point);
}

std::vector<const GameObject*> gameObjects() {
    std::vector<const GameObject*> objects;
    for (const auto& visual : World::instance().getAllObjects()) {
        if (const auto* object = dynamic_cast<const GameObject*>(visual.get()))
            objects.push_back(object);
    }
    return objects;
}

Rectangle screenBounds(const GameObject& object) {
    const IntRect& art = object.projectionRect;
    const Point corner = CoordinateConvertor::convertFromProjectionToScreenSpace(Point(art.x1, art.y1));
    const Point opposite = CoordinateConvertor::convertFromProjectionToScreenSpace(Point(art.x2, art.y2));
    return {corner.x, corner.y, opposite.x - corner.x, opposite.y - corner.y};
}

Point middleOf(const Rectangle& box) {
    return {box.x + box.width / 2, box.y + box.height / 2};
}

/// Of the points at which the object is in front, the one nearest to its middle.
std::optional<Point> exposedPoint(const GameObject& object) {
    const Rectangle box = screenBounds(object);
    std::vector<Point> probes;
    for (double y = box.y; y < box.y + box.height; y += PROBE_SPACING) {
        for (double x = box.x; x < box.x + box.width; x += PROBE_SPACING)
            probes.push_back({x, y});
    }
    const Point middle = middleOf(box);
    std::ranges::stable_sort(probes, {},
                             [&](Point at) { return std::hypot(at.x - middle.x, at.y - middle.y); });

    const auto hit = std::ranges::find_if(probes, [&](Point at) {
        return World::instance().getObjectUnderPoint(at) == &object && reachesWorld(at);
    });
    return hit == probes.end() ? std::nullopt : std::optional(*hit);
}

/// Adds a named object, or one with text, to the list; of any other, only what it holds.
void describe(const DisplayObject& object, Value& list) {
    if (!object.visible())
        return;
    const auto* field = dynamic_cast<const TextField*>(&object);
    const bool listed = field || !object.name().empty();

    Value children = Value::list();
    if (const auto* container = object.asContainer()) {
        for (const auto& child : container->children())
            describe(*child, listed ? children : list);
    }
    if (!listed)
        return;

    const Rectangle box = object.getBounds(nullptr);
    Value entry =
        Value::map({{"name", object.name()},
                    {"box", Value::list({toInt(box.x), toInt(box.y), toInt(box.width), toInt(box.height)})}});
    if (field) {
        entry.set("text", field->displayAsPassword() ? "********" : field->text());
        if (runsOut(*field))
            entry.set("overflows", true);
    }
    if (object.alpha() < 1)
        entry.set("alpha", object.alpha());
    if (children.size() > 0)
        entry.set("children", std::move(children));
    list.push(std::move(entry));
}

} // namespace

std::string oneLine(const TextField& field) {
    return trim(replaceAll(field.text(), "\n", " "));
}

std::vector<const TextField*> showingTextsReading(std::string_view text) {
    // A field that it or a part around it makes wholly transparent, as a bubble that waits for the pointer,
    // is not read.
    const auto seen = [](const DisplayObject& field) {
        for (const DisplayObject* at = &field; at; at = at->parent()) {
            if (at->alpha() <= 0)
                return false;
        }
        return true;
    };
    std::vector<const TextField*> found;
    for (const DisplayObject* object : showingObjects()) {
        if (const auto* field = dynamic_cast<const TextField*>(object);
            field && oneLine(*field) == text && seen(*field))
            found.push_back(field);
    }
    return found;
}

Result<DisplayObject*> findShowing(const std::string& path) {
    return onlyOne(showingAt(path), path);
}

Result<Point> pointOfPath(const std::string& path) {
    const Stage& stage = Stage::instance();
    auto candidates = showingAt(path);
    const bool anyShows = !candidates.empty();
    std::erase_if(candidates, [&](const DisplayObject* object) { return !stage.reachablePoint(*object); });
    if (anyShows && candidates.empty())
        return Failure{path + " is covered, or takes no taps"};

    const auto target = onlyOne(candidates, path);
    if (!target)
        return target.failure();
    return *stage.reachablePoint(**target);
}

std::string whatCovers(const std::string& path) {
    const auto object = findShowing(path);
    if (!object)
        return object.error();
    const Rectangle box = (*object)->getBounds(nullptr);
    const auto* target = Stage::instance().targetAt({box.x + box.width / 2, box.y + box.height / 2});
    return fmt::format("at its middle is {}", target ? target->namePath() : "the world");
}

Result<Point> pointOfObject(const std::string& uid) {
    bool exists = false;
    for (const GameObject* object : gameObjects()) {
        if (object->objectId() != uid && object->contentUid() != uid)
            continue;
        exists = true;
        if (const auto point = object->onScreen ? exposedPoint(*object) : std::nullopt)
            return *point;
    }
    return Failure{exists ? uid + " is off the screen, hidden or covered" : "the place has no " + uid};
}

Result<Point> pointOfPointer() {
    const auto found = findShowing("pointer");
    if (!found)
        return found.failure();
    const DisplayObject& pointer = **found;
    if (pointer.hasEventListener(MouseEvent::CLICK))
        return pointOfPath("pointer");

    // In a guided hidden-object play the arrow rests on the rim of the light around the item to find, and a player
    // taps the lit item itself. The guide names it with its quest step's key after it.
    if (const std::string& lit = game::hog::SceneManager::instance().guidedItemUid; !lit.empty())
        for (auto end = lit.rfind('_'); end != std::string::npos && end > 0; end = lit.rfind('_', end - 1))
            if (const auto item = pointOfPath("sceneContainer_mc." + lit.substr(0, end)))
                return item;

    // The arrow's tip is its origin; a player taps just past it, on what it touches, whatever the arrow's size.
    constexpr double PAST_THE_TIP = 8;
    const Point tip = pointer.localToGlobal({});
    const Point along = pointer.localToGlobal({0, 1});
    const double length = std::hypot(along.x - tip.x, along.y - tip.y);
    const Point point = length > 0 ? Point{tip.x + (along.x - tip.x) / length * PAST_THE_TIP,
                                           tip.y + (along.y - tip.y) / length * PAST_THE_TIP}
                                   : tip;
    if (!onStage(point))
        return Failure{"the pointer points off the screen"};
    const DisplayObject* target = Stage::instance().targetAt(point);
    // The tutorial's shade, or that of a window that has come up over what the tutorial lifted.
    if (target && (target->name() == "shade" || target->name() == "modalShade"))
        return Failure{"the pointer points at the " + target->name()};
    return point;
}

Result<Point> pointOfItemToFind() {
    const auto& scenes = game::hog::SceneManager::instance();
    const auto* bottom = scenes.getBottomUI();
    if (!bottom || !scenes.isSceneOnScreen() || !scenes.getActiveScene())
        return Failure{"no hidden-object play runs"};
    for (const auto* item : bottom->getTileItemsRefs()) {
        if (!item->isSelectable() || item->isFound())
            continue;
        if (auto point = pointOfPath("sceneContainer_mc." + item->getClipName()))
            return point;
    }
    return Failure{"no item to find can be tapped"};
}

std::size_t itemsToFind() {
    const auto& scenes = game::hog::SceneManager::instance();
    const auto* scene = scenes.isSceneOnScreen() ? scenes.getActiveScene() : nullptr;
    return scene ? scene->getHiddenItems().size() : 0;
}

Result<Point> pointOfTile(Point tile) {
    const Point point = CoordinateConvertor::convertFromTileToScreen({tile.x + 0.5, tile.y + 0.5});
    if (!reachesWorld(point))
        return Failure{"the tile is off the screen or covered"};
    return point;
}

std::vector<DisplayObject*> tappables() {
    auto found = showingObjects();
    std::erase_if(found, [](const DisplayObject* object) {
        return !object->hasEventListener(MouseEvent::CLICK) &&
               !object->hasEventListener(MouseEvent::MOUSE_DOWN) &&
               !object->hasEventListener(MouseEvent::MOUSE_UP);
    });
    return found;
}

std::vector<Point> worldObjectPoints() {
    std::vector<Point> points;
    for (const GameObject* object : gameObjects()) {
        // An object at the edge of the screen may have its middle beyond it.
        if (const Point middle = middleOf(screenBounds(*object)); object->onScreen && onStage(middle))
            points.push_back(middle);
    }
    return points;
}

std::vector<const DisplayObject*> outsideScreens() {
    static constexpr std::string_view NAMES[] = {"deviceStoreSheet",     "deviceStoreAlert",     "deviceAlert",
                                                 "deviceOfferWall",      "deviceInterstitialAd", "deviceReferralStore",
                                                 "pageOverlay"};
    std::vector<const DisplayObject*> shown;
    const auto& children = Stage::instance().children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if ((*child)->visible() && std::ranges::find(NAMES, std::string_view((*child)->name())) != std::end(NAMES))
            shown.push_back(child->get());
    }
    return shown;
}

Strings openWindows() {
    const auto managers = ui::ModalWindowManager::all();
    Strings names;
    for (const DisplayObject* object : showingObjects()) {
        for (const auto* manager : managers) {
            // Until it has popped in, only a picture of the window shows.
            if (auto* window = manager->activeWindow(); window && window->getSprite().get() == object)
                names.push_back(ui::classNameOf(*window));
        }
    }
    return names;
}

Value describeObjects() {
    Value list = Value::list();
    for (const GameObject* object : gameObjects()) {
        list.push(Value::map({{"id", object->objectId()},
                              {"uid", object->contentUid()},
                              {"type", object->objType()},
                              {"x", object->x()},
                              {"y", object->y()},
                              {"onScreen", object->onScreen}}));
        Value& entry = list.editItems().back();
        entry.set("tile", Value::list({toInt(object->x()), toInt(object->y())}));
        if (object->artAssetInstance)
            entry.set("frame", object->artAssetInstance->currentFrame());
        if (const auto* buildable = dynamic_cast<const iso::BuildableObject*>(object))
            entry.set("step", buildable->majorSeqStep)
                .set("state", buildable->state)
                .set("rotated", buildable->isRotated());
    }
    return list;
}

Value describeMarkers() {
    Value list = Value::list();
    for (const auto& element : engine::Command::instance().uiLayer().worldSpaceElements()) {
        const GameObject* object = element->object();
        if (element->disposed() || !object || !element->isMarker() || !element->visible())
            continue;
        const Rectangle box = element->getBounds(nullptr);
        if (box.isEmpty())
            continue;
        const Rectangle art = screenBounds(*object);
        list.push(Value::map({{"id", object->objectId()},
                              {"uid", object->contentUid()},
                              {"name", element->name()},
                              {"box", Value::list({toInt(box.x), toInt(box.y), toInt(box.width), toInt(box.height)})},
                              {"over", Value::list({toInt(art.x), toInt(art.y), toInt(art.width), toInt(art.height)})},
                              {"lift", element->lift()}}));
    }
    return list;
}

Result<void> markersApart() {
    // Whole pixels, as the boxes are printed.
    static constexpr double SLACK = 1;
    const Value markers = describeMarkers();
    const auto boxOf = [](const Value& marker) {
        const auto& box = marker["box"].items();
        return Rectangle(box[0].toNumber(), box[1].toNumber(), box[2].toNumber(), box[3].toNumber());
    };
    const auto& items = markers.items();
    for (std::size_t index = 0; index < items.size(); ++index) {
        const Rectangle box = boxOf(items[index]);
        const auto& over = items[index]["over"].items();
        const double left = over[0].toNumber();
        const double top = over[1].toNumber();
        // A marker stands over its own object: above the top of its art, and within its width.
        if (box.center().x < left - SLACK || box.center().x > left + over[2].toNumber() + SLACK ||
            box.bottom() > top + box.height / 2)
            return Failure{fmt::format("the marker of {} stands away from it: {}", items[index]["id"].text(),
                                       toJson(items[index]))};
        for (std::size_t other = 0; other < index; ++other) {
            if (box.inflated(-SLACK, -SLACK).intersects(boxOf(items[other])))
                return Failure{fmt::format("the markers of {} and {} overlap: {}", items[index]["id"].text(),
                                           items[other]["id"].text(), toJson(markers))};
        }
    }
    return {};
}

bool runsOut(const TextField& field) {
    // The text is measured in the field's own space, so its box is too: a field that the layout scales, such as
    // a bar's hint kept in proportion across a wide screen, is whole as long as its text fits what it was drawn
    // with. A line may stand a little taller than its box; a second one that falls out of it is lost.
    const Rectangle box = field.localBounds();
    return field.textWidth() > box.width - 2 * TextField::GUTTER ||
           (field.numLines() > 1 && field.textHeight() > box.height);
}

Value describeTree() {
    Value list = Value::list();
    describe(Stage::instance(), list);
    return list;
}

} // namespace mirel::drive
