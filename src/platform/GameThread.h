#pragma once

#include <functional>

namespace mirel::platform {

/// Runs `play` on a thread of its own, with a stack as large as the process's first thread may grow, and
/// answers what `play` answered once that thread has ended; what it threw is thrown again here.
///
/// For programs that draw and then end under the leak checker. At exit the checker scans the thread-local
/// blocks of every thread still alive, by the bounds that the sanitizer runtime noted when each was first
/// reached. For a block that the C library made with `malloc` and that starts 16 bytes past a page boundary,
/// the runtime of g++ 12 reads those bounds from the 16 bytes before it, which are the allocator's header of
/// that very block: for the GPU driver's compiler's block, made on the thread that first draws, that gives a
/// range from a small number some 100 GB long, and the checker's thread dies reading it ("Tracer caught
/// signal 11"). Where such a block falls depends on what the thread asked for before. A thread that has
/// ended takes its notes with it, so whatever reaches the GPU is played here and the checker meets only a
/// first thread that never drew.
int runOnGameThread(const std::function<int()>& play);

} // namespace mirel::platform
