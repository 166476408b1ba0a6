#include "engine/dsp/AnalyserQueue.h"

#include <new>

// One slot of every block stays empty so that front == tail means empty.
// The consumer's and the producer's indices sit on separate cache lines.
struct AnalyserQueue::Block
{
    alignas (64) std::atomic<std::size_t> front { 0 };
    std::size_t localTail = 0; // the consumer's copy of tail

    alignas (64) std::atomic<std::size_t> tail { 0 };
    std::size_t localFront = 0; // the producer's copy of front

    alignas (64) std::atomic<Block*> next { nullptr };
    float* data = nullptr;
    std::size_t sizeMask = 0;

    // Producer: appends unless the block is full.
    bool tryPush (float sample) noexcept
    {
        const auto t = tail.load (std::memory_order_relaxed);
        const auto n = (t + 1) & sizeMask;

        if (n == localFront)
        {
            localFront = front.load (std::memory_order_acquire);

            if (n == localFront)
                return false;
        }

        data[t] = sample;
        tail.store (n, std::memory_order_release);
        return true;
    }

    // Consumer: takes the oldest sample unless the block is empty.
    bool tryPop (float& sample) noexcept
    {
        const auto f = front.load (std::memory_order_relaxed);

        if (f == localTail)
        {
            localTail = tail.load (std::memory_order_acquire);

            if (f == localTail)
                return false;
        }

        sample = data[f];
        front.store ((f + 1) & sizeMask, std::memory_order_release);
        return true;
    }
};

namespace
{
std::size_t smallestPowerOfTwoAtLeast (std::size_t value)
{
    std::size_t power = 1;

    while (power < value)
        power *= 2;

    return power;
}
} // namespace

AnalyserQueue::Block* AnalyserQueue::allocateBlock (std::size_t slotCount)
{
    // Header and slots in one allocation; the header's size keeps the slots aligned for floats.
    auto* memory = ::operator new (sizeof (Block) + slotCount * sizeof (float), std::align_val_t { alignof (Block) });
    auto* block = new (memory) Block();
    block->data = reinterpret_cast<float*> (block + 1);
    block->sizeMask = slotCount - 1;
    return block;
}

void AnalyserQueue::freeBlock (Block* block) noexcept
{
    block->~Block();
    ::operator delete (block, std::align_val_t { alignof (Block) });
}

AnalyserQueue::AnalyserQueue (std::size_t capacity)
{
    // Small queues are one block; larger ones are a ring of full-size blocks, enough
    // that the requested capacity fits even while the consumer holds one block.
    std::size_t blockCount = 1;
    std::size_t slotsPerBlock = largestBlockSize;

    if (capacity < 2 * largestBlockSize)
        slotsPerBlock = smallestPowerOfTwoAtLeast (capacity + 1);
    else
        blockCount = (capacity + 2 * largestBlockSize - 3) / (largestBlockSize - 1);

    Block* first = allocateBlock (slotsPerBlock);
    Block* last = first;

    try
    {
        for (std::size_t i = 1; i < blockCount; ++i)
        {
            auto* block = allocateBlock (slotsPerBlock);
            last->next.store (block, std::memory_order_relaxed);
            last = block;
        }
    }
    catch (...)
    {
        freeRing (first);
        throw;
    }

    last->next.store (first, std::memory_order_relaxed);
    frontBlock.store (first, std::memory_order_relaxed);
    tailBlock.store (first, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_seq_cst);
}

AnalyserQueue::~AnalyserQueue()
{
    freeRing (frontBlock.load (std::memory_order_relaxed));
}

// Frees from first along next until the ring closes or, while building, the chain ends.
void AnalyserQueue::freeRing (Block* first) noexcept
{
    auto* block = first;

    do
    {
        auto* next = block->next.load (std::memory_order_relaxed);
        freeBlock (block);
        block = next;
    } while (block != nullptr && block != first);
}

bool AnalyserQueue::tryPush (float sample) noexcept
{
    auto* block = tailBlock.load (std::memory_order_relaxed);

    if (block->tryPush (sample))
        return true;

    // The next block is free once the consumer has left it, and then it is empty.
    auto* next = block->next.load (std::memory_order_relaxed);

    if (next == frontBlock.load (std::memory_order_acquire))
        return false;

    next->localFront = next->front.load (std::memory_order_acquire);
    next->tryPush (sample);
    tailBlock.store (next, std::memory_order_release);
    return true;
}

bool AnalyserQueue::tryPop (float& sample) noexcept
{
    auto* block = frontBlock.load (std::memory_order_relaxed);

    if (block->tryPop (sample))
        return true;

    if (block == tailBlock.load (std::memory_order_acquire))
        return false;

    // The producer has moved on, but may have filled this block further before it did.
    if (block->tryPop (sample))
        return true;

    // The producer writes a block's first sample before it publishes the block.
    auto* next = block->next.load (std::memory_order_relaxed);
    frontBlock.store (next, std::memory_order_release);
    return next->tryPop (sample);
}
