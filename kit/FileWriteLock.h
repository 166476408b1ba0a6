#pragma once

#include <juce_core/juce_core.h>

namespace QM
{
    // An exclusive advisory lock on a lock file, held while the object lives, so that
    // processes which read, change and write the same file take turns. The lock file
    // also counts the writes made under it, so a reader notices a write that left the
    // file's size and time as they were. Waits a bounded time for the lock.
    class FileWriteLock
    {
    public:
        explicit FileWriteLock (const juce::File& lockFile);
        ~FileWriteLock();

        bool isLocked() const;

        // The writes counted under this lock file so far.
        juce::uint64 writeCount() const;
        void countWrite();

    private:
       #if JUCE_WINDOWS
        juce::InterProcessLock lock;
        bool locked = false;
       #else
        int descriptor = -1;
       #endif

        JUCE_DECLARE_NON_COPYABLE (FileWriteLock)
    };
}
