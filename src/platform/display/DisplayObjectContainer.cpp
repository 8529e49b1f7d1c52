/*
 * Keeps the ordered child list of a container and carries out changes to it, telling listeners as
 * it goes. A child's parent pointer and its place in the list change together, and each change of
 * the list calls `treeChanged` so that cached pictures and bounds are renewed. Listeners run in
 * the middle of adding and removing and may themselves move objects, so the code checks the parent
 * again after a dispatch and walks copies of the list. Lookups by name or dotted path go down the
 * tree, while the ancestry test goes up.
 */
#include "platform/display/DisplayObjectContainer.h"

#include "base/Instances.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"

#include <fmt/format.h>

namespace mirel::display {
namespace {

// A container comes before its own children in the result, which gives the back-to-front order. A
// child whose bounds miss the point is skipped with its whole subtree.
void collectUnder(const DisplayObjectContainer& container, Point local, std::vector<DisplayObject*>& found) {
    for (const auto& child : container.children()) {
        const auto point = child->pointFromParent(local);
        if (!point || !child->localBounds().contains(*point) || !child->isUnclippedAt(*point))
            continue;
        if (child->hitsContent(*point))
            found.push_back(child.get());
        if (const auto* inner = child->asContainer())
            collectUnder(*inner, *point, found);
    }
}

} // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    // The children's destructors may call out, and must not reach what is left of this object.
    expire();
    // Children with other owners outlive this object, so their raw parent pointers must be
    // cleared.
    for (const auto& child : _children)
        child->_parent = nullptr;
}

void DisplayObjectContainer::addChild(ChildRef child) {
    addChildAt(child, numChildren());
}

void DisplayObjectContainer::addChildAt(ChildRef reference, int index) {
    if (!reference.object)
        throw std::invalid_argument(fmt::format("A null child was added to \"{}\"", namePath()));
    if (index < 0 || index > numChildren())
        throw std::out_of_range(fmt::format("\"{}\" has no place {} for a child", namePath(), index));
    // Going up from this container must not meet the new child, or the tree would become a loop.
    if (const auto* container = reference.object->asContainer(); container && container->contains(this))
        throw std::invalid_argument(fmt::format("\"{}\" cannot hold itself or an ancestor", namePath()));

    // This owner keeps the child alive while its former parent lets go of it.
    const auto child = reference.object->shared();
    // For a present child, `addChild` passes the count as index, which `setChildIndex` clamps:
    // with 3 children, 3 becomes 2, the front. No events are sent.
    if (child->_parent == this)
        return setChildIndex(child, index);

    child->removeFromParent();
    // A listener may have given it yet another parent, or be running inside its removal.
    if (child->_parent)
        child->_parent->unlink(*child);

    // Listeners that ran during the removal may have shortened this list, so the index is limited
    // again: place 3 becomes 2 if only 2 children are left.
    _children.insert(_children.begin() + std::min(index, numChildren()), child);
    child->_parent = this;
    treeChanged();
    child->dispatchEvent(Event(DisplayEvent::ADDED, true));
    announceArrival(*child);
}

// A second call for the same child from one of its own listeners returns at once, because
// `_leavingParent` is set until the first call ends.
void DisplayObjectContainer::removeChild(ChildRef reference) {
    DisplayObject* child = reference.object;
    if (!child || child->_parent != this || child->_leavingParent)
        return;

    releaseAtFrameEnd(child->shared());
    // Unlike `shared_from_this`, `lock` gives null instead of throwing when no shared owner is
    // left.
    releaseAtFrameEnd(weak_from_this().lock());
    // The destructor resets the flag on every way out, including an exception from a listener.
    struct Leaving {
        bool& flag;
        ~Leaving() { flag = false; }
    } leaving{child->_leavingParent = true};

    // Both events go out while the child is still attached, so listeners can still reach its
    // parent. Each may have given the child a new parent, in which case the remaining steps are
    // skipped.
    child->dispatchEvent(Event(DisplayEvent::REMOVED, true));
    if (child->_parent == this)
        announceDeparture(*child);
    if (child->_parent == this)
        unlink(*child);
}

// Detaches without any event. Erasing may drop the list's owner of the child, so callers must hold
// another.
void DisplayObjectContainer::unlink(DisplayObject& child) {
    child._parent = nullptr;
    std::erase_if(_children, [&](const auto& other) { return other.get() == &child; });
    treeChanged();
}

void DisplayObjectContainer::removeChildren() {
    for (const auto& child : Children(_children))
        removeChild(child);
}

// The flag is set before the dispatch, so a child added by a listener, and announced by that call,
// is not announced again by this walk. Objects off the stage are left unmarked.
void DisplayObjectContainer::announceArrival(DisplayObject& object) {
    if (!object.stage() || std::exchange(object._announced, true))
        return;
    object.dispatchEvent(DisplayEvent::ADDED_TO_STAGE);
    if (const auto* container = object.asContainer()) {
        for (const auto& child : Children(container->_children))
            announceArrival(*child);
    }
}

void DisplayObjectContainer::announceDeparture(DisplayObject& object) {
    if (!std::exchange(object._announced, false))
        return;
    object.dispatchEvent(DisplayEvent::REMOVED_FROM_STAGE);
    // A listener may have put the object back on the stage, which announces it anew. Its children
    // must then not be told that they left.
    if (const auto* container = object.asContainer(); container && !object._announced) {
        for (const auto& child : Children(container->_children)) {
            if (child->_parent == container)
                announceDeparture(*child);
        }
    }
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
    return index >= 0 && index < numChildren() ? _children[index].get() : nullptr;
}

int DisplayObjectContainer::getChildIndex(ChildRef child) const {
    const auto found = std::ranges::find(_children, child.object, &Children::value_type::get);
    return found == _children.end() ? -1 : int(found - _children.begin());
}

// The index is the final place, counted after the child is taken out: moving A to 2 in A B C D
// gives B C A D.
void DisplayObjectContainer::setChildIndex(ChildRef child, int index) {
    const int from = getChildIndex(child);
    if (from < 0)
        throw std::invalid_argument(
            fmt::format("\"{}\" was asked to move what is not its child", namePath()));
    const int to = std::clamp(index, 0, numChildren() - 1);
    if (from == to)
        return;
    auto moved = std::move(_children[from]);
    _children.erase(_children.begin() + from);
    _children.insert(_children.begin() + to, std::move(moved));
    treeChanged();
}

bool DisplayObjectContainer::contains(ChildRef reference) const {
    const DisplayObject* object = reference.object;
    while (object && object != this)
        object = object->_parent;
    return object != nullptr;
}

DisplayObject* DisplayObjectContainer::presentChild(std::string_view name) const {
    const auto found =
        std::ranges::find_if(_children, [&](const auto& child) { return child->name() == name; });
    // Unnamed children have an empty name, so an empty search would otherwise return the first of
    // them.
    return found == _children.end() || name.empty() ? nullptr : found->get();
}

// Resolves one name per call: "panel.title" looks up "panel" here, then "title" in what it found.
// The virtual `namedChild` lets a derived class widen each step.
DisplayObject* DisplayObjectContainer::descendantAt(std::string_view path) const {
    const std::size_t dot = path.find('.');
    DisplayObject* child = namedChild(path.substr(0, dot));
    if (!child || dot == std::string_view::npos)
        return child;
    const auto* container = child->asContainer();
    return container ? container->descendantAt(path.substr(dot + 1)) : nullptr;
}

void DisplayObjectContainer::throwMissing(std::string_view path) const {
    const auto* clip = dynamic_cast<const MovieClip*>(this);
    // A clip's symbol name is preferred to the path of instance names.
    const std::string& owner = clip && !clip->symbolName().empty() ? clip->symbolName() : namePath();
    throw std::logic_error(fmt::format("\"{}\" has no child \"{}\" of the kind asked for", owner, path));
}

MovieClip* DisplayObjectContainer::findClip(std::string_view path) const {
    return find<MovieClip>(path);
}

TextField* DisplayObjectContainer::findText(std::string_view path) const {
    return find<TextField>(path);
}

void DisplayObjectContainer::setChildHtml(std::string_view path, std::string_view html) {
    if (auto* field = findText(path))
        field->setHtmlText(html);
}

void DisplayObjectContainer::setChildVisible(std::string_view path, bool visible) {
    if (auto* child = find(path))
        child->setVisible(visible);
}

std::vector<DisplayObject*> DisplayObjectContainer::getObjectsUnderPoint(Point point) const {
    std::vector<DisplayObject*> found;
    // This container's own mask and clipping are tested here, since `collectUnder` tests only
    // children. Its own content is not reported.
    if (const Point local = globalToLocal(point); isUnclippedAt(local))
        collectUnder(*this, local, found);
    return found;
}

} // namespace mirel::display
