/*
 * Polls a request flag by timer and runs the stored report when the flag was set.
 */
#include "engine/HostLatencyReport.h"

namespace
{
constexpr int pollIntervalMilliseconds = 30;
} // namespace

HostLatencyReport::HostLatencyReport (std::function<void()> reportOnMessageThread)
    : report (std::move (reportOnMessageThread))
{
    startTimer (pollIntervalMilliseconds);
}

HostLatencyReport::~HostLatencyReport()
{
    stopTimer();
}

void HostLatencyReport::deliverPending()
{
    // Cleared before reporting, so a request made during the report waits for the next poll.
    if (pending.exchange (false))
        report();
}
