#pragma once

#include <pluginterfaces/base/ipluginbase.h>

#include <dlfcn.h>

#include <string>

// A VST3 module's own factory, reached through its exported entry points as a host would.
// The factory is null when the module could not be loaded or entered.
class Vst3ModuleFactory
{
public:
    explicit Vst3ModuleFactory (const std::string& binaryPath)
    {
        handle = dlopen (binaryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return;

        auto moduleEntry = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry"));
        auto getFactory = reinterpret_cast<Steinberg::IPluginFactory* (*)()> (dlsym (handle, "GetPluginFactory"));
        moduleExit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit"));

        if (moduleEntry != nullptr && moduleExit != nullptr && getFactory != nullptr && moduleEntry (handle))
            factory = getFactory();
    }

    ~Vst3ModuleFactory()
    {
        if (factory != nullptr)
        {
            factory->release();
            moduleExit();
        }

        if (handle != nullptr)
            dlclose (handle);
    }

    Vst3ModuleFactory (const Vst3ModuleFactory&) = delete;
    Vst3ModuleFactory& operator= (const Vst3ModuleFactory&) = delete;

    Steinberg::IPluginFactory* factory = nullptr;

private:
    void* handle = nullptr;
    bool (*moduleExit)() = nullptr;
};
