/*
 * Implements the stream over a byte vector and one cursor that read, write and seek share. The
 * cursor may lie beyond the end: reads then deliver nothing, and a write fills the gap.
 */
#include "BlobStream.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;

// Both bases derive from FUnknown, so the cast names one of them, and FUnknown requests go through
// IBStream to give the same address each time.
tresult PLUGIN_API BlobStream::queryInterface (const TUID iid, void** object)
{
    if (FUnknownPrivate::iidEqual (iid, FUnknown::iid) || FUnknownPrivate::iidEqual (iid, IBStream::iid))
        *object = static_cast<IBStream*> (this);
    else if (FUnknownPrivate::iidEqual (iid, ISizeableStream::iid))
        *object = static_cast<ISizeableStream*> (this);
    else
    {
        *object = nullptr;
        return kNoInterface;
    }

    addRef();
    return kResultOk;
}

tresult PLUGIN_API BlobStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    // With 10 bytes and the cursor at 8, a request for 5 delivers 2. A short read still returns
    // kResultOk, so callers must look at numBytesRead.
    const auto available = std::max<int64> (0, static_cast<int64> (bytes.size()) - cursor);
    const auto count = static_cast<int32> (std::clamp<int64> (numBytes, 0, available));
    if (count > 0)
        std::memcpy (buffer, bytes.data() + cursor, static_cast<size_t> (count));

    cursor += count;
    if (numBytesRead != nullptr)
        *numBytesRead = count;
    return kResultOk;
}

tresult PLUGIN_API BlobStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0)
        return kInvalidArgument;

    const auto end = static_cast<size_t> (cursor) + static_cast<size_t> (numBytes);
    // Grows but never shrinks. With 4 bytes and the cursor at 6, writing 2 gives 8 bytes, of which
    // 4 and 5 are zero.
    if (end > bytes.size())
        bytes.resize (end);

    std::memcpy (bytes.data() + cursor, buffer, static_cast<size_t> (numBytes));
    cursor += numBytes;
    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult PLUGIN_API BlobStream::seek (int64 position, int32 mode, int64* result)
{
    // Other modes count from the start.
    const auto base = mode == kIBSeekCur ? cursor : mode == kIBSeekEnd ? static_cast<int64> (bytes.size()) : 0;
    if (base + position < 0)
        return kInvalidArgument;

    cursor = base + position;
    if (result != nullptr)
        *result = cursor;
    return kResultTrue;
}

tresult PLUGIN_API BlobStream::tell (int64* position)
{
    if (position == nullptr)
        return kInvalidArgument;

    *position = cursor;
    return kResultOk;
}

tresult PLUGIN_API BlobStream::getStreamSize (int64& size)
{
    size = static_cast<int64> (bytes.size());
    return kResultOk;
}

tresult PLUGIN_API BlobStream::setStreamSize (int64 size)
{
    if (size < 0)
        return kInvalidArgument;

    // The cursor stays where it is, even past a shortened end.
    bytes.resize (static_cast<size_t> (size));
    return kResultOk;
}
