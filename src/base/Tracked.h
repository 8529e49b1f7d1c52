#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace mirel {

/// Tells whether an object still lives. One made from nothing is never alive.
class Lifetime {
public:
    Lifetime() = default;
    bool alive() const { return _alive && *_alive; }
    bool operator==(const Lifetime&) const = default;

private:
    friend class Tracked;
    std::shared_ptr<bool> _alive;
};

/// The base of whatever owns callbacks or is pointed at weakly. It may live on the stack, inside another
/// object or behind any smart pointer. A copy is a new object, to which nothing is bound yet.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked();

    Lifetime lifetime() const;

protected:
    /// The second half of construction, run by `create` and `instance` once the object is whole and owned.
    /// Whatever calls out belongs here, because the answer may come at once and reach an override.
    virtual void onCreated() {}

    /// Drops every callback and weak pointer bound to this object so far, as its death would. For pooled
    /// objects, and for destructors that call out.
    void expire();

private:
    friend class Factory;
    mutable Lifetime _lifetime;
};

/// Makes objects in two phases. Befriend it to keep a constructor private.
class Factory {
public:
    template <class T, class... Args>
    static std::shared_ptr<T> build(Args&&... args) {
        return std::shared_ptr<T>(new T(std::forward<Args>(args)...));
    }

    static void start(Tracked* object) { object->onCreated(); }
    static void start(const void*) {}
};

/// Builds a shared object, then runs its `onCreated`.
template <class T, class... Args>
std::shared_ptr<T> create(Args&&... args) {
    auto object = Factory::build<T>(std::forward<Args>(args)...);
    Factory::start(object.get());
    return object;
}

/// A pointer that owns nothing and turns null when its object dies. `T` is `Tracked`, or an interface of a
/// `Tracked` object; it need only be complete where the pointer is set.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* object) : _object(object) {
        if (object)
            _lifetime = dynamic_cast<const Tracked&>(*object).lifetime();
    }
    template <class U>
    Weak(const std::shared_ptr<U>& object) : Weak(object.get()) {}

    T* get() const { return _lifetime.alive() ? _object : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

private:
    T* _object = nullptr;
    Lifetime _lifetime;
};

} // namespace mirel
