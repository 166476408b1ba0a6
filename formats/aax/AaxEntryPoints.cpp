// The module's entry points. A host calls them from one thread; the lock only
// keeps a stray concurrent call from seeing a half-built description.

#include "formats/aax/AaxDescription.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace KorvaneAax
{
struct Instance
{
    std::unique_ptr<juce::AudioProcessor> processor;
};
} // namespace KorvaneAax

namespace
{
using namespace KorvaneAax;

// The lock guards the fields after it. described is true only while juce is set and the collection
// has at least one component.
struct ModuleState
{
    std::mutex lock;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
    bool described = false;
    Collection collection {};
    // Each component needs a native and an AudioSuite factory, so 2 x 4 = 8 slots hold the fullest
    // description.
    std::array<ClassFactory, 2 * maxComponents> factories {};
    std::size_t factoryCount = 0;
};

ModuleState& moduleState()
{
    static ModuleState state;
    return state;
}

// Atomic because destroyInstance and ACFCanUnloadNow use it without taking the lock.
std::atomic<int> liveInstances { 0 };

// Refused once the module is shut down, when the framework is no longer running.
Instance* createInstance (const ClassFactory* factory)
{
    auto& state = moduleState();
    // Held until the count is raised, so ACFShutdown, which takes the same lock, cannot stop the
    // framework while a processor is being made.
    const std::scoped_lock guard (state.lock);

    if (factory == nullptr || ! state.described)
        return nullptr;

    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());

    if (processor == nullptr)
        return nullptr;

    const auto layout = layoutFor (*processor, factory->inputStem, factory->outputStem);

    // On a refusal the unique_ptr deletes the processor, so an early return leaks nothing.
    if (! layout.has_value() || ! processor->setBusesLayout (*layout))
        return nullptr;

    // Gives null instead of throwing when memory for the instance runs out.
    auto* instance = new (std::nothrow) Instance { std::move (processor) };

    if (instance != nullptr)
        ++liveInstances;

    return instance;
}

void destroyInstance (Instance* instance)
{
    if (instance == nullptr)
        return;

    // Deleted before the count drops, so ACFShutdown answers busy until the processor's destructor
    // is done; the other order could stop the framework underneath it.
    delete instance;
    --liveInstances;
}

ClassFactory makeFactory (std::uint32_t pluginId, const Component& component)
{
    return { pluginId, component.inputStem, component.outputStem, createInstance, destroyInstance };
}

void buildFactories (ModuleState& state)
{
    // Restarting at 0 lets a repeated ACFRegisterPlugin replace the earlier factories.
    state.factoryCount = 0;

    for (std::uint32_t i = 0; i < state.collection.effect.componentCount; ++i)
    {
        const auto& component = state.collection.effect.components[i];
        // Component i fills slots 2i and 2i + 1, so component 1 gets slots 2 and 3.
        state.factories[state.factoryCount++] = makeFactory (component.nativePluginId, component);
        state.factories[state.factoryCount++] = makeFactory (component.audioSuitePluginId, component);
    }
}

// The description comes from one temporary processor that is asked and deleted again.
bool describeWithTemporaryProcessor (Collection& collection)
{
    const std::unique_ptr<const juce::AudioProcessor> processor (createPluginFilter());

    if (processor == nullptr)
        return false;

    // Overwrites the collection even when no layout is accepted; the false returned then keeps it
    // from being handed out.
    collection = describePlugin (*processor);
    return collection.effect.componentCount > 0;
}

// Hands out a pointer into the last description, or says why there is none.
template <typename Item, typename Find>
Result handOut (const Item** item, Result whenMissing, Find&& find)
{
    // Checked before the output is cleared; after that, any refusal leaves the caller with null.
    if (item == nullptr)
        return Result::invalidArgument;

    *item = nullptr;
    auto& state = moduleState();
    const std::scoped_lock guard (state.lock);

    if (! state.described)
        return Result::notStarted;

    *item = find (state);
    // The pointer refers to module storage, which a later ACFRegisterPlugin rewrites in place.
    return *item != nullptr ? Result::ok : whenMissing;
}
} // namespace

extern "C"
{
KORVANE_AAX_EXPORT Result ACFStartup()
{
    auto& state = moduleState();
    const std::scoped_lock guard (state.lock);

    if (state.juce == nullptr)
        state.juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();

    return Result::ok;
}

KORVANE_AAX_EXPORT Result ACFShutdown()
{
    auto& state = moduleState();
    const std::scoped_lock guard (state.lock);

    if (state.juce == nullptr)
        return Result::notStarted;

    if (liveInstances > 0)
        return Result::busy;

    // Cleared before the framework stops, so a factory the host still holds refuses to create
    // anything.
    state.described = false;
    state.factoryCount = 0;
    state.juce.reset();
    return Result::ok;
}

KORVANE_AAX_EXPORT Result ACFRegisterPlugin (const Collection** collection)
{
    if (collection == nullptr)
        return Result::invalidArgument;

    *collection = nullptr;
    auto& state = moduleState();
    const std::scoped_lock guard (state.lock);

    if (state.juce == nullptr)
        return Result::notStarted;

    // Stored before it is checked, so a repeated call that fails also withdraws the earlier
    // description, and lookups answer notStarted.
    state.described = describeWithTemporaryProcessor (state.collection);
    buildFactories (state);

    if (! state.described)
        return Result::descriptionFailed;

    *collection = &state.collection;
    return Result::ok;
}

KORVANE_AAX_EXPORT Result ACFRegisterComponent (std::uint32_t index, const Component** component)
{
    return handOut (component, Result::noSuchComponent, [index] (const ModuleState& state) -> const Component*
    {
        const auto& effect = state.collection.effect;
        return index < effect.componentCount ? &effect.components[index] : nullptr;
    });
}

KORVANE_AAX_EXPORT Result ACFGetClassFactory (std::uint32_t pluginId, const ClassFactory** factory)
{
    return handOut (factory, Result::noSuchClass, [pluginId] (const ModuleState& state) -> const ClassFactory*
    {
        // Only the filled slots are searched. Unused ones start zeroed, so a search of the whole
        // array could match ID 0 and hand out a factory with null functions.
        const auto end = state.factories.begin() + static_cast<std::ptrdiff_t> (state.factoryCount);
        const auto found = std::find_if (state.factories.begin(), end,
                                         [pluginId] (const ClassFactory& f) { return f.pluginId == pluginId; });
        return found != end ? &*found : nullptr;
    });
}

KORVANE_AAX_EXPORT Result ACFCanUnloadNow()
{
    return liveInstances > 0 ? Result::busy : Result::ok;
}

// Needs no ACFStartup, so a host can compare versions before it starts the module.
KORVANE_AAX_EXPORT Result ACFGetSDKVersion (std::uint64_t* version)
{
    if (version == nullptr)
        return Result::invalidArgument;

    *version = interfaceVersion;
    return Result::ok;
}
}
