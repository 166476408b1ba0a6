#pragma once

#include <cstddef>

// Counts the heap allocations made on the calling thread while an instance lives,
// and the bytes those allocations still hold.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    std::size_t count() const;
    // Net heap bytes allocated since construction, on all threads.
    long long bytesHeld() const;

private:
    std::size_t startCount;
    long long startBytes;
    bool wasCounting;
};
