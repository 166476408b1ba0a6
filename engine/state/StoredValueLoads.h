#pragma once

#include <atomic>

// Tells loads of stored parameter values (a state restore, a preset) apart from edits,
// so the editor's band lock lets loaded values land as they were stored. A load may run
// on any thread; the editor reads the counts on the message thread.
class StoredValueLoads
{
public:
    // Marks a load for as long as it lives.
    class Scope
    {
    public:
        explicit Scope (StoredValueLoads& loads);
        ~Scope();

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

    private:
        StoredValueLoads& loads;
    };

    bool isLoading() const;
    // Loads finished so far; a change means that new values were loaded.
    unsigned finishedLoads() const;
    // Whether a load is running or has finished since this many had.
    bool loadedSince (unsigned finishedCount) const;

private:
    std::atomic<unsigned> started { 0 };
    std::atomic<unsigned> finished { 0 };
};
