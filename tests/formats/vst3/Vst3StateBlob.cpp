/*
 * Builds and takes apart the plug-in's saved state byte by byte, so that tests can change a
 * parameter or spoil the trailer. Reading goes through split, xmlIn and parameterValue; writing
 * goes back through withParameterValue, pluginStateOf and withTrailer. The readers return an empty
 * optional for a blob of the wrong form, while withParameterValue throws when the parameter is
 * absent. Nothing is kept between calls.
 */
#include "Vst3StateBlob.h"

#include <cstring>
#include <stdexcept>

namespace Vst3StateBlob
{
namespace
{
constexpr char marker[] = "JUCEPrivateData";
// Leaves out the terminating NUL: a blob ends in these 15 characters, whereas the tree's own copy,
// written by appendText, keeps its NUL.
constexpr size_t markerSize = sizeof (marker) - 1;
constexpr std::uint32_t xmlMagic = 0x21324356;

void appendLittleEndian (Bytes& bytes, std::uint64_t value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i)
        bytes.push_back (static_cast<char> ((value >> (8 * i)) & 0xff));
}

std::uint64_t readLittleEndian (const char* data, int byteCount)
{
    std::uint64_t value = 0;
    // Goes from the highest byte down. Without the unsigned cast a byte such as 0xff could be
    // sign-extended and swamp the bytes already read.
    for (int i = byteCount - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char> (data[i]);
    return value;
}

void appendText (Bytes& bytes, const char* text)
{
    bytes.insert (bytes.end(), text, text + std::strlen (text) + 1);
}

std::string valuePrefix (const std::string& id)
{
    // Matches only where the value attribute directly follows the id.
    return "id=\"" + id + "\" value=\"";
}
} // namespace

Bytes privateDataTree (bool bypass)
{
    Bytes tree;
    appendText (tree, marker);
    tree.insert (tree.end(), { 1, 1 }); // one property, as a compressed int
    appendText (tree, "Bypass");
    tree.insert (tree.end(), { 1, 1 });        // the value's size, as a compressed int
    tree.push_back (bypass ? 2 : 3);           // the framework's markers for true and false
    tree.push_back (0);                        // no children
    return tree;
}

Bytes withTrailer (Bytes state, const Bytes& privateData, std::int64_t claimedSize)
{
    appendLittleEndian (state, 0, 8);
    state.insert (state.end(), privateData.begin(), privateData.end());
    // Written as given, whatever the size of privateData, so a caller can claim a false size; -1
    // becomes eight 0xff bytes.
    appendLittleEndian (state, static_cast<std::uint64_t> (claimedSize), 8);
    state.insert (state.end(), marker, marker + markerSize);
    return state;
}

std::optional<Parts> split (const Bytes& blob)
{
    if (blob.size() < markerSize + 16 || std::memcmp (blob.data() + blob.size() - markerSize, marker, markerSize) != 0)
        return std::nullopt;

    const auto sizeAt = blob.size() - markerSize - 8;
    const auto treeSize = readLittleEndian (blob.data() + sizeAt, 8);
    // The blob has at least 31 bytes here, so sizeAt is 8 or more and the subtraction cannot wrap.
    // A negative size reads as a huge unsigned one and is refused.
    if (treeSize > sizeAt - 8)
        return std::nullopt;

    const auto treeAt = sizeAt - treeSize;
    const Bytes tree (blob.begin() + static_cast<std::ptrdiff_t> (treeAt), blob.begin() + static_cast<std::ptrdiff_t> (sizeAt));

    Parts parts;
    parts.pluginState.assign (blob.begin(), blob.begin() + static_cast<std::ptrdiff_t> (treeAt - 8));
    for (const bool bypass : { false, true })
        if (tree == privateDataTree (bypass))
            parts.bypass = bypass;
    return parts;
}

std::optional<std::string> xmlIn (const Bytes& pluginState)
{
    if (pluginState.size() < 9 || readLittleEndian (pluginState.data(), 4) != xmlMagic)
        return std::nullopt;

    const auto length = readLittleEndian (pluginState.data() + 4, 4);
    if (length > pluginState.size() - 8)
        return std::nullopt;

    return std::string (pluginState.data() + 8, static_cast<size_t> (length));
}

Bytes pluginStateOf (const std::string& xml)
{
    Bytes state;
    appendLittleEndian (state, xmlMagic, 4);
    appendLittleEndian (state, xml.size(), 4);
    state.insert (state.end(), xml.begin(), xml.end());
    state.push_back (0);
    return state;
}

std::optional<double> parameterValue (const std::string& xml, const std::string& id)
{
    const auto prefix = valuePrefix (id);
    const auto at = xml.find (prefix);
    if (at == std::string::npos)
        return std::nullopt;

    // stod stops at the closing quote, so the rest of the XML does no harm.
    return std::stod (xml.substr (at + prefix.size()));
}

std::string withParameterValue (std::string xml, const std::string& id, double value)
{
    const auto prefix = valuePrefix (id);
    const auto at = xml.find (prefix);
    if (at == std::string::npos)
        throw std::invalid_argument ("no parameter " + id + " in the state");

    const auto valueAt = at + prefix.size();
    // to_string writes six decimals, so 0.25 becomes 0.250000 and finer digits are lost.
    xml.replace (valueAt, xml.find ('"', valueAt) - valueAt, std::to_string (value));
    return xml;
}
} // namespace Vst3StateBlob
