#pragma once

// What the AAX deliverable declares to a host where the AAX SDK cannot be
// used: a small description interface of our own and the module's seven
// entry points. The types are plain data so that a host, or a test, can read
// them straight across the module boundary after loading the module.

#include <cstddef>
#include <cstdint>

#if defined(KORVANE_AAX_BUILDING_MODULE)
 #if defined(_WIN32)
  #define KORVANE_AAX_EXPORT __declspec (dllexport)
 #else
  #define KORVANE_AAX_EXPORT __attribute__ ((visibility ("default")))
 #endif
#else
 #define KORVANE_AAX_EXPORT
#endif

namespace KorvaneAax
{
// Raised whenever one of the types below changes shape; a host refuses a
// module whose version differs from the one it was built against.
constexpr std::uint64_t interfaceVersion = 1;

constexpr std::size_t maxTextLength = 64;
constexpr std::size_t packageNameCount = 2;
// Every pairing of the stem formats below: the most components one effect can have.
constexpr std::size_t maxComponents = 4;

enum class Result : std::int32_t
{
    ok = 0,
    notStarted,
    invalidArgument,
    noSuchComponent,
    noSuchClass,
    busy,
    descriptionFailed
};

enum class StemFormat : std::int32_t
{
    none = 0,
    mono = 1,
    stereo = 2
};

struct Component
{
    std::uint32_t manufacturerId;
    std::uint32_t productId;
    std::uint32_t nativePluginId;
    std::uint32_t audioSuitePluginId;
    StemFormat inputStem;
    StemFormat outputStem;
    bool hostBypassAllowed;
    bool audioSuiteDeclared;
    bool multiMonoAllowed;
    bool hasSideChainInput;
};

struct Effect
{
    char name[maxTextLength];
    std::uint32_t category;
    std::uint32_t componentCount;
    Component components[maxComponents];
};

struct Collection
{
    char effectIdentifier[maxTextLength];
    char manufacturerName[maxTextLength];
    // The package's description first, then its name.
    char packageNames[packageNameCount][maxTextLength];
    std::uint32_t packageVersion;
    Effect effect;
};

struct Instance;

// Makes processor instances for one plug-in ID, with the buses set to its component's layout.
struct ClassFactory
{
    std::uint32_t pluginId;
    StemFormat inputStem;
    StemFormat outputStem;
    // Null when the processor cannot be made or refuses the layout.
    Instance* (*createInstance) (const ClassFactory* factory);
    void (*destroyInstance) (Instance* instance);
};
} // namespace KorvaneAax

extern "C"
{
// Starts the module; calling it again while started does nothing.
KORVANE_AAX_EXPORT KorvaneAax::Result ACFStartup();
// Refused with busy while instances are alive.
KORVANE_AAX_EXPORT KorvaneAax::Result ACFShutdown();
// Describes the plug-in; the collection stays valid until ACFShutdown.
KORVANE_AAX_EXPORT KorvaneAax::Result ACFRegisterPlugin (const KorvaneAax::Collection** collection);
// The components of the last description, by index.
KORVANE_AAX_EXPORT KorvaneAax::Result ACFRegisterComponent (std::uint32_t index, const KorvaneAax::Component** component);
// The factory for a native or AudioSuite plug-in ID of the last description.
KORVANE_AAX_EXPORT KorvaneAax::Result ACFGetClassFactory (std::uint32_t pluginId, const KorvaneAax::ClassFactory** factory);
// ok when no instance is alive, busy otherwise.
KORVANE_AAX_EXPORT KorvaneAax::Result ACFCanUnloadNow();
KORVANE_AAX_EXPORT KorvaneAax::Result ACFGetSDKVersion (std::uint64_t* version);
}
