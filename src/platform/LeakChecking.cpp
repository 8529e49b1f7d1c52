// Keeps the leak checker's eyes on our own code, and the address checker's work on our own globals. Only
// sanitized builds have any of this.
#ifdef __SANITIZE_ADDRESS__

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

/// Fontconfig links its patterns by offsets, which the checker cannot follow.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:_dri.so\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

/// An unloaded GPU driver leaves its tables behind, with no name on them to suppress. So it stays loaded.
extern "C" int dlclose(void*) noexcept {
    return 0;
}

namespace {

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
/// Guarding each with red zones took 40 ms and 5,500 fresh pages at every start.
bool describesAnUndefinedBehaviourCheck(const CheckedGlobal& global) {
    return std::strncmp(global.name, "*.Lubsan_", 9) == 0;
}

using Registration = void (*)(CheckedGlobal*, std::size_t);

Registration checkersOwn(const char* name) {
    return reinterpret_cast<Registration>(dlsym(RTLD_NEXT, name));
}

/// Whether the list reads as the compiler's layout of the descriptions. Under a compiler that changed it, the
/// lists are left whole, as the checker has them by itself, rather than misread.
bool readsAsDescriptions(const CheckedGlobal* globals, std::size_t count) {
    for (std::size_t index = 0; index < count; ++index)
        if (!globals[index].begin || !globals[index].name ||
            globals[index].size > globals[index].sizeWithRedZone)
            return false;
    return true;
}

/// How many of each unit's globals are guarded, by the unit's list. The list is not read again at exit, when
/// it may lie in the red zone of a global that is still guarded.
class GuardedCounts {
public:
    void note(const CheckedGlobal* globals, std::size_t count) {
        for (std::size_t probe = 0; probe < SLOTS; ++probe) {
            Slot& slot = _slots[(slotOf(globals) + probe) % SLOTS];
            if (!slot.globals || slot.globals == globals) {
                slot = {globals, count};
                return;
            }
        }
    }

    /// `all` for a list that was not noted.
    std::size_t of(const CheckedGlobal* globals, std::size_t all) const {
        for (std::size_t probe = 0; probe < SLOTS; ++probe) {
            const Slot& slot = _slots[(slotOf(globals) + probe) % SLOTS];
            if (slot.globals == globals)
                return slot.count;
            if (!slot.globals)
                break;
        }
        return all;
    }

private:
    static constexpr std::size_t SLOTS = 8192;
    struct Slot {
        const CheckedGlobal* globals;
        std::size_t count;
    };

    static std::size_t slotOf(const CheckedGlobal* globals) {
        return reinterpret_cast<std::uintptr_t>(globals) / 64;
    }

    Slot _slots[SLOTS] = {};
};

/// Set up before any unit's globals, having no constructor to run.
GuardedCounts guardedCounts;

} // namespace

/// A unit's globals as it starts: ours go first, and only they are guarded.
extern "C" void __asan_register_globals(CheckedGlobal* globals, std::size_t count) {
    static const Registration registration = checkersOwn("__asan_register_globals");
    if (!readsAsDescriptions(globals, count))
        return registration(globals, count);
    std::size_t ours = 0;
    for (std::size_t index = 0; index < count; ++index) {
        if (!describesAnUndefinedBehaviourCheck(globals[index]))
            std::swap(globals[ours++], globals[index]);
    }
    guardedCounts.note(globals, ours);
    registration(globals, ours);
}

/// At exit, the globals that were guarded.
extern "C" void __asan_unregister_globals(CheckedGlobal* globals, std::size_t count) {
    static const Registration unregistration = checkersOwn("__asan_unregister_globals");
    unregistration(globals, guardedCounts.of(globals, count));
}

#endif
