#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

// Hands a latency report to the message thread. Any thread, the audio thread included,
// may ask for one: asking only sets a flag, without locking or allocating. A timer on
// the message thread polls the flag and makes the report there.
class HostLatencyReport : private juce::Timer
{
public:
    // The report runs on the message thread; the timer starts at once.
    explicit HostLatencyReport (std::function<void()> reportOnMessageThread);
    ~HostLatencyReport() override;

    void request() noexcept { pending.store (true); }

    // Makes a requested report now; message thread only.
    void deliverPending();

private:
    void timerCallback() override { deliverPending(); }

    std::function<void()> report;
    std::atomic<bool> pending { false };
};
