/*
 * Places an interface element either at an offset on the screen or over a world object, and shows
 * a hover window beside it. `setOffset` moves a screen element at once, while an attached one
 * moves in `alignWithGOB`, which the layer calls on each update and which deletes the element once
 * its object is gone. Hover windows are referred to by id and looked up in the layer, so a lookup
 * can come back empty.
 */
#include "engine/ui/UIElement.h"

#include "engine/Command.h"
#include "engine/place/GameObject.h"
#include "engine/place/SPlace.h"
#include "engine/ui/Magnet.h"
#include "engine/ui/UILayer.h"
#include "foundation/Log.h"
#include "foundation/Mutator.h"
#include "gpurenderer/art/ArtAssetInstance.h"

namespace mirel::engine {

UILayer& UIElement::layer() {
    return Command::instance().uiLayer();
}

std::string UIElement::toString() const {
    return "(( " + name() + " #" + std::to_string(_id) + " ))";
}

void UIElement::setOffset(int dx, int dy) {
    _dx = dx;
    _dy = dy;
    // An attached element only stores the offsets here; its next `alignWithGOB` applies them.
    if (_worldSpace == NOT_ATTACHED)
        setPosition(dx, dy);
    if (_showingHover)
        placeHover();
}

void UIElement::attachToGOB(GameObject& object) {
    _object = &object;
    _worldSpace = object.objectId();
    alignWithGOB();
    // `alignWithGOB` deletes the element when the object is already disposed, and a deleted
    // element must not enter the layer's list.
    if (_disposed)
        return;

    layer().addWorldSpaceUI(*this);
    if (auto& ghost = Command::instance().sPlace().cursorObjControl(); ghost.getGob() == &object)
        ghost.attachUIElement(*this);
}

void UIElement::detachFromGob() {
    _worldSpace = NOT_ATTACHED;
    layer().removeWorldSpaceUI(*this);
}

void UIElement::alignWithGOB() {
    if (!_object || _object->disposed())
        return layer().doUIDelete(_id);

    const auto& art = _object->artAssetInstance;
    // With an anchor at y 200, `_dy` of -5, an art top of -40 and a lift of 12, the element stands
    // at y 143. Without art the top counts as 0.
    const int top = art && art->localRect ? art->localRect->y1 : 0;
    if (const Point anchor = layer().anchorOf(*_object) + Point(_dx, 1.0 * _dy + top - _lift);
        anchor != position())
        setPosition(anchor);
}

bool UIElement::isMarker() const {
    return name() == "rBar" || name() == "pDial";
}

void UIElement::setLift(double lift) {
    // `keepMarkersApart` sets the lift on each update, so an unchanged one returns before any
    // realignment.
    if (lift == _lift)
        return;
    _lift = lift;
    alignWithGOB();
}

void UIElement::alignToGobHover(HoverHint hint) {
    if (_object)
        setPosition(getHoverOffset(_object->projectionRect.rect(), localBounds(), hint));
}

void UIElement::setHover(std::uint32_t hoverId, int delay, HoverHint hint) {
    _hoverId = hoverId;
    _hoverDelay = delay;
    _hoverHint = hint;
    hoverStartTime = 0;
}

UIElement* UIElement::hoverWindow() const {
    return _hoverId ? layer().getUIElement(*_hoverId) : nullptr;
}

void UIElement::showHover() {
    UIElement* window = hoverWindow();
    if (!window || _showingHover)
        return;
    if (!layer().getParent(*window))
        return Log::warn("ui hover window has no parent");

    // The window goes under the layer's root before `placeHover` runs, because that measures it
    // against the root.
    layer().hoverWindowLayer().registerChild(*window);
    window->setShown(true);
    window->setAlpha(1);
    _showingHover = true;
    placeHover();
}

void UIElement::placeHover() {
    const display::Sprite* root = &layer().sprite();
    if (UIElement* window = hoverWindow())
        window->setPosition(getHoverOffset(getBounds(root), window->getBounds(root), _hoverHint,
                                           Point(layer().viewWidth, layer().viewHeight)));
}

Point UIElement::getHoverOffset(const Rectangle& parent, const Rectangle& window, HoverHint hint,
                                std::optional<Point> bounds) {
    // Indexed by `HoverHint`, so the rows must keep the order of the enum. From `HW_ABOVE` the
    // `next` links lead right, below and left, so four tries visit the four sides. If none fits,
    // the corner of the last one tried is returned.
    constexpr struct {
        const char* magnet;
        HoverHint next;
    } SIDES[] = {
        {"", HW_ABOVE}, {"TCBC", HW_RIGHT}, {"BCTC", HW_LEFT}, {"CLCR", HW_ABOVE}, {"CRCL", HW_BELOW}};

    Point corner;
    for (int tries = 0; tries < 4; ++tries, hint = SIDES[hint].next) {
        MagnetDefinition magnet;
        magnet.fromString(SIDES[hint].magnet);
        corner = Magnet::getMagnetPosition(magnet, parent, window);
        if (!bounds ||
            Rectangle(0, 0, bounds->x, bounds->y).contains({corner.x, corner.y, window.width, window.height}))
            break;
    }
    return corner;
}

void UIElement::setIsPickable(bool pickable) {
    setMouseEnabled(pickable);
    setMouseChildren(pickable);
}

void UIElement::zoomTo(Point size, Millis duration) {
    using Tween = mirel::Mutator;
    Tween::run({this, &UIElement::width, &UIElement::setWidth}, Tween::LINEAR, size.x, duration);
    Tween::run({this, &UIElement::height, &UIElement::setHeight}, Tween::LINEAR, size.y, duration);
}

void UIElement::setViewSize(int viewWidth, int viewHeight) {
    for (const auto& child : uiChildren()) {
        if (auto* element = dynamic_cast<UIElement*>(child.get()))
            element->setViewSize(viewWidth, viewHeight);
    }
}

void UIElement::setText(const std::string&) {
    Log::warn("Unable to set text on UI " + std::to_string(_id) + " = " + toString());
}

void UIElement::dispose() {
    // The flag is set first, so a second call, even one from within this cleanup, does nothing.
    if (std::exchange(_disposed, true))
        return;
    if (const UIElement* window = hoverWindow(); window && !window->disposed())
        layer().doUIDelete(window->id());
    layer().removeWorldSpaceUI(*this);
    VisibilityStack::dispose();
}

} // namespace mirel::engine
