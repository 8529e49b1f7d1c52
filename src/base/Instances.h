#pragma once

#include "base/Tracked.h"

#include <memory>
#include <typeinfo>

namespace mirel {

/// The one registry of `instance()` objects.
class Instances {
public:
    /// Where one class's instance is found.
    struct Slot {
        void* object = nullptr;
        bool constructing = false;
    };

    /// Destroys every instance, the last one to finish starting first.
    static void clear();

    /// True while `clear` runs. A destructor should reach other instances through `existing()`.
    static bool clearing();

private:
    template <class>
    friend class Singleton;

    using Build = std::shared_ptr<void> (*)();
    using Start = void (*)(void*);

    static void make(Slot& slot, const std::type_info& type, Build build, Start start);
    static void install(Slot& slot, std::shared_ptr<void> object, Start start);
    static std::shared_ptr<void> remove(Slot& slot);
};

/// Gives `T` its `instance()`: `class Shop : public Tracked, public Singleton<Shop>`.
///
/// The first call builds the object, registers it and then runs its `onCreated`, so others can reach it while
/// it starts. The constructor itself must not lead back here. Keep it private and befriend `Factory`.
template <class T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T& instance() {
        if (!_slot.object)
            Instances::make(_slot, typeid(T), buildInstance, startInstance);
        return *existing();
    }

    /// Null until something has asked for the instance, and again once it is destroyed.
    static T* existing() { return static_cast<T*>(_slot.object); }

    /// For instances that need arguments or are of a subclass. Throws when there is one already.
    template <class Actual = T, class... Args>
    static Actual& createInstance(Args&&... args) {
        const auto object = Factory::build<Actual>(std::forward<Args>(args)...);
        Instances::install(_slot, std::shared_ptr<T>(object), startInstance);
        return *object;
    }

    /// Takes the instance out of the registry. It dies with the pointer answered.
    static std::shared_ptr<void> releaseInstance() { return Instances::remove(_slot); }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static std::shared_ptr<void> buildInstance() {
        if constexpr (requires { typename T::NeedsCreateInstance; })
            return nullptr;
        else
            return Factory::build<T>();
    }
    static void startInstance(void* object) { Factory::start(static_cast<T*>(object)); }

    static inline Instances::Slot _slot;
};

/// A base for singletons that `instance()` cannot build by itself; it throws until `createInstance` was
/// called.
template <class T>
class ExplicitSingleton : public Singleton<T> {
public:
    using NeedsCreateInstance = void;
};

/// Keeps an object alive until the frame ends, for whatever is removed while its own code may be running.
void releaseAtFrameEnd(std::shared_ptr<const void> object);

/// Lets go of all that `releaseAtFrameEnd` holds. The frame loop calls it.
void releaseNow();

} // namespace mirel
