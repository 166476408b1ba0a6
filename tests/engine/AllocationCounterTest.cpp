#include "AllocationCounter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <memory>

// The "no allocation" tests are only as good as the counter; it must see both
// operator new and the framework's direct malloc calls.
TEST (AllocationCounter, SeesNewAndFrameworkBuffers)
{
    AllocationCounter counter;
    auto boxed = std::make_unique<int> (3);
    EXPECT_GE (counter.count(), 1u);

    juce::AudioBuffer<float> buffer (2, 4096);
// Under the sanitizers, which own malloc, the counter sees operator new only.
#if ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
    EXPECT_GE (counter.count(), 2u);
    EXPECT_GE (counter.bytesHeld(), (long long) (2 * 4096 * sizeof (float)));
#endif
    EXPECT_EQ (*boxed, 3);
}
