#pragma once

#include <juce_core/juce_core.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <vector>

// Files that a shared preset or a damaged home folder may bring in place of a small
// XML file: each must read as unreadable, at once, without a crash.
namespace badxml
{
    // A well-formed document of the given kind, holding a value that would show if it were read.
    using Document = std::function<juce::String (const juce::String& extraAttributes, const juce::String& children)>;

    struct BadFile
    {
        const char* what;
        std::function<void (const juce::File& file, const Document& document)> make;
    };

    inline juce::String repeated (const juce::String& text, int times)
    {
        return juce::String::repeatedString (text, times);
    }

    inline juce::String manyAttributes (int count)
    {
        juce::MemoryOutputStream text;
        for (int i = 0; i < count; ++i)
            text << " a" << i << "=\"1\"";
        return text.toString();
    }

    inline void writeText (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
    }

    inline void makeFifo (const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        ::mkfifo (file.getFullPathName().toRawUTF8(), 0644);
    }

    // The bad files, each made at the path (which must be free); dtdFifo is a FIFO that a
    // document type names, which a reader following it would wait on for ever.
    inline std::vector<BadFile> badFiles (const juce::File& dtdFifo)
    {
        return {
            { "nested 100000 deep", [] (const juce::File& f, const Document& d)
              { writeText (f, d ({}, repeated ("<a>", 100000) + repeated ("</a>", 100000))); } },
            { "5 MB of 300000 attributes", [] (const juce::File& f, const Document& d)
              { writeText (f, d (manyAttributes (300000), {})); } },
            { "3000 attributes in 30 KB", [] (const juce::File& f, const Document& d)
              { writeText (f, d (manyAttributes (3000), {})); } },
            { "5000 elements", [] (const juce::File& f, const Document& d)
              { writeText (f, d ({}, repeated ("<a/>", 5000))); } },
            { "document type naming a FIFO", [dtdFifo] (const juce::File& f, const Document& d)
              { writeText (f, "<!DOCTYPE x SYSTEM \"" + dtdFifo.getFullPathName() + "\">\n" + d ({}, {})); } },
            { "link to /dev/zero", [] (const juce::File& f, const Document&)
              { f.getParentDirectory().createDirectory(); juce::File ("/dev/zero").createSymbolicLink (f, true); } },
            { "FIFO", [] (const juce::File& f, const Document&) { makeFifo (f); } },
        };
    }

    // What lies at the path, link or not, to tell that it was left as it was.
    inline juce::String describe (const juce::File& file)
    {
        struct stat status {};
        if (::lstat (file.getFullPathName().toRawUTF8(), &status) != 0)
            return "nothing";
        if (S_ISLNK (status.st_mode))
            return "link to " + file.getLinkedTarget().getFullPathName();
        if (S_ISFIFO (status.st_mode))
            return "FIFO";
        if (S_ISDIR (status.st_mode))
            return "folder";
        return "file of " + juce::String ((juce::int64) status.st_size) + " bytes, "
               + juce::String::toHexString (file.loadFileAsString().hashCode64());
    }

    // Removes whatever lies at the path, without following a link.
    inline void clear (const juce::File& file)
    {
        if (file.isDirectory() && ! file.isSymbolicLink())
            file.deleteRecursively();
        else
            ::unlink (file.getFullPathName().toRawUTF8());
    }
}
