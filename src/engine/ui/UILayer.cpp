/*
 * Keeps the elements by id and displays them in the HUD's stack, in the hover layer in front of
 * it, or among the world's overlays. `_elements` is what ids are looked up in, while `_worldSpace`
 * lists the elements that follow objects and may still hold one whose id has passed to another.
 * Deleting and clearing take an element out of `_elements` before disposing of it, because
 * disposal looks up ids again. `update` may delete elements on the way, so it walks copies of the
 * lists.
 */
#include "engine/ui/UILayer.h"

#include "base/Snapshot.h"
#include "engine/console/Diagnostics.h"
#include "engine/display/LayerManager.h"
#include "engine/place/GameObject.h"
#include "engine/ui/UIMovieRef.h"
#include "foundation/Log.h"
#include "legacy/CustomCursor.h"

#include <algorithm>
#include <fmt/format.h>

namespace mirel::engine {
namespace {

void listElements(const VisibilityStack& stack, int depth, Strings& lines) {
    for (const auto& child : stack.uiChildren()) {
        const auto* element = dynamic_cast<const UIElement*>(child.get());
        // At the top level a child that is off display is left out; deeper ones are listed either
        // way, with their visibility.
        if (!element || (depth == 1 && element->parent() != &stack.sprite()))
            continue;
        lines.push_back(fmt::format("{}{}: {}: id {}, visibilitiy={}\n", std::string(depth, '\t'),
                                    lines.size() + 1, element->name(), element->id(), element->getVisible()));
        listElements(*element, depth + 1, lines);
    }
}

} // namespace

void UILayer::onCreated() {
    _root->setMouseEnabled(false);
    for (const auto& stack : {_hudStack, _hoverWindowLayer}) {
        stack->sprite().setMouseEnabled(false);
        _root->addChild(stack->sprite());
    }
    Diagnostics::registerCommand("uiGraph", Diagnostics::Argument::None, {this, &UILayer::uiGraph},
                                 "Outputs the hierarchy of the ui on the Screen-space and World-space");
}

std::string UILayer::uiGraph() const {
    Strings lines;
    listElements(*_hudStack, 1, lines);
    return "Screen-space UI:\n" + join(lines, "") + "\nWorld-space UI:\n";
}

UIElement* UILayer::getUIElement(std::uint32_t id) const {
    const auto found = _elements.find(id);
    return found == _elements.end() ? nullptr : found->second.get();
}

UIElement* UILayer::findOrWarn(std::uint32_t id, std::string_view verb) const {
    UIElement* element = getUIElement(id);
    if (!element)
        Log::warn(fmt::format("Attempt to {} nonexistant UI {}", verb, id));
    return element;
}

void UILayer::pushUIE(std::uint32_t id, std::shared_ptr<UIElement> element) {
    element->setViewSize(viewWidth, viewHeight);
    releaseAtFrameEnd(std::exchange(_elements[id], std::move(element)));
}

void UILayer::attachUIE(UIElement& element, GameObject* object, int index) {
    // An element of type `AT_OBJECT` stays off the HUD even without an object. One of another type
    // that comes with an object enters the HUD's stack here and leaves it again in
    // `addWorldSpaceUI`.
    if (element.attachType() != UIElement::AT_OBJECT)
        _hudStack->registerChild(element, index);
    if (object)
        element.attachToGOB(*object);
}

VisibilityStack* UILayer::getParent(const UIElement& element) const {
    return element.parentId == 0 ? _hudStack.get() : getUIElement(element.parentId);
}

void UILayer::doUIDelete(std::uint32_t id, bool recursive) {
    UIElement* element = findOrWarn(id, "delete");
    if (!element)
        return;
    // Holds the element past the erase, as the map may have the last reference to it and the rest
    // of the method still uses it.
    releaseAtFrameEnd(element->shared());
    _elements.erase(id);

    // `uiChildren` returns a copy, so children can leave the stack while the loop runs. Without
    // `recursive` they keep their ids.
    for (const auto& child : element->uiChildren()) {
        if (const auto* inner = dynamic_cast<UIElement*>(child.get()); inner && recursive)
            doUIDelete(inner->id());
    }
    element->dispose();
    removeHoverParent(*element);
    if (element->attachType() == UIElement::AT_CURSOR)
        LayerManager::CURSOR().clear();
}

void UILayer::doUIClear() {
    // The map is emptied first, so `dispose` finds no hover window by id and starts no nested
    // `doUIDelete` while the loop runs.
    for (const auto& [id, element] : std::exchange(_elements, {})) {
        releaseAtFrameEnd(element);
        element->dispose();
    }
    _hudStack->sprite().removeChildren();
}

void UILayer::doSendUiMovieData(std::uint32_t id, const std::string& method, const std::string& data) {
    if (auto* movie = dynamic_cast<UIMovieRef*>(getUIElement(id)))
        movie->sendDataToMovie(method, data);
}

void UILayer::doUISize(std::uint32_t id, double width, double height) {
    if (UIElement* element = findOrWarn(id, "resize"))
        element->setSize(width, height);
}

void UILayer::doUIPosition(std::uint32_t id, int x, int y) {
    if (UIElement* element = findOrWarn(id, "position"))
        element->setOffset(x, y);
}

void UILayer::doUIZoom(std::uint32_t id, double width, double height, Millis duration) {
    if (UIElement* element = findOrWarn(id, "resize"))
        element->zoomTo({width, height}, duration);
}

void UILayer::setPickable(std::uint32_t id, bool pickable) {
    if (UIElement* element = getUIElement(id))
        element->setIsPickable(pickable);
    else
        Log::warn(fmt::format("UI {} doesn't exist for UI_PICKABLE", id));
}

void UILayer::addWorldSpaceUI(UIElement& element) {
    // Out of its stack, which would otherwise take it back onto the screen when it is next shown.
    element.VisibilityStack::dispose();
    // Attaching an element again must not list it twice; it moves to the end instead.
    removeWorldSpaceUI(element);
    _worldSpace.push_back(element.shared<UIElement>());
    LayerManager::ISO_OVERLAYS().addChild(element);
}

void UILayer::removeWorldSpaceUI(UIElement& element) {
    // An element that is not in the list keeps its parent, so one in the HUD's stack stays where
    // it is.
    if (std::erase(_worldSpace, element.shared<UIElement>()) > 0)
        element.removeFromParent();
}

void UILayer::clearWorldSpaceUI() {
    for (const auto& element : std::vector(_worldSpace)) {
        // `pushUIE` can give the id to another element while this one still follows its object.
        // Deleting by id would then hit the newcomer, so the old one is only taken off the
        // overlays.
        if (getUIElement(element->id()) == element.get())
            doUIDelete(element->id());
        removeWorldSpaceUI(*element);
    }
}

void UILayer::setHover(UIElement& parent, std::uint32_t hoverId, int delay, UIElement::HoverHint hint) {
    if (UIElement* window = getUIElement(hoverId)) {
        window->hoverParentId = parent.id();
        parent.setHover(hoverId, delay, hint);
        window->setShown(false);
    }
}

void UILayer::resetHover(UIElement& window, std::uint32_t hoverParentId) {
    window.removeFromParent();
    window.hoverParentId = hoverParentId;
    window.setShown(false);
}

void UILayer::removeHoverParent(UIElement& element) {
    std::erase_if(_hoverParents, [&](UIElement* parent) { return !parent || parent == &element; });
}

Point UILayer::anchorOf(const GameObject& object) const {
    if (_anchorSource) {
        if (const auto anchor = _anchorSource(object))
            return *anchor;
    }
    return object.projectionPoint;
}

/// Markers of neighbouring objects stand where their objects put them unless they would cover one another.
/// Then the one over the object nearer the viewer keeps its place, and each one behind rises straight up over
/// it, so that it still stands over its own object.
void UILayer::keepMarkersApart() {
    static constexpr double GAP = 2;
    struct Marker {
        UIElement* element;
        Rectangle box;
        double depth;
    };
    std::vector<Marker> markers;
    const display::DisplayObject& overlays = LayerManager::ISO_OVERLAYS();
    for (const auto& element : _worldSpace) {
        const GameObject* object = element->object();
        if (element->disposed() || !object || !element->visible() || !element->isMarker())
            continue;
        Rectangle box = element->getBounds(&overlays);
        if (box.isEmpty())
            continue;
        // The bounds include the lift of the last update. Adding it back gives the place the
        // object asks for, so lifts do not build up from frame to frame.
        box.y += element->lift();
        markers.push_back({element.get(), box, anchorOf(*object).y});
    }
    // A larger y is nearer the viewer. The stable sort keeps markers of equal depth in the order
    // attached, so they do not trade places between frames.
    std::ranges::stable_sort(markers, std::ranges::greater{}, &Marker::depth);

    for (std::size_t index = 0; index < markers.size(); ++index) {
        Rectangle& box = markers[index].box;
        const double home = box.y;
        // Each marker in front lifts it at most once, as it only ever rises.
        for (bool rose = true; rose;) {
            rose = false;
            for (std::size_t front = 0; front < index; ++front) {
                if (const Rectangle& other = markers[front].box; box.intersects(other)) {
                    // A marker at y 110 with height 20 that meets one at y 100 goes to 100 - 20 -
                    // 2 = 78, a lift of 32. It may now meet another marker in front, hence the
                    // further pass.
                    box.y = other.y - box.height - GAP;
                    rose = true;
                }
            }
        }
        markers[index].element->setLift(home - box.y);
    }
}

bool UILayer::marksWithin(const Rectangle& onStage) const {
    return std::ranges::any_of(_worldSpace, [&](const std::shared_ptr<UIElement>& element) {
        return !element->disposed() && element->object() && element->isMarker() && element->isShowing() &&
               element->getBounds(nullptr).intersects(onStage);
    });
}

void UILayer::update(double nowMs) {
    // Alignment comes first because it moves or deletes elements, and the markers are compared by
    // where they stand now. Hover windows come last, so that they are placed beside parents
    // already moved. The test for `disposed` skips elements deleted earlier in the same walk.
    forEachInCopy(_worldSpace, _aligning, [](const std::shared_ptr<UIElement>& element) {
        if (!element->disposed())
            element->alignWithGOB();
    });
    keepMarkersApart();
    forEachInCopy(_hoverParents, _hovering, [&](const Weak<UIElement>& parent) {
        if (parent && !parent->disposed() && parent->hoverStartTime <= nowMs)
            parent->showHover();
    });
}

} // namespace mirel::engine
