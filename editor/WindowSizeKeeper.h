#pragma once

#include "kit/PreferencesStore.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Keeps the editor window at its allowed sizes, 2:1 within the constrainer's limits,
// whatever size a host imposes on it (a host may set the view's size without asking
// first): the editor lays itself out in the largest allowed area within its bounds,
// centred, and asks the host to take that size back. Only the width of an allowed size
// is stored, once a resize has settled or when the editor closes, not at every step of
// a host's drag. Message thread only.
class WindowSizeKeeper : private juce::AsyncUpdater,
                         private juce::Timer
{
public:
    struct Limits
    {
        int minimumWidth, maximumWidth, minimumHeight;
    };

    static constexpr int settleMilliseconds = 400;

    WindowSizeKeeper (juce::Component& editor, QM::PreferencesStore& preferences, Limits limits);
    // Stores a width that has not settled yet.
    ~WindowSizeKeeper() override;

    // For the editor's resized: the area to lay the editor out in for its bounds.
    juce::Rectangle<int> layoutArea();

    // The largest allowed area within the bounds, centred; the smallest allowed size at
    // the top left when the bounds are smaller. Allowed bounds give themselves.
    juce::Rectangle<int> allowedAreaWithin (juce::Rectangle<int> bounds) const;
    // 2:1 with the height rounded either way, within the limits.
    bool isAllowed (int width, int height) const;

private:
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void storePendingWidth();

    juce::Component& editor;
    QM::PreferencesStore& preferences;
    const Limits limits;
    int storedWidth;
    std::optional<int> pendingWidth;
    // The imposed bounds last answered with a request, so a host that imposes them again
    // is asked only once.
    juce::Rectangle<int> answeredBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowSizeKeeper)
};
