/*
 * Loads a small XML file as an element tree, turning it away by kind, size and text shape before
 * parsing, and stamps what it found. read takes the stamp, loads at most one byte more than the
 * limit and passes the bytes to parseWithinLimits; a refusal there leaves the element null but
 * keeps the stamp. stampOf makes a comparable stamp without reading, so a caller can tell whether
 * the file has changed. Windows goes through JUCE's file classes, other systems through one
 * descriptor.
 */
#include "kit/BoundedXmlFile.h"

#include <cstring>

#if ! JUCE_WINDOWS
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace QM::BoundedXmlFile
{
    namespace
    {
        std::unique_ptr<juce::XmlElement> parseWithinLimits (const juce::MemoryBlock& data, const Limits& limits)
        {
            // Decoded first, so that the measure sees UTF-8 whatever the file's encoding.
            const auto text = juce::String::createStringFromData (data.getData(), (int) data.getSize());
            const auto* utf8 = text.toRawUTF8();

            if (! XmlTextShape::measure (utf8, std::strlen (utf8), limits.shape).isWithin (limits.shape))
                return nullptr;

            // Parsed from its text alone: a document made from the file would look for
            // files beside it. The parser hands back what it made of a cut-off file; that
            // is no document.
            juce::XmlDocument document (text);
            auto element = document.getDocumentElement();
            // The error is known only after getDocumentElement has parsed. The move is needed
            // because the conditional would otherwise copy the unique_ptr.
            return document.getLastParseError().isEmpty() ? std::move (element) : nullptr;
        }

       #if JUCE_WINDOWS
        Stamp stampOfExisting (const juce::File& file)
        {
            // Milliseconds become nanoseconds, so 5 ms is stored as 5000000. Device and inode stay
            // 0, which leaves size and time to tell files apart.
            return { true, file.getSize(), file.getLastModificationTime().toMilliseconds() * 1000000, 0, 0 };
        }
       #else
        Stamp stampFrom (const struct stat& status)
        {
            // 2 s and 5 ns become 2000000005. A file renamed over the old one has another inode,
            // so it is noticed even with equal size and time.
            return { true, (juce::int64) status.st_size,
                     (juce::int64) status.st_mtim.tv_sec * 1000000000 + (juce::int64) status.st_mtim.tv_nsec,
                     (juce::uint64) status.st_dev, (juce::uint64) status.st_ino };
        }

        class ReadOnlyDescriptor
        {
        public:
            // Non-blocking, so that opening a FIFO returns at once.
            explicit ReadOnlyDescriptor (const juce::File& file)
                : descriptor (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
            {
            }

            ~ReadOnlyDescriptor()
            {
                if (descriptor >= 0)
                    ::close (descriptor);
            }

            // A copy would close the same descriptor twice.
            ReadOnlyDescriptor (const ReadOnlyDescriptor&) = delete;
            ReadOnlyDescriptor& operator= (const ReadOnlyDescriptor&) = delete;

            const int descriptor;
        };

        // At most limit + 1 bytes, so a file that grew past the limit is noticed.
        bool readUpTo (int descriptor, juce::int64 limit, juce::MemoryBlock& data)
        {
            // For a limit of 65536 the buffer holds 65537 bytes; filling it proves the file too
            // large.
            data.setSize ((size_t) limit + 1);
            size_t filled = 0;

            while (filled < data.getSize())
            {
                // A read may return fewer bytes than asked for, so the loop goes on until end of
                // file or a full buffer.
                const auto count = ::read (descriptor, static_cast<char*> (data.getData()) + filled, data.getSize() - filled);

                if (count == 0)
                    break;
                if (count < 0)
                    return false;

                filled += (size_t) count;
            }

            data.setSize (filled);
            return (juce::int64) filled <= limit;
        }
       #endif
    }

    bool Stamp::operator== (const Stamp& other) const
    {
        // Two stamps of missing files are equal, since both keep the defaults.
        return exists == other.exists && size == other.size && modifiedNanoseconds == other.modifiedNanoseconds
               && device == other.device && inode == other.inode;
    }

   #if JUCE_WINDOWS
    Stamp stampOf (const juce::File& file)
    {
        return file.existsAsFile() ? stampOfExisting (file) : Stamp {};
    }

    Reading read (const juce::File& file, const Limits& limits)
    {
        if (! file.existsAsFile())
            return {};

        // Taken before the bytes are read, so a change made during the read shows up in a later
        // comparison.
        Reading reading { nullptr, stampOfExisting (file) };
        juce::FileInputStream stream (file);
        juce::MemoryBlock data;

        if (reading.stamp.size <= limits.largestSize && stream.openedOk()
            && stream.readIntoMemoryBlock (data, limits.largestSize + 1) <= (size_t) limits.largestSize)
            reading.element = parseWithinLimits (data, limits);

        return reading;
    }
   #else
    Stamp stampOf (const juce::File& file)
    {
        struct stat status {};
        return ::stat (file.getFullPathName().toRawUTF8(), &status) == 0 ? stampFrom (status) : Stamp {};
    }

    Reading read (const juce::File& file, const Limits& limits)
    {
        const ReadOnlyDescriptor opened (file);
        struct stat status {};

        // Without a usable descriptor the stamp comes from the path, so an unreadable file can
        // still be told from a missing one.
        if (opened.descriptor < 0 || ::fstat (opened.descriptor, &status) != 0)
            return { nullptr, stampOf (file) };

        // Describes the opened file, not the path, so kind, size and contents belong together even
        // if the path is replaced meanwhile.
        Reading reading { nullptr, stampFrom (status) };
        juce::MemoryBlock data;

        if (S_ISREG (status.st_mode) && (juce::int64) status.st_size <= limits.largestSize
            && readUpTo (opened.descriptor, limits.largestSize, data))
            reading.element = parseWithinLimits (data, limits);

        return reading;
    }
   #endif
}
