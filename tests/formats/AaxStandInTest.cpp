/*
 * Loads the built module with dlopen, finds its C entry points by name and calls them in the order
 * a host would: start-up, description, class factory, instance, shut-down. The fixture loads the
 * module once for the suite but starts it up and shuts it down around each test, so a test that
 * shuts it down itself has to start it again if it goes on to use it. The tests compare the
 * description with the build's identity macros and fixed values, then check the result codes for
 * wrong order, unknown IDs and null outputs.
 */
#include "formats/aax/AaxStandIn.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace
{
using namespace KorvaneAax;

#define KORVANE_TEST_STRINGIFY_HELPER(text) #text
// Two steps are needed: an argument of # is not expanded, so the helper receives the macro's value
// where a direct #text would give the macro's name.
#define KORVANE_TEST_STRINGIFY(text) KORVANE_TEST_STRINGIFY_HELPER (text)

// Packs the first character into the highest byte: "Quil" becomes 0x5175696c. The array type
// admits literals of exactly four characters plus the terminator, and the cast to uint8_t keeps a
// negative char from spreading its sign over the other bytes.
std::uint32_t fourCharCode (const char (&code)[5])
{
    return (std::uint32_t (std::uint8_t (code[0])) << 24) | (std::uint32_t (std::uint8_t (code[1])) << 16)
         | (std::uint32_t (std::uint8_t (code[2])) << 8) | std::uint32_t (std::uint8_t (code[3]));
}

// One byte per part, with the major number in bits 16 to 23: 0x020100 gives 2, 1 and 0, so
// "2.1.0".
std::string versionText (std::uint32_t versionCode)
{
    return std::to_string ((versionCode >> 16) & 0xff) + "." + std::to_string ((versionCode >> 8) & 0xff) + "."
         + std::to_string (versionCode & 0xff);
}

// The entry points, looked up by name the way a host finds them.
struct EntryPoints
{
    // The types come from the header's declarations, so a changed signature reaches the tests at
    // compile time. decltype does not evaluate its operand, so these lines need no link to the
    // module.
    decltype (&ACFStartup) startup = nullptr;
    decltype (&ACFShutdown) shutdown = nullptr;
    decltype (&ACFRegisterPlugin) registerPlugin = nullptr;
    decltype (&ACFRegisterComponent) registerComponent = nullptr;
    decltype (&ACFGetClassFactory) getClassFactory = nullptr;
    decltype (&ACFCanUnloadNow) canUnloadNow = nullptr;
    decltype (&ACFGetSDKVersion) getSdkVersion = nullptr;
};

class AaxStandIn : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // RTLD_NOW makes an unresolved function symbol fail here, not in the middle of a test. The
        // error text is kept because dlerror() reports an error once, while SetUp prints it for
        // each test.
        module = dlopen (KORVANE_AAX_STANDIN_MODULE, RTLD_NOW | RTLD_LOCAL);

        if (module == nullptr)
            loadError = dlerror();
    }

    static void TearDownTestSuite()
    {
        if (module != nullptr)
            dlclose (module);

        module = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE (module, nullptr) << loadError;
        lookUp (entry.startup, "ACFStartup");
        lookUp (entry.shutdown, "ACFShutdown");
        lookUp (entry.registerPlugin, "ACFRegisterPlugin");
        lookUp (entry.registerComponent, "ACFRegisterComponent");
        lookUp (entry.getClassFactory, "ACFGetClassFactory");
        lookUp (entry.canUnloadNow, "ACFCanUnloadNow");
        lookUp (entry.getSdkVersion, "ACFGetSDKVersion");
        // A failed ASSERT inside lookUp leaves only lookUp. Without this check SetUp would go on
        // and call a null startup.
        ASSERT_FALSE (HasFatalFailure());
        ASSERT_EQ (entry.startup(), Result::ok);
    }

    void TearDown() override
    {
        // TearDown also runs when SetUp has failed, and then the pointer may still be null.
        if (entry.shutdown != nullptr)
            entry.shutdown();
    }

    template <typename Function>
    void lookUp (Function& function, const char* name)
    {
        function = reinterpret_cast<Function> (dlsym (module, name));
        ASSERT_NE (function, nullptr) << name << " is not exported";
    }

    // Returns a reference to the module's own description. ASSERT macros work only in functions
    // returning void, so a missing description is thrown instead, which GoogleTest reports as a
    // failure of the running test.
    const Collection& describe()
    {
        const Collection* collection = nullptr;
        EXPECT_EQ (entry.registerPlugin (&collection), Result::ok);

        if (collection == nullptr)
            throw std::runtime_error ("the module gave no description");

        return *collection;
    }

    // Shared by the whole suite, whereas entry is filled anew for each test's fixture object.
    static inline void* module = nullptr;
    static inline std::string loadError;
    EntryPoints entry;
};

TEST_F (AaxStandIn, CollectionCarriesTheBuildIdentity)
{
    const auto& collection = describe();

    EXPECT_STREQ (collection.effectIdentifier, "com.Quillam.Korvane");
    // The line above pins the literal value; this one ties it to the macro the build was
    // configured with.
    EXPECT_STREQ (collection.effectIdentifier, KORVANE_TEST_STRINGIFY (JucePlugin_AAXIdentifier));
    EXPECT_STREQ (collection.manufacturerName, "Quillam");
    EXPECT_STREQ (collection.packageNames[0], "Korvane");
    EXPECT_STREQ (collection.packageNames[1], "Korvane");
    EXPECT_EQ (collection.packageVersion, 0x020100u);
    EXPECT_STREQ (collection.effect.name, "Korvane");
    EXPECT_EQ (collection.effect.category, 0x40u);
}

TEST_F (AaxStandIn, VersionMatchesTheOtherDeliverablesConfiguration)
{
    const auto version = versionText (describe().packageVersion);

    EXPECT_EQ (version, "2.1.0");
    EXPECT_EQ (version, JucePlugin_VersionString);
    EXPECT_EQ (version, KORVANE_IDENTITY_VERSION);
}

TEST_F (AaxStandIn, OneComponentPerAcceptedLayout)
{
    const auto& effect = describe().effect;
    ASSERT_EQ (effect.componentCount, 2u);

    // A set makes the order of the components irrelevant. With the count fixed at 2, two
    // components of the same layout would leave one entry and fail the comparison.
    std::set<std::pair<StemFormat, StemFormat>> layouts;

    for (std::uint32_t i = 0; i < effect.componentCount; ++i)
    {
        const auto& component = effect.components[i];
        SCOPED_TRACE ("component " + std::to_string (i));
        layouts.emplace (component.inputStem, component.outputStem);

        EXPECT_EQ (component.manufacturerId, fourCharCode ("Quil"));
        EXPECT_EQ (component.productId, fourCharCode ("Vrel"));
        EXPECT_TRUE (component.hostBypassAllowed);
        EXPECT_TRUE (component.multiMonoAllowed);
        EXPECT_FALSE (component.hasSideChainInput);
    }

    const std::set<std::pair<StemFormat, StemFormat>> expected { { StemFormat::mono, StemFormat::mono },
                                                                 { StemFormat::stereo, StemFormat::stereo } };
    EXPECT_EQ (layouts, expected);
}

TEST_F (AaxStandIn, PluginIdsDifferPerLayoutAndVariant)
{
    const auto& effect = describe().effect;
    std::set<std::uint32_t> ids;

    for (std::uint32_t i = 0; i < effect.componentCount; ++i)
    {
        ids.insert (effect.components[i].nativePluginId);
        ids.insert (effect.components[i].audioSuitePluginId);
    }

    // The set drops duplicates, so two components must yield four distinct IDs to reach this size.
    EXPECT_EQ (ids.size(), 2 * std::size_t (effect.componentCount));
    EXPECT_EQ (ids.count (0u), 0u);
}

TEST_F (AaxStandIn, ComponentsAreRegisteredByIndex)
{
    const auto& effect = describe().effect;
    const Component* component = nullptr;

    for (std::uint32_t i = 0; i < effect.componentCount; ++i)
    {
        ASSERT_EQ (entry.registerComponent (i, &component), Result::ok);
        EXPECT_EQ (component, &effect.components[i]);
    }

    // The index equal to the count is the first one out of range. component still points at the
    // last valid entry before the call, so the null check proves that the call clears it.
    EXPECT_EQ (entry.registerComponent (effect.componentCount, &component), Result::noSuchComponent);
    EXPECT_EQ (component, nullptr);
}

// Describing builds a processor that is never prepared and is gone by the
// time the description returns; doing it again describes the same plug-in.
TEST_F (AaxStandIn, DescribingLeavesNoProcessorBehind)
{
    const auto& first = describe();
    // Copied before the second description, because first may refer to storage that the second
    // call writes again.
    const auto firstCount = first.effect.componentCount;
    const auto firstMonoId = first.effect.components[0].nativePluginId;
    EXPECT_EQ (entry.canUnloadNow(), Result::ok);

    const auto& second = describe();
    EXPECT_EQ (second.effect.componentCount, firstCount);
    EXPECT_EQ (second.effect.components[0].nativePluginId, firstMonoId);
    EXPECT_EQ (entry.canUnloadNow(), Result::ok);
}

TEST_F (AaxStandIn, FactoriesMakeInstancesForEveryPluginId)
{
    const auto& effect = describe().effect;

    for (std::uint32_t i = 0; i < effect.componentCount; ++i)
    {
        const auto& component = effect.components[i];

        for (const auto pluginId : { component.nativePluginId, component.audioSuitePluginId })
        {
            SCOPED_TRACE ("plug-in ID " + std::to_string (pluginId));
            const ClassFactory* factory = nullptr;
            ASSERT_EQ (entry.getClassFactory (pluginId, &factory), Result::ok);
            EXPECT_EQ (factory->pluginId, pluginId);
            EXPECT_EQ (factory->inputStem, component.inputStem);
            EXPECT_EQ (factory->outputStem, component.outputStem);

            // The factory is a plain struct with function pointers, so it is passed to its own
            // function explicitly.
            auto* instance = factory->createInstance (factory);
            ASSERT_NE (instance, nullptr);
            EXPECT_EQ (entry.canUnloadNow(), Result::busy);
            // A refused shut-down must leave the module running, since the same instance is
            // destroyed next and the loop goes on to further IDs.
            EXPECT_EQ (entry.shutdown(), Result::busy);

            factory->destroyInstance (instance);
            EXPECT_EQ (entry.canUnloadNow(), Result::ok);
        }
    }
}

TEST_F (AaxStandIn, UnknownPluginIdHasNoFactory)
{
    const auto& component = describe().effect.components[0];
    const ClassFactory* factory = nullptr;

    // Zero, the neighbour of a real ID and the product ID shared by the components: the lookup
    // must match a complete plug-in ID.
    for (const auto pluginId : { 0u, component.nativePluginId + 1, component.productId })
    {
        EXPECT_EQ (entry.getClassFactory (pluginId, &factory), Result::noSuchClass) << pluginId;
        EXPECT_EQ (factory, nullptr);
    }
}

TEST_F (AaxStandIn, OnlyTheVersionIsAvailableBeforeStartUp)
{
    // Fetched while the module runs and used after the shut-down: the factory must stay readable,
    // but must then refuse to make instances.
    const ClassFactory* earlierFactory = nullptr;
    ASSERT_EQ (entry.getClassFactory (describe().effect.components[0].nativePluginId, &earlierFactory), Result::ok);
    EXPECT_EQ (entry.startup(), Result::ok) << "a second start-up is harmless";
    // Start-ups are not counted. SetUp and the line above have started the module twice, yet one
    // shut-down ends it, and the next reports notStarted.
    ASSERT_EQ (entry.shutdown(), Result::ok);

    const Collection* collection = nullptr;
    const Component* component = nullptr;
    const ClassFactory* factory = nullptr;
    EXPECT_EQ (entry.shutdown(), Result::notStarted);
    EXPECT_EQ (earlierFactory->createInstance (earlierFactory), nullptr);
    EXPECT_EQ (entry.registerPlugin (&collection), Result::notStarted);
    EXPECT_EQ (entry.registerComponent (0, &component), Result::notStarted);
    EXPECT_EQ (entry.getClassFactory (fourCharCode ("Vrel"), &factory), Result::notStarted);
    EXPECT_EQ (entry.canUnloadNow(), Result::ok);

    std::uint64_t version = 0;
    EXPECT_EQ (entry.getSdkVersion (&version), Result::ok) << "a host asks for the version before start-up";
    EXPECT_EQ (version, interfaceVersion);

    // Also gives TearDown a running module to shut down.
    ASSERT_EQ (entry.startup(), Result::ok);
    EXPECT_EQ (describe().effect.componentCount, 2u) << "the module starts again after a shut-down";
}

TEST_F (AaxStandIn, NullOutputsAreRefused)
{
    EXPECT_EQ (entry.registerPlugin (nullptr), Result::invalidArgument);
    describe();
    EXPECT_EQ (entry.registerComponent (0, nullptr), Result::invalidArgument);
    // ID 0 has no factory, yet the result is invalidArgument and not noSuchClass: the output
    // pointer is checked before the ID.
    EXPECT_EQ (entry.getClassFactory (0, nullptr), Result::invalidArgument);
    EXPECT_EQ (entry.getSdkVersion (nullptr), Result::invalidArgument);
}
} // namespace
