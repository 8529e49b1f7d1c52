// A map of the main heap for LD_PRELOAD: which live blocks hold which of its pages, and where they were made.
//
//   MIREL_HEAPMAP_OUT=/tmp/map LD_PRELOAD=build/release/tools/heapmap/libmirel-heapmap.so program...
//
// Every call of `mallinfo2()` marks a moment (mirel-bench's `playHour` calls it at the two moments of each
// hour) and writes OUT/mark-N.txt: the process's mappings, the main heap's range and which of its pages are
// resident, every live block with the moment that it was made after and the stack that made it, and for each
// stack how many blocks it has made since the first moment and how many of them still live. Stacks are taken
// from the first moment on (`MIREL_HEAPMAP_STACKS_FROM` sets another), so that the play before it runs at
// nearly full speed. `tools/heapmap/report.py` reads two marks and tells which blocks hold the pages that
// came between them.
//
// Nothing here allocates: the tables lie in pages of their own, and a hook called from inside the tool (the
// unwinder's first call loads a library) goes straight to the allocator.

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <malloc.h>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(size_t);
void __libc_free(void*);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void* __libc_valloc(size_t);
void* __libc_pvalloc(size_t);
}

namespace {

constexpr int DEPTH = 24;
constexpr std::uint32_t BLOCK_SLOTS = 1u << 23;
constexpr std::uint32_t STACK_SLOTS = 1u << 19;
constexpr std::size_t PAGE = 4096;

struct Block {
    std::uintptr_t address;
    std::uint32_t size;
    std::uint16_t mark;
    std::uint16_t spare;
    std::uint32_t stack;
};

struct Stack {
    std::uint64_t hash;
    std::uint32_t made;
    std::uint32_t live;
    std::uint16_t depth;
    void* frames[DEPTH];
};

Block* blocks;
Stack* stacks;
std::uint32_t stackCount = 1; // 0 is "not taken"
std::atomic<std::uint16_t> mark;
std::uint16_t stacksFrom = 1;
std::mutex lock;
std::atomic<bool> ready;
std::atomic<bool> starting;
using Mallinfo = struct mallinfo2 (*)();
Mallinfo realMallinfo;

__attribute__((tls_model("initial-exec"))) thread_local bool inside;

struct Inside {
    bool was;
    Inside() : was(inside) { inside = true; }
    ~Inside() { inside = was; }
};

void* pages(std::size_t bytes) {
    void* memory =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return memory == MAP_FAILED ? nullptr : memory;
}

bool start() {
    if (ready.load(std::memory_order_acquire))
        return true;
    if (starting.exchange(true))
        return false;
    blocks = static_cast<Block*>(pages(sizeof(Block) * BLOCK_SLOTS));
    stacks = static_cast<Stack*>(pages(sizeof(Stack) * STACK_SLOTS));
    if (const char* from = getenv("MIREL_HEAPMAP_STACKS_FROM"))
        stacksFrom = std::uint16_t(atoi(from));
    {
        Inside guard;
        void* frames[2];
        backtrace(frames, 2); // loads the unwinder now, not inside a hook
        realMallinfo = reinterpret_cast<Mallinfo>(dlsym(RTLD_NEXT, "mallinfo2"));
    }
    ready.store(blocks && stacks, std::memory_order_release);
    return ready;
}

std::uint32_t slotOf(std::uintptr_t address) {
    return std::uint32_t(((address >> 4) * 0x9E3779B97F4A7C15ull) >> 41) & (BLOCK_SLOTS - 1);
}

struct Frames {
    void* frames[DEPTH + 2];
    int depth = 0;
};

/// Taken outside the lock, as the unwinder takes the loader's.
void take(Frames& taken) {
    taken.depth = backtrace(taken.frames, DEPTH + 2) - 2;
}

std::uint32_t stackOf(const Frames& taken) {
    void* const* frames = taken.frames;
    const int depth = taken.depth;
    if (depth <= 0)
        return 0;
    std::uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i)
        hash = (hash ^ std::uintptr_t(frames[i + 2])) * 1099511628211ull;
    hash |= 1;
    for (std::uint32_t slot = std::uint32_t(hash) & (STACK_SLOTS - 1);;
         slot = (slot + 1) & (STACK_SLOTS - 1)) {
        Stack& stack = stacks[slot];
        if (stack.hash == hash)
            return slot;
        if (stack.hash == 0) {
            if (stackCount >= STACK_SLOTS / 2)
                return 0;
            ++stackCount;
            stack.hash = hash;
            stack.depth = std::uint16_t(depth);
            std::memcpy(stack.frames, frames + 2, sizeof(void*) * depth);
            return slot;
        }
    }
}

void remember(void* pointer) {
    if (!pointer || inside || !start())
        return;
    Inside guard;
    const std::size_t size = malloc_usable_size(pointer);
    Frames frames;
    if (mark >= stacksFrom)
        take(frames);
    std::lock_guard hold(lock);
    const std::uint32_t stack = stackOf(frames);
    std::uint32_t slot = slotOf(std::uintptr_t(pointer));
    while (blocks[slot].address && blocks[slot].address != std::uintptr_t(pointer))
        slot = (slot + 1) & (BLOCK_SLOTS - 1);
    blocks[slot] = {std::uintptr_t(pointer), std::uint32_t(size), mark.load(), 0, stack};
    if (stack) {
        ++stacks[stack].made;
        ++stacks[stack].live;
    }
}

/// Linear probing with backward shift, so that no slot is left as a tombstone.
void forget(void* pointer) {
    if (!pointer || inside || !ready.load(std::memory_order_acquire))
        return;
    std::lock_guard hold(lock);
    std::uint32_t slot = slotOf(std::uintptr_t(pointer));
    while (blocks[slot].address != std::uintptr_t(pointer)) {
        if (!blocks[slot].address)
            return;
        slot = (slot + 1) & (BLOCK_SLOTS - 1);
    }
    if (blocks[slot].stack)
        --stacks[blocks[slot].stack].live;
    std::uint32_t hole = slot;
    for (std::uint32_t next = (slot + 1) & (BLOCK_SLOTS - 1); blocks[next].address;
         next = (next + 1) & (BLOCK_SLOTS - 1)) {
        const std::uint32_t home = slotOf(blocks[next].address);
        // Move it back unless its home lies cyclically in (hole, next].
        const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (!stays) {
            blocks[hole] = blocks[next];
            hole = next;
        }
    }
    blocks[hole] = {};
}

/// Text written through a buffer of its own.
struct Out {
    int file;
    char buffer[1 << 16];
    std::size_t used = 0;

    void flush() {
        for (std::size_t done = 0; done < used;) {
            const ssize_t wrote = write(file, buffer + done, used - done);
            if (wrote <= 0)
                break;
            done += std::size_t(wrote);
        }
        used = 0;
    }
    void text(const char* text, std::size_t length) {
        if (used + length > sizeof buffer)
            flush();
        if (length > sizeof buffer) {
            for (std::size_t done = 0; done < length;) {
                const ssize_t wrote = write(file, text + done, length - done);
                if (wrote <= 0)
                    return;
                done += std::size_t(wrote);
            }
            return;
        }
        std::memcpy(buffer + used, text, length);
        used += length;
    }
    Out& operator<<(const char* text) {
        this->text(text, std::strlen(text));
        return *this;
    }
    Out& operator<<(char c) {
        text(&c, 1);
        return *this;
    }
    Out& hex(std::uint64_t value) {
        char digits[16];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value & 15];
            value >>= 4;
        } while (value);
        while (n)
            text(&digits[--n], 1);
        return *this;
    }
    Out& number(std::uint64_t value) {
        char digits[20];
        int n = 0;
        do {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value);
        while (n)
            text(&digits[--n], 1);
        return *this;
    }
};

Out out;
char mapsText[1 << 20];

void dump() {
    const char* folder = getenv("MIREL_HEAPMAP_OUT");
    if (!folder)
        return;
    char path[4096];
    std::size_t length = std::strlen(folder);
    if (length > sizeof path - 32)
        return;
    std::memcpy(path, folder, length);
    std::memcpy(path + length, "/mark-", 6);
    length += 6;
    char digits[8];
    int n = 0;
    std::uint16_t value = mark.load();
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    while (n)
        path[length++] = digits[--n];
    std::memcpy(path + length, ".txt", 5);
    out.file = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out.file < 0)
        return;

    std::size_t mapsLength = 0;
    if (const int maps = open("/proc/self/maps", O_RDONLY); maps >= 0) {
        for (ssize_t got; (got = read(maps, mapsText + mapsLength, sizeof mapsText - 1 - mapsLength)) > 0;)
            mapsLength += std::size_t(got);
        close(maps);
    }
    mapsText[mapsLength] = 0;
    out << "maps\n";
    out.text(mapsText, mapsLength);
    out << "end\n";

    // The main heap's pages, resident or not.
    for (char* line = mapsText; *line;) {
        char* end = std::strchr(line, '\n');
        if (!end)
            break;
        *end = 0;
        if (std::strstr(line, "[heap]")) {
            const std::uintptr_t from = std::strtoull(line, nullptr, 16);
            const std::uintptr_t to = std::strtoull(std::strchr(line, '-') + 1, nullptr, 16);
            out << "heap ";
            out.hex(from) << ' ';
            out.hex(to) << "\nresident ";
            const int pagemap = open("/proc/self/pagemap", O_RDONLY);
            std::uint64_t entries[512];
            for (std::uintptr_t page = from; page < to && pagemap >= 0; page += PAGE * 512) {
                const std::size_t count = std::min<std::size_t>(512, (to - page) / PAGE);
                const ssize_t got = pread(pagemap, entries, count * 8, off_t(page / PAGE * 8));
                for (std::size_t i = 0; i < count; ++i)
                    out << ((got > 0 && std::size_t(got) / 8 > i && (entries[i] >> 63) & 1) ? '1' : '0');
            }
            if (pagemap >= 0)
                close(pagemap);
            out << '\n';
        }
        line = end + 1;
    }

    out << "blocks\n";
    for (std::uint32_t slot = 0; slot < BLOCK_SLOTS; ++slot) {
        const Block& block = blocks[slot];
        if (!block.address)
            continue;
        out.hex(block.address) << ' ';
        out.number(block.size) << ' ';
        out.number(block.mark) << ' ';
        out.number(block.stack) << '\n';
    }
    out << "stacks\n";
    for (std::uint32_t slot = 0; slot < STACK_SLOTS; ++slot) {
        const Stack& stack = stacks[slot];
        if (!stack.hash)
            continue;
        out.number(slot) << ' ';
        out.number(stack.made) << ' ';
        out.number(stack.live);
        for (int i = 0; i < stack.depth; ++i)
            out << ' ', out.hex(std::uintptr_t(stack.frames[i]));
        out << '\n';
    }
    out << "end\n";
    out.flush();
    close(out.file);
}

} // namespace

extern "C" {

void* malloc(size_t size) {
    void* pointer = __libc_malloc(size);
    remember(pointer);
    return pointer;
}

void free(void* pointer) {
    forget(pointer);
    __libc_free(pointer);
}

void* calloc(size_t count, size_t size) {
    void* pointer = __libc_calloc(count, size);
    remember(pointer);
    return pointer;
}

void* realloc(void* old, size_t size) {
    forget(old);
    void* pointer = __libc_realloc(old, size);
    // A failed realloc leaves the old block where it was.
    remember(pointer ? pointer : (size ? old : nullptr));
    return pointer;
}

void* memalign(size_t alignment, size_t size) {
    void* pointer = __libc_memalign(alignment, size);
    remember(pointer);
    return pointer;
}

void* aligned_alloc(size_t alignment, size_t size) {
    return memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size) {
    void* pointer = memalign(alignment, size);
    if (!pointer)
        return ENOMEM;
    *result = pointer;
    return 0;
}

void* valloc(size_t size) {
    void* pointer = __libc_valloc(size);
    remember(pointer);
    return pointer;
}

void* pvalloc(size_t size) {
    void* pointer = __libc_pvalloc(size);
    remember(pointer);
    return pointer;
}

struct mallinfo2 mallinfo2() {
    if (start()) {
        Inside guard;
        std::lock_guard hold(lock);
        ++mark;
        dump();
    }
    return realMallinfo ? realMallinfo() : (struct mallinfo2){};
}
}
