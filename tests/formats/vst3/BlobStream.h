#pragma once

#include <pluginterfaces/base/ibstream.h>

#include <vector>

// A host's state stream over bytes in memory: readable, writable and sizeable, as the
// streams of the common hosts are. It lives on the stack; its reference count never
// deletes it.
class BlobStream final : public Steinberg::IBStream, public Steinberg::ISizeableStream
{
public:
    BlobStream() = default;
    explicit BlobStream (std::vector<char> initialBytes) : bytes (std::move (initialBytes)) {}

    const std::vector<char>& contents() const { return bytes; }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 position, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* position) override;

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override;
    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64 size) override;

private:
    std::vector<char> bytes;
    Steinberg::int64 cursor = 0;
    Steinberg::uint32 references = 1;
};
