#include "base/Tracked.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <sys/mman.h>

namespace mirel {
namespace {

/// Room for the flags that tell whether objects live, a page at a time and apart from the general heap.
///
/// An object's lifetime is made the first time something binds to it or points at it weakly, in the middle
/// of whatever passing work did so (an event's dispatch, a hit test), and lives as long as the object or its
/// last weak pointer. On the general heap each landed among that work's short-lived blocks and, once they
/// were freed, kept their page resident by itself. Here the lifetimes of objects made together share pages,
/// which go back to the system once all of them have gone.
class LifetimePages {
public:
    static constexpr std::size_t BLOCK = 32;

    static LifetimePages& instance() {
        // Never destroyed: objects of static storage may outlive any other.
        static auto* const pages = new LifetimePages;
        return *pages;
    }

    void* take() {
        const std::lock_guard hold(_lock);
        if (!_open) {
            Page* page = std::exchange(_spare, nullptr);
            if (!page) {
                void* memory =
                    mmap(nullptr, PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                if (memory == MAP_FAILED)
                    throw std::bad_alloc();
                page = new (memory) Page;
            }
            link(page);
        }
        Page& page = *_open;
        void* block = page.freed;
        if (block)
            page.freed = *static_cast<void**>(block);
        else
            block = reinterpret_cast<char*>(&page) + FIRST + BLOCK * page.made++;
        if (++page.used == PER_PAGE)
            unlink(&page);
        return block;
    }

    void give(void* block) {
        const std::lock_guard hold(_lock);
        auto* page = reinterpret_cast<Page*>(std::uintptr_t(block) & ~std::uintptr_t(PAGE - 1));
        *static_cast<void**>(block) = page->freed;
        page->freed = block;
        if (page->used-- == PER_PAGE)
            link(page);
        if (page->used > 0)
            return;
        unlink(page);
        if (_spare)
            munmap(page, PAGE);
        else
            _spare = new (page) Page;
    }

private:
    static constexpr std::size_t PAGE = 4096;

    struct Page {
        Page* previous = nullptr;
        Page* next = nullptr;
        void* freed = nullptr;
        std::size_t made = 0;
        std::size_t used = 0;
    };

    static constexpr std::size_t FIRST = (sizeof(Page) + BLOCK - 1) / BLOCK * BLOCK;
    static constexpr std::size_t PER_PAGE = (PAGE - FIRST) / BLOCK;

    /// Into the pages that have room.
    void link(Page* page) {
        page->previous = nullptr;
        page->next = _open;
        if (_open)
            _open->previous = page;
        _open = page;
    }

    void unlink(Page* page) {
        (page->previous ? page->previous->next : _open) = page->next;
        if (page->next)
            page->next->previous = page->previous;
        page->previous = page->next = nullptr;
    }

    // Any thread may make and drop objects.
    std::mutex _lock;
    Page* _open = nullptr;
    /// One empty page kept, so that an object made and dropped again and again does not map a page each time.
    Page* _spare = nullptr;
};

template <class T>
struct OnLifetimePages {
    using value_type = T;

    OnLifetimePages() = default;
    template <class U>
    OnLifetimePages(const OnLifetimePages<U>&) {}

    T* allocate(std::size_t count) {
        if constexpr (sizeof(T) <= LifetimePages::BLOCK && alignof(T) <= alignof(std::max_align_t)) {
            if (count == 1)
                return static_cast<T*>(LifetimePages::instance().take());
        }
        return std::allocator<T>().allocate(count);
    }

    void deallocate(T* block, std::size_t count) {
        if constexpr (sizeof(T) <= LifetimePages::BLOCK && alignof(T) <= alignof(std::max_align_t)) {
            if (count == 1)
                return LifetimePages::instance().give(block);
        }
        std::allocator<T>().deallocate(block, count);
    }

    template <class U>
    bool operator==(const OnLifetimePages<U>&) const {
        return true;
    }
};

} // namespace

Tracked::~Tracked() {
    expire();
}

Lifetime Tracked::lifetime() const {
    if (!_lifetime._alive)
        _lifetime._alive = std::allocate_shared<bool>(OnLifetimePages<bool>(), true);
    return _lifetime;
}

void Tracked::expire() {
    if (_lifetime._alive)
        *std::exchange(_lifetime._alive, nullptr) = false;
}

} // namespace mirel
