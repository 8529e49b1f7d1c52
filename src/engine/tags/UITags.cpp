/*
 * Turns the fields of interface tags into calls on the UI layer, the layout, the cursor and the
 * placement state. Creating an element under an id that is in use replaces the old element: its
 * place, visibility and children are first saved in a Predecessor, then handed to the new one.
 * Handlers are plain functions that keep nothing between lines, except the client event, which is
 * an object because it gathers pieces. Fields are read by position, so their order is the contract
 * with the sender.
 */
#include "engine/Command.h"
#include "engine/display/LayerManager.h"
#include "engine/display/Layout.h"
#include "engine/place/SPlace.h"
#include "engine/tags/TagHandler.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIMovieRef.h"
#include "game/module/interaction/InteractionGuide.h"
#include "game/module/physics/PlacePhysicsManager.h"
#include "legacy/CustomCursor.h"

#include <fmt/format.h>

#include <map>

/// The tags of the interface. They report success whatever they find.
namespace mirel::engine {
namespace {

UILayer& uiElements() {
    return Command::instance().uiLayer();
}

/// What a new element takes over from the one that had its id.
struct Predecessor {
    /// Deletes that element, but not its children.
    static Predecessor takeOut(std::uint32_t id) {
        const UIElement* old = uiElements().getUIElement(id);
        if (!old || old->disposed())
            return {};
        // Everything is read before the deletion below, since the element may not outlive it. The
        // parent stays null when the owner is not itself a UIElement, and placeElement then falls
        // through to its other cases.
        Predecessor taken{dynamic_cast<UIElement*>(old->owner()),
                          old->sortIndex(),
                          old->hoverParentId,
                          old->getVisible(),
                          old->uiChildren(),
                          old->worldSpace()};
        uiElements().doUIDelete(id, false);
        return taken;
    }

    UIElement* parent = nullptr;
    int index = -1;
    std::optional<std::uint32_t> hoverParentId;
    bool shown = true;
    VisibilityStack::Stacks children;
    std::string worldSpace = UIElement::NOT_ATTACHED;
};

// The old position wins over the parent id in the tag: first the former parent, at the same sort
// index, then the former world space. Only an element without either is placed by its parentId,
// where 0 means directly on the UI layer. If the named parent is not found, the element stays
// registered but unattached, and a warning is logged.
void placeElement(UIElement& element, const Predecessor& old) {
    if (old.parent) {
        old.parent->registerChild(element, old.index);
        element.hoverParentId = old.hoverParentId;
    } else if (old.worldSpace != UIElement::NOT_ATTACHED) {
        Command::instance().doUIWorldSpace(element.id(), old.worldSpace);
    } else if (element.parentId == 0) {
        uiElements().attachUIE(element);
        // The hover parent has to be restored here as well, because an old element without a
        // UIElement as owner can still have had one.
        if (old.hoverParentId)
            uiElements().resetHover(element, *old.hoverParentId);
    } else if (VisibilityStack* parent = uiElements().getParent(element)) {
        parent->registerChild(element);
    } else {
        Log::warn(fmt::format("Unable to attach UI {} to UI {}", element.id(), element.parentId));
    }
}

/// From the fields id, parent id, name, x and y.
template <class Element>
std::shared_ptr<Element> createElement(const TagFields& fields) {
    // This must come before pushUIE: both use the same id, so a later lookup would find and delete
    // the new element instead of the old one.
    const auto old = Predecessor::takeOut(fields.unsignedInteger(0));
    const auto element = create<Element>(fields.unsignedInteger(0));
    element->parentId = fields.unsignedInteger(1);
    element->setName(fields.text(2));
    element->setOffset(fields.integer(3), fields.integer(4));
    uiElements().pushUIE(element->id(), element);

    // The element gets its place first, then the children it takes over, and last the visibility
    // of its predecessor, which is true if there was none.
    placeElement(*element, old);
    for (const auto& child : old.children)
        element->registerChild(*child);
    element->setShown(old.shown);
    return element;
}

bool UI_Element(const TagFields& fields) {
    createElement<UIElement>(fields);
    return true;
}

bool UI_MovieRef(const TagFields& fields) {
    // Uses the five common fields, then width (5), height (6), address (8) and command prefix (9);
    // field 7 is not read. The address is set once the element is already registered and placed.
    const auto element = createElement<UIMovieRef>(fields);
    element->w = fields.integer(5);
    element->h = fields.integer(6);
    element->setUrl(fields.text(8));
    element->setServerCommandPrefix(fields.text(9));
    return true;
}

bool UI_WorldSpace(const TagFields& fields) {
    Command::instance().doUIWorldSpace(fields.unsignedInteger(0), fields.text(1));
    return true;
}

/// Calls a method of a hosted movie. A long line may come in pieces.
class UI_ClientEvent : public Tag {
public:
    UI_ClientEvent() : Tag("UI_CLIENTEVENT") {}

    bool exec(const TagFields& fields) override {
        uiElements().doSendUiMovieData(fields.unsignedInteger(0), fields.text(1), fields.text(2));
        return true;
    }

    // Pieces are numbered from 1 and may arrive in any order. With a count of 3, the arrival of 2
    // and then 1 only stores them, and the arrival of 3 joins all three by number. The split on
    // "|" waits for the whole text because a piece may end in the middle of a field. All lines
    // share one buffer, so the pieces of two lines must not mix.
    bool part(int number, int count, std::string_view data) override {
        _pieces[number] = data;
        std::string whole;
        for (int index = 1; index <= count; ++index) {
            if (!_pieces.contains(index))
                return true;
            whole += _pieces[index];
        }
        // Emptied before the call, so that the next line starts afresh even if exec throws.
        _pieces.clear();
        return exec(TagFields(split(whole, "|")));
    }

private:
    std::map<int, std::string> _pieces;
};

bool UI_Delete(const TagFields& fields) {
    uiElements().doUIDelete(fields.unsignedInteger(0));
    return true;
}

bool UI_Pickable(const TagFields& fields) {
    uiElements().setPickable(fields.unsignedInteger(0), fields.isOne(1));
    return true;
}

bool UI_Screen_Matrix(const TagFields& fields) {
    display::ColorMatrix matrix;
    // Field 0 is the duration, so matrix entry 0 comes from field 1, and so on. A value that is
    // not finite becomes 0 and never reaches the filter.
    for (std::size_t index = 0; index < matrix.size(); ++index)
        matrix[index] = std::isfinite(fields.number(index + 1)) ? fields.number(index + 1) : 0;
    Command::layout().setColorMatrixFilter(Millis(fields.integer(0)), matrix);
    return true;
}

bool UI_DelScreen(const TagFields& fields) {
    Command::layout().setColorMatrixFilter(Millis(fields.integer(0)), display::ColorTransform().toMatrix());
    return true;
}

bool UI_Cursor(const TagFields& fields) {
    LayerManager::CURSOR().addSpriteToCursor(fields.text(0), fields.integer(1), fields.integer(2),
                                             fields.integer(3), fields.integer(4));
    return true;
}

bool UI_AttachCursor(const TagFields& fields) {
    LayerManager::CURSOR().setupUIID(fields.unsignedInteger(0));
    return true;
}

int leadingInteger(const TagFields& fields, std::size_t index) {
    return toInt(parseInt(fields.text(index)));
}

// Shared by the object and decal cursors, which both carry width, height and clamp in fields 1 to
// 3.
void announcePlacementSize(const TagFields& fields) {
    auto& physics = game::PlacePhysicsManager::instance();
    physics.placementInitialized = true;
    physics.placementWidth = leadingInteger(fields, 1);
    physics.placementHeight = leadingInteger(fields, 2);
    physics.placementClamp = leadingInteger(fields, 3);
}

// "0:-1" ends the placement, and a line with more than one field starts one with new sizes. A lone
// id of another kind changes only the art and leaves the placement state as it was.
bool UI_CursorObject(const TagFields& fields) {
    if (fields.text(0) == "0:-1") {
        game::PlacePhysicsManager::instance().placementInitialized = false;
    } else if (fields.size() > 1) {
        announcePlacementSize(fields);
        game::PlacePhysicsManager::instance().placementClampYOffset = leadingInteger(fields, 4);
    }
    Command::instance().sPlace().setDefaultCursorObjArt(fields.text(0));
    return true;
}

// Fields 1 to 3 are used twice, for the decal itself and for the placement size.
bool UI_CursorDecal(const TagFields& fields) {
    Command::layout().interactionGuide().setDefaultDecalProperties(
        fields.text(0), leadingInteger(fields, 1), leadingInteger(fields, 2), leadingInteger(fields, 3),
        leadingInteger(fields, 4), parseFloat(fields.text(5)), parseFloat(fields.text(6)));
    announcePlacementSize(fields);
    return true;
}

} // namespace

void registerUITags(TagHandler& tags) {
    tags.registerTags({
        {"UI_SWFREF", UI_MovieRef},
        {"UI_ELEMENT", UI_Element},
        {"UI_WORLDSPACE", UI_WorldSpace},
        {"UI_DELETE", UI_Delete},
        {"UI_PICKABLE", UI_Pickable},
        {"UI_SCREEN_MATRIX", UI_Screen_Matrix},
        {"UI_DELSCREEN", UI_DelScreen},
        {"UI_CURSOR", UI_Cursor},
        {"UI_ATTACHCURSOR", UI_AttachCursor},
        {"TEMP_CURSOROBJECT", UI_CursorObject},
        {"TEMP_CURSORDECAL", UI_CursorDecal},
    });
    tags.registerTag("UI_CLIENTEVENT", create<UI_ClientEvent>());
}

} // namespace mirel::engine
