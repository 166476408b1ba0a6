/*
 * Replaces the process's malloc family and the global operator new and delete, so that heap use
 * can be measured from within a test. The replacements report blocks to noteAllocation and
 * noteRelease, which keep a per-thread count and a process-wide byte total. An AllocationCounter
 * takes a snapshot of both figures, switches counting on for its thread, and answers with the
 * difference. Where the malloc hooks are compiled out, allocate and release do the reporting
 * instead, so a block from operator new is noted once either way.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <malloc.h>
#include <new>

// Counts at the malloc level where possible, so that framework containers that
// call malloc directly are seen too. Under AddressSanitizer, which owns malloc,
// only operator new is counted; the same under ThreadSanitizer.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KORVANE_COUNT_MALLOC 0
#else
#define KORVANE_COUNT_MALLOC 1
#endif

namespace
{
// Per thread, so that work on other threads stays out of a count. The byte total is shared,
// because a block may be freed on another thread than the one that allocated it.
thread_local bool counting = false;
thread_local std::size_t allocations = 0;
std::atomic<long long> liveBytes { 0 };

void noteAllocation (void* block) noexcept
{
    if (block == nullptr)
        return;

    if (counting)
        ++allocations;

    // The usable size, not the requested one: a release has only the pointer to go by and must
    // subtract the same figure.
    liveBytes += (long long) malloc_usable_size (block);
}

void noteRelease (void* block) noexcept
{
    if (block != nullptr)
        liveBytes -= (long long) malloc_usable_size (block);
}
} // namespace

#if KORVANE_COUNT_MALLOC
extern "C"
{
// glibc's own entry points. The hooks must go through these, since a call to malloc in here would
// come back to the hook.
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);

void* malloc (std::size_t size)
{
    void* block = __libc_malloc (size);
    noteAllocation (block);
    return block;
}

void* calloc (std::size_t count, std::size_t size)
{
    void* block = __libc_calloc (count, size);
    noteAllocation (block);
    return block;
}

void* realloc (void* block, std::size_t size)
{
    // Measured first, because the old block may be gone after the call.
    const long long before = block != nullptr ? (long long) malloc_usable_size (block) : 0;
    void* moved = __libc_realloc (block, size);

    // Null for a non-zero size is a failure that leaves the old block alive, so its bytes stay in
    // the total. Null for size 0 means the block was freed. Growing a block from 24 to 40 usable
    // bytes subtracts 24, adds 40 and counts as one allocation.
    if (moved != nullptr || size == 0)
    {
        liveBytes -= before;
        noteAllocation (moved);
    }

    return moved;
}

void* memalign (std::size_t alignment, std::size_t size)
{
    void* block = __libc_memalign (alignment, size);
    noteAllocation (block);
    return block;
}

void* aligned_alloc (std::size_t alignment, std::size_t size) { return memalign (alignment, size); }

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    // The memalign above has already noted the block, so it is not noted again here.
    void* block = memalign (alignment, size);

    if (block == nullptr)
        return ENOMEM;

    *result = block;
    return 0;
}

void free (void* block)
{
    // Before the free, while the block's size may still be asked for.
    noteRelease (block);
    __libc_free (block);
}
}
#endif

namespace
{
void* allocate (std::size_t size, std::size_t alignment) noexcept
{
    // operator new must not return null for size 0, but malloc (0) may, and that would pass for a
    // failure.
    if (size == 0)
        size = 1;

    void* block = nullptr;

    // malloc already meets alignments up to that of max_align_t; only stricter ones need
    // posix_memalign.
    if (alignment <= alignof (std::max_align_t))
        block = std::malloc (size);
    else if (posix_memalign (&block, alignment, size) != 0)
        block = nullptr;

#if ! KORVANE_COUNT_MALLOC
    // With the hooks compiled in, the calls above have noted the block; noting it here too would
    // count it twice.
    noteAllocation (block);
#endif
    return block;
}

void release (void* block) noexcept
{
#if ! KORVANE_COUNT_MALLOC
    noteRelease (block);
#endif
    std::free (block);
}

void* allocateOrThrow (std::size_t size, std::size_t alignment)
{
    if (void* block = allocate (size, alignment))
        return block;

    throw std::bad_alloc();
}
} // namespace

// The old counting flag is kept so that counters can nest: the end of an inner one leaves the
// outer one counting.
AllocationCounter::AllocationCounter()
    : startCount (allocations), startBytes (liveBytes.load()), wasCounting (counting)
{
    counting = true;
}

AllocationCounter::~AllocationCounter()
{
    counting = wasCounting;
}

std::size_t AllocationCounter::count() const
{
    // The running count is never reset, so nested counters do not disturb each other. It is
    // thread-local: call this on the thread that made the counter.
    return allocations - startCount;
}

long long AllocationCounter::bytesHeld() const
{
    // Negative when more bytes from before the construction were freed than new ones taken.
    return liveBytes.load() - startBytes;
}

void* operator new (std::size_t size) { return allocateOrThrow (size, alignof (std::max_align_t)); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size, alignof (std::max_align_t)); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (size, static_cast<std::size_t> (alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (size, static_cast<std::size_t> (alignment)); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size, alignof (std::max_align_t)); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size, alignof (std::max_align_t)); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocate (size, static_cast<std::size_t> (alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocate (size, static_cast<std::size_t> (alignment)); }

// Size and alignment are ignored in all forms, since free takes blocks from malloc and
// posix_memalign alike.
void operator delete (void* block) noexcept { release (block); }
void operator delete[] (void* block) noexcept { release (block); }
void operator delete (void* block, std::size_t) noexcept { release (block); }
void operator delete[] (void* block, std::size_t) noexcept { release (block); }
void operator delete (void* block, std::align_val_t) noexcept { release (block); }
void operator delete[] (void* block, std::align_val_t) noexcept { release (block); }
void operator delete (void* block, std::size_t, std::align_val_t) noexcept { release (block); }
void operator delete[] (void* block, std::size_t, std::align_val_t) noexcept { release (block); }
