// Keeps the leak checker's eyes on our own code, and the address checker's work on our own globals. Only
// sanitized builds have any of this.
#ifdef __SANITIZE_ADDRESS__

#include <dlfcn.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

/// Fontconfig links its patterns by offsets, which the checker cannot follow. The session bus's library,
/// which the window library opens, keeps what it made until the process ends, and so do the SVG library's
/// painting threads, which never end: one that is starting as the process ends holds its start's blocks, and
/// its thread-local state's, where the checker finds no pointer to them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:_dri.so\nleak:libdbus-1.so\nleak:librsvg-2.so\n"
           "leak:__cxa_thread_atexit_impl\n";
}

/// An unloaded GPU driver leaves its tables behind, with no name on them to suppress. So it stays loaded.
extern "C" int dlclose(void*) noexcept {
    return 0;
}

namespace {

/// For the filter's own reading of the compiler's lists, which lie where the program has put them; checking
/// each of its reads took several times what the reads take.
#define UNCHECKED __attribute__((no_sanitize("address", "undefined")))

/// The address checker's description of one global (its interface, as the compiler writes it).
struct CheckedGlobal {
    const void* begin;
    std::size_t size;
    std::size_t sizeWithRedZone;
    const char* name;
    const char* moduleName;
    std::size_t hasDynamicInit;
    const void* location;
    const void* odrIndicator;
};

/// The compiler puts the descriptions of the undefined-behaviour checks among the globals too: some 810,000
/// of some 840,000 in each program, which only that checker's runtime reads and no code of ours can reach.
/// Guarding each with red zones took 40 ms and 5,500 fresh pages at every start. The name is compared here by
/// hand, once for each of them, where the library's comparison would check both texts for the address
/// checker first.
UNCHECKED bool describesAnUndefinedBehaviourCheck(const CheckedGlobal& global) {
    static constexpr char PREFIX[] = "*.Lubsan_";
    for (std::size_t index = 0; index + 1 < sizeof PREFIX; ++index) {
        if (global.name[index] != PREFIX[index])
            return false;
    }
    return true;
}

UNCHECKED bool readsAsDescription(const CheckedGlobal& global) {
    return global.begin && global.name && global.size <= global.sizeWithRedZone;
}

using Registration = void (*)(CheckedGlobal*, std::size_t);

Registration checkersOwn(const char* name) {
    return reinterpret_cast<Registration>(dlsym(RTLD_NEXT, name));
}

/// Our own globals of each unit's list, copied into room of their own, which the checker is given in place of
/// the list. The compiler's lists, some 50 MB in each program, are then only read: sorting ours to the front of
/// each in place wrote, and so copied, nearly every page of them at every start.
class GuardedLists {
public:
    /// The copy of the list's own globals, or null when the list does not read as the compiler's layout of
    /// the descriptions (under a compiler that changed it, the list is registered whole, as the checker would
    /// have it by itself, rather than misread) or when the room is used up.
    UNCHECKED const CheckedGlobal* keep(const CheckedGlobal* globals, std::size_t count, std::size_t& ours) {
        if (!reserve())
            return nullptr;
        CheckedGlobal* const copy = _room + _used;
        ours = 0;
        for (std::size_t index = 0; index < count; ++index) {
            if (!readsAsDescription(globals[index]))
                return nullptr;
            if (describesAnUndefinedBehaviourCheck(globals[index]))
                continue;
            if (_used + ours == CAPACITY)
                return nullptr;
            copy[ours++] = globals[index];
        }
        if (!note({globals, copy, ours}))
            return nullptr;
        _used += ours;
        return copy;
    }

    struct Kept {
        const CheckedGlobal* globals;
        const CheckedGlobal* copy;
        std::size_t count;
    };

    /// Null `copy` for a list that was registered whole.
    Kept of(const CheckedGlobal* globals) const {
        for (std::size_t probe = 0; probe < SLOTS; ++probe) {
            const Kept& slot = _slots[(slotOf(globals) + probe) % SLOTS];
            if (slot.globals == globals || !slot.globals)
                return slot.globals ? slot : Kept{globals, nullptr, 0};
        }
        return {globals, nullptr, 0};
    }

private:
    /// Far more than the programs have (some 40,000): the pages are taken only as they are written.
    static constexpr std::size_t CAPACITY = 1 << 20;
    static constexpr std::size_t SLOTS = 8192;

    bool reserve() {
        if (!_room) {
            void* room = mmap(nullptr, CAPACITY * sizeof(CheckedGlobal), PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (room != MAP_FAILED)
                _room = static_cast<CheckedGlobal*>(room);
        }
        return _room != nullptr;
    }

    bool note(const Kept& kept) {
        for (std::size_t probe = 0; probe < SLOTS; ++probe) {
            Kept& slot = _slots[(slotOf(kept.globals) + probe) % SLOTS];
            if (!slot.globals || slot.globals == kept.globals) {
                slot = kept;
                return true;
            }
        }
        return false;
    }

    static std::size_t slotOf(const CheckedGlobal* globals) {
        return reinterpret_cast<std::uintptr_t>(globals) / 64;
    }

    CheckedGlobal* _room = nullptr;
    std::size_t _used = 0;
    Kept _slots[SLOTS] = {};
};

/// Set up before any unit's globals, having no constructor to run.
GuardedLists guardedLists;

} // namespace

/// A unit's globals as it starts: only ours are guarded.
extern "C" void __asan_register_globals(CheckedGlobal* globals, std::size_t count) {
    static const Registration registration = checkersOwn("__asan_register_globals");
    std::size_t ours = 0;
    if (const auto* copy = guardedLists.keep(globals, count, ours))
        return registration(const_cast<CheckedGlobal*>(copy), ours);
    registration(globals, count);
}

/// At exit, the globals that were guarded.
extern "C" void __asan_unregister_globals(CheckedGlobal* globals, std::size_t count) {
    static const Registration unregistration = checkersOwn("__asan_unregister_globals");
    const auto kept = guardedLists.of(globals);
    if (kept.copy)
        return unregistration(const_cast<CheckedGlobal*>(kept.copy), kept.count);
    unregistration(globals, count);
}

#endif
