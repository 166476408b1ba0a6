#include "engine/dsp/AnalyserQueue.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <random>
#include <thread>
#include <vector>

namespace
{
constexpr std::size_t analyserCapacity = 8192;

// More than any queue here can hold: a queue that never fills or empties fails instead of hanging.
constexpr std::size_t runawayLimit = 4 * analyserCapacity;

// Pops everything; the values pushed here are consecutive counts, so order is easy to check.
std::vector<float> drain (AnalyserQueue& queue)
{
    std::vector<float> popped;
    float sample = 0.0f;

    while (popped.size() < runawayLimit && queue.tryPop (sample))
        popped.push_back (sample);

    return popped;
}

std::size_t fill (AnalyserQueue& queue)
{
    std::size_t pushed = 0;

    while (pushed < runawayLimit && queue.tryPush ((float) pushed))
        ++pushed;

    return pushed;
}

void expectCountingUp (const std::vector<float>& samples)
{
    for (std::size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ (samples[i], (float) i) << "at " << i;
}

TEST (AnalyserQueue, NewQueuePopsNothing)
{
    AnalyserQueue queue (analyserCapacity);
    float sample = 42.0f;
    EXPECT_FALSE (queue.tryPop (sample));
    EXPECT_FALSE (queue.tryPop (sample));
}

TEST (AnalyserQueue, HoldsCapacityThenDropsAndKeepsOrder)
{
    AnalyserQueue queue (analyserCapacity);

    const auto pushed = fill (queue);
    ASSERT_GE (pushed, analyserCapacity);
    ASSERT_LT (pushed, runawayLimit) << "the queue never fills";
    EXPECT_FALSE (queue.tryPush (-1.0f));

    const auto popped = drain (queue);
    ASSERT_EQ (popped.size(), pushed);
    expectCountingUp (popped);
}

TEST (AnalyserQueue, SmallAndOddCapacitiesAreHonoured)
{
    for (const std::size_t capacity : { 0u, 1u, 2u, 100u, 511u, 512u, 1000u, 1023u, 1024u, 1025u, 5000u })
    {
        SCOPED_TRACE (capacity);
        AnalyserQueue queue (capacity);

        for (std::size_t i = 0; i < capacity; ++i)
            ASSERT_TRUE (queue.tryPush ((float) i));

        const auto popped = drain (queue);
        ASSERT_GE (popped.size(), capacity);
        expectCountingUp (popped);
    }
}

TEST (AnalyserQueue, KeepsOrderAcrossBlocksWhileBothSidesMove)
{
    // Bursts of pushes and pops against a reference queue: the consumer trails the
    // producer by several blocks, catches up inside a block, and the ring fills and wraps.
    AnalyserQueue queue (analyserCapacity);
    std::deque<float> expected;
    std::mt19937 random (7);
    // Pops lag pushes on average, so the ring also fills up and drops.
    std::uniform_int_distribution<int> pushBurst (0, 3000);
    std::uniform_int_distribution<int> popBurst (0, 2600);
    float next = 0.0f;

    for (int round = 0; round < 400; ++round)
    {
        for (int i = pushBurst (random); i > 0; --i, ++next)
        {
            if (queue.tryPush (next))
                expected.push_back (next);
            else
                ASSERT_GE (expected.size(), analyserCapacity) << "dropped while not full";
        }

        for (int i = popBurst (random); i > 0; --i)
        {
            float sample = -1.0f;
            const auto popped = queue.tryPop (sample);
            ASSERT_EQ (popped, ! expected.empty());

            if (! popped)
                break;

            ASSERT_EQ (sample, expected.front());
            expected.pop_front();
        }
    }
}

TEST (AnalyserQueue, OneAtATimeCyclesTheRingWithoutAllocating)
{
    AnalyserQueue queue (analyserCapacity);
    AllocationCounter allocations;

    // Many times round the ring.
    for (int i = 0; i < 200000; ++i)
    {
        ASSERT_TRUE (queue.tryPush ((float) i));
        float sample = -1.0f;
        ASSERT_TRUE (queue.tryPop (sample));
        ASSERT_EQ (sample, (float) i);
    }

    // Still the whole capacity afterwards: no block was lost on the way round.
    const auto pushed = fill (queue);
    EXPECT_GE (pushed, analyserCapacity);

    float sample = 0.0f;
    std::size_t popped = 0;

    while (popped < pushed && queue.tryPop (sample))
        ++popped;

    EXPECT_EQ (popped, pushed);
    EXPECT_EQ (allocations.count(), 0u);
}

TEST (AnalyserQueue, ProducerAndConsumerThreadsLoseOnlyWhenFull)
{
    constexpr std::size_t total = 1 << 20;
    AnalyserQueue queue (analyserCapacity);

    std::vector<char> dropped (total, 0);
    std::vector<char> received (total, 0);
    std::atomic<std::size_t> consumedCount { 0 };
    std::atomic<bool> producerDone { false };
    std::atomic<bool> firstDrop { false };
    std::size_t dropsWhileNotFull = 0;
    std::size_t outOfOrder = 0;

    std::thread producer ([&] {
        std::size_t accepted = 0;

        for (std::size_t i = 0; i < total; ++i)
        {
            // Read before the push, so at most this many have left the queue when it is tried.
            const auto consumedBefore = consumedCount.load();

            if (queue.tryPush ((float) i))
            {
                ++accepted;
                continue;
            }

            dropped[i] = 1;
            firstDrop = true;

            if (accepted - consumedBefore < analyserCapacity)
                ++dropsWhileNotFull;
        }

        producerDone = true;
    });

    std::thread consumer ([&] {
        // Start once the queue has filled up, so both the full and the moving case are seen.
        while (! firstDrop)
            std::this_thread::yield();

        float last = -1.0f;

        // A queue that invents samples would otherwise keep this loop going.
        for (std::size_t pops = 0; pops + outOfOrder <= total;)
        {
            const auto finished = producerDone.load();
            float sample = 0.0f;

            if (queue.tryPop (sample))
            {
                if (sample <= last || ! (sample < (float) total))
                {
                    ++outOfOrder;
                    continue;
                }

                last = sample;
                received[(std::size_t) sample] = 1;
                consumedCount = ++pops;

                // Pause now and then so the producer runs into a full queue again.
                if (pops % 4096 == 0)
                    std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
            else if (finished)
            {
                break;
            }
            else
            {
                std::this_thread::yield();
            }
        }
    });

    producer.join();
    consumer.join();

    EXPECT_EQ (outOfOrder, 0u);
    EXPECT_EQ (dropsWhileNotFull, 0u);

    std::size_t lost = 0, duplicated = 0, droppedCount = 0;

    for (std::size_t i = 0; i < total; ++i)
    {
        lost += (! received[i] && ! dropped[i]) ? 1u : 0u;
        duplicated += (received[i] && dropped[i]) ? 1u : 0u;
        droppedCount += dropped[i] ? 1u : 0u;
    }

    EXPECT_EQ (lost, 0u) << "samples vanished without being reported as dropped";
    EXPECT_EQ (duplicated, 0u) << "samples reported as dropped came out";
    EXPECT_GT (droppedCount, 0u);
    EXPECT_LT (droppedCount, total);
}
} // namespace
