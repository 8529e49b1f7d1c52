#include "base/Events.h"

#include <algorithm>
#include <optional>

namespace mirel {

EventDispatcher::~EventDispatcher() {
    expire();
}

void EventDispatcher::addEventListener(std::string_view type, Listener listener, int priority) {
    add({std::string(type), std::move(listener), priority, false});
}

void EventDispatcher::add(Entry entry) {
    std::erase_if(_entries, [](const Entry& other) { return !other.listener; });
    const auto same = [&](const Entry& other) {
        return other.type == entry.type && other.listener == entry.listener;
    };
    if (!entry.listener || std::ranges::any_of(_entries, same))
        return;

    const auto place =
        std::ranges::find_if(_entries, [&](const Entry& other) { return other.priority < entry.priority; });
    const std::string type = entry.type;
    _entries.insert(place, std::move(entry));
    onListenersChanged(type);
}

template <class Predicate>
void EventDispatcher::removeIf(Predicate matches) {
    // What a listener captured dies last, once the list is whole again: its destructor may come back here.
    std::vector<Entry> removed;
    std::ranges::copy_if(_entries, std::back_inserter(removed), matches);
    std::erase_if(_entries, matches);
    for (const Entry& entry : removed)
        onListenersChanged(entry.type);
}

void EventDispatcher::removeEventListener(std::string_view type, const Listener& listener) {
    removeIf([&](const Entry& entry) { return entry.type == type && entry.listener == listener; });
}

void EventDispatcher::removeEventListeners(std::string_view type, const Tracked* owner) {
    removeIf([&](const Entry& entry) { return entry.type == type && entry.listener.isOwnedBy(owner); });
}

void EventDispatcher::removeEventListeners(const Tracked* owner) {
    removeIf([&](const Entry& entry) { return entry.listener.isOwnedBy(owner); });
}

void EventDispatcher::removeAllEventListeners() {
    removeIf([](const Entry&) { return true; });
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    return std::ranges::any_of(_entries,
                               [&](const Entry& entry) { return entry.type == type && entry.listener; });
}

bool EventDispatcher::dispatchEvent(Event& event) {
    // The route is fixed beforehand, since listeners move objects about.
    std::vector<Weak<EventDispatcher>> ancestors;
    if (event.bubbles()) {
        for (auto* ancestor = eventParent(); ancestor; ancestor = ancestor->eventParent())
            ancestors.emplace_back(ancestor);
    }

    event._target = this;
    event._stopped = event._stoppedAtOnce = false;
    callListeners(event);
    for (const auto& ancestor : ancestors) {
        if (ancestor && !event._stopped)
            ancestor->callListeners(event);
    }
    return !event.isDefaultPrevented();
}

void EventDispatcher::callListeners(Event& event) {
    // Listeners add and remove others, so those of this moment are copied first. Most objects have one
    // listener of a type, or none at all (as most of a bubbling event's ancestors): neither takes room from
    // the heap, which each event of every frame would otherwise do.
    std::optional<Listener> first;
    std::vector<Listener> further;
    bool anyOnce = false;
    for (const Entry& entry : _entries) {
        if (entry.type == event.type()) {
            if (first)
                further.push_back(entry.listener);
            else
                first.emplace(entry.listener);
            anyOnce |= entry.once;
        }
    }
    if (!first)
        return;
    if (anyOnce)
        removeIf([&](const Entry& entry) { return entry.once && entry.type == event.type(); });

    const Weak<EventDispatcher> self = this;
    const auto call = [&](const Listener& listener) {
        if (event._stoppedAtOnce)
            return;
        event._currentTarget = self;
        listener(event);
    };
    call(*first);
    for (const Listener& listener : further)
        call(listener);
}

} // namespace mirel
