#pragma once

#include <atomic>
#include <cstddef>

// Lock-free float queue from exactly one producer thread to exactly one consumer
// thread. A ring of fixed-size blocks allocated up front: pushing never allocates
// or waits, and drops the sample when every block is in use.
class alignas (64) AnalyserQueue
{
public:
    // Holds at least capacity samples; throws std::bad_alloc if the ring cannot be built.
    explicit AnalyserQueue (std::size_t capacity);
    ~AnalyserQueue();

    AnalyserQueue (const AnalyserQueue&) = delete;
    AnalyserQueue& operator= (const AnalyserQueue&) = delete;

    // Producer side; false when the queue was full and the sample was dropped.
    bool tryPush (float sample) noexcept;

    // Consumer side; false when the queue is empty.
    bool tryPop (float& sample) noexcept;

private:
    struct Block;

    static Block* allocateBlock (std::size_t slotCount);
    static void freeBlock (Block* block) noexcept;
    void freeRing (Block* first) noexcept;

    alignas (64) std::atomic<Block*> frontBlock { nullptr };
    alignas (64) std::atomic<Block*> tailBlock { nullptr };
    static constexpr std::size_t largestBlockSize = 512;
};
