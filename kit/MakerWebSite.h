#pragma once

#include <juce_core/juce_core.h>

#ifndef JucePlugin_ManufacturerWebsite
 #error "the maker's web site comes from the plug-in's identity (formats/Identity.cmake)"
#endif

namespace QM
{
    // The maker's web site, scheme and host without a trailing slash. It is the
    // company web site of the plug-in's identity, so it is set in one place only.
    inline juce::String makerWebSite()
    {
        return JucePlugin_ManufacturerWebsite;
    }
}
