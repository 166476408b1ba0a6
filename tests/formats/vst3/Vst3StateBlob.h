#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The parts of a state blob as the framework's VST3 client writes it: the plug-in's own
// state (its XML in the framework's binary wrapping), then an int64 0, a private-data
// value tree that holds the bypass state, the tree's size as an int64 and the marker text.
namespace Vst3StateBlob
{
using Bytes = std::vector<char>;

// The private-data tree with its one property, in the framework's binary value-tree form.
Bytes privateDataTree (bool bypass);

// state + int64 0 + privateData + int64 claimedSize + marker.
Bytes withTrailer (Bytes state, const Bytes& privateData, std::int64_t claimedSize);

struct Parts
{
    Bytes pluginState;
    std::optional<bool> bypass; // empty when the trailer holds no bypass tree
};

// Splits a blob the module wrote; empty when it carries no well-formed trailer.
std::optional<Parts> split (const Bytes& blob);

// The plug-in's XML text inside its binary wrapping, and the way back.
std::optional<std::string> xmlIn (const Bytes& pluginState);
Bytes pluginStateOf (const std::string& xml);

// The value of the parameter child with this id, and a copy of the XML with it replaced.
std::optional<double> parameterValue (const std::string& xml, const std::string& id);
std::string withParameterValue (std::string xml, const std::string& id, double value);
} // namespace Vst3StateBlob
