/*
 * Turns a processor and the build's JucePlugin_ macros into a plain-data Collection.
 * describePlugin fills the texts and the category, then tries each pairing of the described stems
 * through layoutFor and keeps those the processor accepts. The layout that was tested for a
 * component can be rebuilt later by calling layoutFor with the same stems. Nothing here keeps
 * state between calls, and the processor's own layout is not changed.
 */
#include "formats/aax/AaxDescription.h"

namespace KorvaneAax
{
namespace
{
// Paired with each other these give 2 x 2 = 4 components, exactly maxComponents. A third entry
// would allow 9 and overrun effect.components unless maxComponents grows with it.
constexpr StemFormat describedStems[] = { StemFormat::mono, StemFormat::stereo };

// The build configuration names the category by its AAX SDK enumerator (JUCE
// turns only some spellings into a number), so the names it may use resolve here.
namespace CategoryNames
{
    constexpr std::uint32_t AAX_ePlugInCategory_Harmonic = 0x40;
}

std::uint32_t configuredCategory()
{
    using namespace CategoryNames;
    // When the macro expands to a name, the using-directive above lets it resolve; a name not
    // declared there stops the build.
    return static_cast<std::uint32_t> (JucePlugin_AAXCategory);
}

template <std::size_t size>
void copyText (char (&destination)[size], const juce::String& text)
{
    // The limit counts bytes including the terminating null, so a field of 64 holds at most 63
    // bytes of text and longer text is cut.
    text.copyToUTF8 (destination, size);
}

// A variant letter, then the input and output stems: distinct for every layout and variant.
std::uint32_t pluginIdFor (char variant, StemFormat input, StemFormat output)
{
    // 'N' is 0x4E, so the native mono to stereo ID is 0x4E010200 and its AudioSuite twin, with
    // 'S', is 0x53010200. Each stem value must fit in 8 bits to stay in its own byte.
    return (static_cast<std::uint32_t> (variant) << 24)
         | (static_cast<std::uint32_t> (input) << 16)
         | (static_cast<std::uint32_t> (output) << 8);
}

Component makeComponent (StemFormat input, StemFormat output, bool hasSideChainInput)
{
    Component component {};
    component.manufacturerId = static_cast<std::uint32_t> (JucePlugin_AAXManufacturerCode);
    component.productId = static_cast<std::uint32_t> (JucePlugin_AAXProductId);
    component.nativePluginId = pluginIdFor ('N', input, output);
    component.audioSuitePluginId = pluginIdFor ('S', input, output);
    component.inputStem = input;
    component.outputStem = output;
    component.hostBypassAllowed = JucePlugin_AAXDisableBypass == 0;
    component.audioSuiteDeclared = true;
    component.multiMonoAllowed = JucePlugin_AAXDisableMultiMono == 0;
    component.hasSideChainInput = hasSideChainInput;
    return component;
}

void addAcceptedComponents (Effect& effect, const juce::AudioProcessor& processor)
{
    const bool hasSideChainInput = processor.getBusCount (true) > 1;

    for (const auto input : describedStems)
    {
        for (const auto output : describedStems)
        {
            const auto layout = layoutFor (processor, input, output);

            // Refused pairings leave no gap, so the accepted ones have consecutive indices from 0,
            // in loop order.
            if (layout.has_value() && processor.checkBusesLayoutSupported (*layout))
                effect.components[effect.componentCount++] = makeComponent (input, output, hasSideChainInput);
        }
    }
}
} // namespace

juce::AudioChannelSet channelSetFor (StemFormat stem)
{
    switch (stem)
    {
        case StemFormat::mono:   return juce::AudioChannelSet::mono();
        case StemFormat::stereo: return juce::AudioChannelSet::stereo();
        case StemFormat::none:   break;
    }

    return juce::AudioChannelSet::disabled();
}

std::optional<juce::AudioProcessor::BusesLayout> layoutFor (const juce::AudioProcessor& processor,
                                                            StemFormat input,
                                                            StemFormat output)
{
    auto layout = processor.getBusesLayout();

    if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
        return std::nullopt;

    layout.inputBuses.getReference (0) = channelSetFor (input);
    layout.outputBuses.getReference (0) = channelSetFor (output);
    return layout;
}

Collection describePlugin (const juce::AudioProcessor& processor)
{
    // Zeroed first, because addAcceptedComponents appends at componentCount and relies on it
    // starting at 0.
    Collection collection {};
    copyText (collection.effectIdentifier, JUCE_STRINGIFY (JucePlugin_AAXIdentifier));
    copyText (collection.manufacturerName, JucePlugin_Manufacturer);
    copyText (collection.packageNames[0], JucePlugin_Desc);
    copyText (collection.packageNames[1], JucePlugin_Name);
    collection.packageVersion = static_cast<std::uint32_t> (JucePlugin_VersionCode);

    copyText (collection.effect.name, processor.getName());
    collection.effect.category = configuredCategory();
    addAcceptedComponents (collection.effect, processor);
    return collection;
}
} // namespace KorvaneAax
