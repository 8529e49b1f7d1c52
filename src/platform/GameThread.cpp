#include "GameThread.h"

#include <SDL.h>
#include <fmt/format.h>
#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <link.h>

extern "C" int __sanitizer_get_ownership(const volatile void* pointer);
#endif

namespace mirel::platform {

namespace {

/// The first thread's limit, as its stack may grow to it; when there is none, as much as a deep play needs.
std::size_t stackSize() {
    constexpr std::size_t LEAST = std::size_t(8) << 20;
    constexpr std::size_t WITHOUT_LIMIT = std::size_t(64) << 20;
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return WITHOUT_LIMIT;
    return std::max(LEAST, std::size_t(limit.rlim_cur));
}

struct Call {
    const std::function<int()>& play;
    int answer = 0;
    std::exception_ptr error;
};

void* runCall(void* opaque) {
    auto& call = *static_cast<Call*>(opaque);
    try {
        call.answer = call.play();
    } catch (...) {
        call.error = std::current_exception();
    }
    // The window library keeps its error text per thread; a thread it did not make must give it back.
    SDL_TLSCleanup();
    return nullptr;
}

/// The libraries whose thread-local block on the calling thread the C library made with `malloc`: those that
/// the leak checker may misread.
std::vector<std::string> librariesWithThreadLocalBlocksOnTheHeap() {
    std::vector<std::string> names;
#ifdef __SANITIZE_ADDRESS__
    dl_iterate_phdr(
        [](dl_phdr_info* library, std::size_t, void* found) {
            if (library->dlpi_tls_data && __sanitizer_get_ownership(library->dlpi_tls_data))
                static_cast<std::vector<std::string>*>(found)->emplace_back(library->dlpi_name);
            return 0;
        },
        &names);
#endif
    return names;
}

} // namespace

int runOnGameThread(const std::function<int()>& play) {
    Call call{play};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stackSize());
    pthread_t thread{};
    const int made = pthread_create(&thread, &attributes, runCall, &call);
    pthread_attr_destroy(&attributes);
    if (made != 0)
        throw std::runtime_error("cannot start the game's thread");
    pthread_join(thread, nullptr);
    if (call.error)
        std::rethrow_exception(call.error);

    // Whatever reached such a library from this thread would fail the leak check now and then; it fails always.
    if (const auto libraries = librariesWithThreadLocalBlocksOnTheHeap(); !libraries.empty()) {
        fmt::print(stderr,
                   "the first thread holds a thread-local block of {} on the heap, which the leak checker may "
                   "misread: reach it from the game's thread alone\n",
                   fmt::join(libraries, ", "));
        return EXIT_FAILURE;
    }
    return call.answer;
}

} // namespace mirel::platform
