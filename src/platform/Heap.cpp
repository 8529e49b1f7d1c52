#include "platform/Heap.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace mirel::platform {
namespace {

#ifdef __GLIBC__
/// The allocator's own default, until the game sets its own.
constexpr int DEFAULT_KEPT = 128 * 1024;
/// A block freed at least this large has its heap's top looked at, and trimmed down to what is kept; under
/// the size from which a block gets pages of its own, whatever it is set to.
constexpr std::size_t REACHES_TOP = 96 * 1024;

std::mutex& keptMutex() {
    static std::mutex mutex;
    return mutex;
}
std::optional<int> keptBytes;
#endif

} // namespace

void keepFreeAtHeapTop(int bytes) {
#ifdef __GLIBC__
    const std::lock_guard lock(keptMutex());
    keptBytes = bytes;
    mallopt(M_TRIM_THRESHOLD, bytes);
#else
    (void)bytes;
#endif
}

void giveBackFreeHeapTop() {
#ifdef __GLIBC__
    const std::lock_guard lock(keptMutex());
    mallopt(M_TRIM_THRESHOLD, 0);
    // Freed, it joins the free top of this thread's heap, which is then cut down to nothing kept.
    void* block = std::malloc(REACHES_TOP);
    std::free(block);
    mallopt(M_TRIM_THRESHOLD, keptBytes.value_or(DEFAULT_KEPT));
#endif
}

void giveBackFreeHeap() {
    giveBackFreeHeapTop();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace mirel::platform
