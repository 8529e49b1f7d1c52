#pragma once

namespace mirel::platform {

/// How many free bytes at the top of a heap a free keeps there rather than giving them back to the system.
/// The setting is every thread's.
void keepFreeAtHeapTop(int bytes);

/// Gives the system the free pages at the top of the calling thread's heap, however many a free would keep
/// there. A thread that did a large piece of work once, and little after it, would otherwise hold them for
/// good: a trim reaches only the free pages among a heap's blocks, and the top of the first heap alone.
void giveBackFreeHeapTop();
/// The same, and the free pages among the blocks of every heap.
void giveBackFreeHeap();

} // namespace mirel::platform
