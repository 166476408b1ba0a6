#include "HostedKorvane.h"
#include "Vst3ModuleFactory.h"

namespace
{
using namespace Steinberg;

// JUCE 7's VST3 client offers the audio module and the controller; JUCE 8's adds
// the compatibility class as a third.
TEST (Vst3Factory, OffersTheClassesOfThePlugIn)
{
    Vst3ModuleFactory module (
        HostedKorvane::moduleFile().getChildFile ("Contents/x86_64-linux/Korvane.so").getFullPathName().toStdString());
    ASSERT_NE (module.factory, nullptr);

    PFactoryInfo factoryInfo {};
    ASSERT_EQ (module.factory->getFactoryInfo (&factoryInfo), kResultOk);
    EXPECT_STREQ (factoryInfo.vendor, "Quillam");
    EXPECT_STRNE (factoryInfo.url, "");
    EXPECT_STRNE (factoryInfo.email, "");

    const int32 classCount = module.factory->countClasses();
    ASSERT_TRUE (classCount == 2 || classCount == 3) << classCount;

    IPluginFactory2* factory2 = nullptr;
    ASSERT_EQ (module.factory->queryInterface (IPluginFactory2::iid, reinterpret_cast<void**> (&factory2)), kResultOk);

    const char* categories[] = { "Audio Module Class", "Component Controller Class", "Plugin Compatibility Class" };
    const char* subCategories[] = { "Fx|Distortion", "Fx|Distortion", "" };

    for (int32 index = 0; index < classCount; ++index)
    {
        PClassInfo2 info {};
        ASSERT_EQ (factory2->getClassInfo2 (index, &info), kResultOk);
        EXPECT_STREQ (info.category, categories[index]) << index;
        EXPECT_STREQ (info.subCategories, subCategories[index]) << index;
        EXPECT_STREQ (info.name, "Korvane") << index;
        EXPECT_STREQ (info.vendor, "Quillam") << index;
        EXPECT_STREQ (info.version, "2.1.0") << index;
        EXPECT_TRUE (juce::String (info.sdkVersion).startsWith ("VST 3.7")) << info.sdkVersion;

        if (index == 0)
        {
            EXPECT_EQ (info.classFlags, 0u);
        }

        // The framework's class IDs end with the manufacturer and plug-in codes
        // (bytes 8 to 15, big-endian on platforms without COM byte order).
        if (index < 2)
        {
            const char* bytes = info.cid;
            EXPECT_EQ (juce::String::fromUTF8 (bytes + 8, 4), "Quil") << index;
            EXPECT_EQ (juce::String::fromUTF8 (bytes + 12, 4), "Vrel") << index;
        }
    }

    factory2->release();
}
} // namespace
