/*
 * Counts loads as they start and finish, through a scope object held for the length of each load;
 * the two counts differ while one is running.
 */
#include "engine/state/StoredValueLoads.h"

StoredValueLoads::Scope::Scope (StoredValueLoads& loadsToMark)
    : loads (loadsToMark)
{
    ++loads.started;
}

StoredValueLoads::Scope::~Scope()
{
    ++loads.finished;
}

bool StoredValueLoads::isLoading() const
{
    return started.load() != finished.load();
}

unsigned StoredValueLoads::finishedLoads() const
{
    return finished.load();
}

// Pass a count taken earlier from finishedLoads. A load still in progress also gives true, though
// the finished count has not moved yet.
bool StoredValueLoads::loadedSince (unsigned finishedCount) const
{
    return isLoading() || finishedLoads() != finishedCount;
}
