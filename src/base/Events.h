#pragma once

#include "base/Callback.h"
#include "base/Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace mirel {

class EventDispatcher;

/// Something that happened, named by its type. Subclasses carry the details.
class Event {
public:
    static constexpr std::string_view CHANGE = "change";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view INIT = "init";

    explicit Event(std::string_view type, bool bubbles = false) : _type(type), _bubbles(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return _type; }
    bool bubbles() const { return _bubbles; }

    /// Where it was dispatched, and whose listeners are running now.
    EventDispatcher* target() const { return _target; }
    EventDispatcher* currentTarget() const { return _currentTarget; }

    /// The first keeps the event from bubbling on; the second also skips this object's remaining listeners.
    void stopPropagation() { _stopped = true; }
    void stopImmediatePropagation() { _stopped = _stoppedAtOnce = true; }

    void preventDefault() { _defaultPrevented = true; }
    bool isDefaultPrevented() const { return _defaultPrevented; }

private:
    friend class EventDispatcher;

    std::string _type;
    Weak<EventDispatcher> _target;
    Weak<EventDispatcher> _currentTarget;
    bool _bubbles;
    bool _stopped = false;
    bool _stoppedAtOnce = false;
    bool _defaultPrevented = false;
};

/// An event whose details are dynamic data.
class DataEvent : public Event {
public:
    DataEvent(std::string_view type, Value data, bool bubbles = false)
        : Event(type, bubbles), data(std::move(data)) {}

    Value data;
};

using Listener = Callback<void(Event&)>;

namespace detail {

template <class Return, class Class, class Parameter>
std::remove_cvref_t<Parameter>* eventClassOf(Return (Class::*)(Parameter));
template <class Return, class Class, class Parameter>
std::remove_cvref_t<Parameter>* eventClassOf(Return (Class::*)(Parameter) const);
template <class Lambda>
auto eventClassOf(const Lambda&) -> decltype(eventClassOf(&Lambda::operator()));
Event* eventClassOf(...);

} // namespace detail

/// Binds a method or lambda that takes nothing, an `Event&`, or a reference to a subclass of it. A listener
/// for a subclass hears only events of that class.
template <class Owner, class Function>
Listener makeListener(Owner* owner, Function function) {
    using Wanted = std::remove_pointer_t<decltype(detail::eventClassOf(function))>;
    if constexpr (std::is_same_v<Wanted, Event>) {
        return {owner, std::move(function)};
    } else {
        CallbackTarget target(*owner, function);
        return {std::move(target), [owner, function = std::move(function)](Event& event) mutable {
                    if (auto* wanted = dynamic_cast<Wanted*>(&event)) {
                        if constexpr (std::is_member_function_pointer_v<Function>)
                            (owner->*function)(*wanted);
                        else
                            function(*wanted);
                    }
                }};
    }
}

/// Calls listeners by event type: higher priorities first, then in the order added.
///
/// A listener goes when its owner dies, and the same method of the same owner is kept once. Dispatch walks a
/// copy, so listeners may add and remove listeners, and may destroy the dispatcher.
class EventDispatcher : public Tracked {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) : Tracked() {}
    EventDispatcher& operator=(const EventDispatcher&) { return *this; }
    ~EventDispatcher() override;

    template <std::derived_from<Tracked> Owner, class Function>
    void addEventListener(std::string_view type, Owner* owner, Function function, int priority = 0) {
        addEventListener(type, makeListener(owner, std::move(function)), priority);
    }
    void addEventListener(std::string_view type, Listener listener, int priority = 0);

    /// Adds a listener that is removed just before its first call.
    template <std::derived_from<Tracked> Owner, class Function>
    void once(std::string_view type, Owner* owner, Function function) {
        once(type, makeListener(owner, std::move(function)));
    }
    void once(std::string_view type, Listener listener) {
        add({std::string(type), std::move(listener), 0, true});
    }

    template <std::derived_from<Tracked> Owner, class Method>
    requires std::is_member_function_pointer_v<Method>
    void removeEventListener(std::string_view type, Owner* owner, Method method) {
        removeEventListener(type, makeListener(owner, method));
    }
    void removeEventListener(std::string_view type, const Listener& listener);

    /// Removes an owner's listeners, lambdas included: those of one type, or all.
    void removeEventListeners(std::string_view type, const Tracked* owner);
    void removeEventListeners(const Tracked* owner);
    void removeAllEventListeners();

    bool hasEventListener(std::string_view type) const;

    /// Answers false when a listener prevented the default.
    bool dispatchEvent(Event& event);
    bool dispatchEvent(Event&& event) { return dispatchEvent(event); }
    bool dispatchEvent(std::string_view type) { return dispatchEvent(Event(type)); }

protected:
    /// Where a bubbling event goes next.
    virtual EventDispatcher* eventParent() const { return nullptr; }

    /// Runs after a listener of that type was added or removed.
    virtual void onListenersChanged(std::string_view) {}

private:
    struct Entry {
        std::string type;
        Listener listener;
        int priority;
        bool once;
    };

    void add(Entry entry);
    template <class Predicate>
    void removeIf(Predicate matches);
    void callListeners(Event& event);

    std::vector<Entry> _entries;
};

} // namespace mirel
