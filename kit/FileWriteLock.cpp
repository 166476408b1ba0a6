#include "kit/FileWriteLock.h"

#if ! JUCE_WINDOWS
 #include <fcntl.h>
 #include <sys/file.h>
 #include <unistd.h>
#endif

namespace QM
{
    namespace
    {
        // Long enough for any other instance's write, short enough that a stuck lock
        // costs the message thread no more than this.
        constexpr int longestWaitMilliseconds = 2000;
    }

   #if JUCE_WINDOWS
    // The framework's named lock between processes; the writes are not counted, so a
    // reader goes by the file's size and time alone.
    FileWriteLock::FileWriteLock (const juce::File& lockFile)
        : lock (juce::String::toHexString (lockFile.getFullPathName().hashCode64()))
    {
        locked = lock.enter (longestWaitMilliseconds);
    }

    FileWriteLock::~FileWriteLock()
    {
        if (locked)
            lock.exit();
    }

    bool FileWriteLock::isLocked() const { return locked; }
    juce::uint64 FileWriteLock::writeCount() const { return 0; }
    void FileWriteLock::countWrite() {}
   #else
    FileWriteLock::FileWriteLock (const juce::File& lockFile)
    {
        const auto opened = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);

        if (opened < 0)
            return;

        for (auto waited = 0; waited < longestWaitMilliseconds; ++waited)
        {
            if (::flock (opened, LOCK_EX | LOCK_NB) == 0)
            {
                descriptor = opened;
                return;
            }

            juce::Thread::sleep (1);
        }

        ::close (opened);
    }

    FileWriteLock::~FileWriteLock()
    {
        // Closing the file lets the lock go.
        if (descriptor >= 0)
            ::close (descriptor);
    }

    bool FileWriteLock::isLocked() const
    {
        return descriptor >= 0;
    }

    juce::uint64 FileWriteLock::writeCount() const
    {
        juce::uint64 count = 0;

        if (descriptor < 0 || ::pread (descriptor, &count, sizeof (count), 0) != (ssize_t) sizeof (count))
            return 0;

        return count;
    }

    void FileWriteLock::countWrite()
    {
        const auto count = writeCount() + 1;

        // A count that could not be written only makes the next reader re-read the file.
        if (descriptor >= 0)
            juce::ignoreUnused (::pwrite (descriptor, &count, sizeof (count), 0));
    }
   #endif
}
