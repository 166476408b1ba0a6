/*
 * Checks the editor's size on each layout and follows one of two paths. A disallowed size is laid
 * out in a fitted area while an asynchronous request resizes the editor, which leads back into
 * layoutArea. An allowed size whose width differs from the stored one waits on a timer before it
 * is written.
 */
#include "editor/WindowSizeKeeper.h"

WindowSizeKeeper::WindowSizeKeeper (juce::Component& editorToKeep, QM::PreferencesStore& store, Limits sizeLimits)
    : editor (editorToKeep),
      preferences (store),
      limits (sizeLimits),
      storedWidth (store.read (QM::PreferencesStore::width))
{
}

WindowSizeKeeper::~WindowSizeKeeper()
{
    storePendingWidth();
}

bool WindowSizeKeeper::isAllowed (int width, int height) const
{
    // The tolerance of 1 lets an odd width round either way: 801 goes with 400 or 401.
    return width >= limits.minimumWidth && width <= limits.maximumWidth && height >= limits.minimumHeight
        && std::abs (2 * height - width) <= 1;
}

juce::Rectangle<int> WindowSizeKeeper::allowedAreaWithin (juce::Rectangle<int> bounds) const
{
    if (isAllowed (bounds.getWidth(), bounds.getHeight()))
        return bounds;

    // Both minimums must hold at 2:1: a minimum width of 400 and height of 250 give 500.
    const auto smallestWidth = juce::jmax (limits.minimumWidth, 2 * limits.minimumHeight);
    const auto width = juce::jlimit (smallestWidth, limits.maximumWidth,
                                     juce::jmin (bounds.getWidth(), 2 * bounds.getHeight()));
    const auto height = width / 2;

    return { bounds.getX() + juce::jmax (0, (bounds.getWidth() - width) / 2),
             bounds.getY() + juce::jmax (0, (bounds.getHeight() - height) / 2), width, height };
}

juce::Rectangle<int> WindowSizeKeeper::layoutArea()
{
    const auto bounds = editor.getLocalBounds();

    if (! isAllowed (bounds.getWidth(), bounds.getHeight()))
    {
        // Asked once the host's call that imposed the size is over: the plug-in client
        // passes a change of the editor's size on to the host only then.
        triggerAsyncUpdate();
        return allowedAreaWithin (bounds);
    }

    // An allowed size ends the episode, so the same imposed bounds are answered again later.
    answeredBounds = {};

    if (bounds.getWidth() != storedWidth)
    {
        pendingWidth = bounds.getWidth();
        // Restarting the timer at each step delays storing until the width rests.
        startTimer (settleMilliseconds);
    }
    else
    {
        pendingWidth.reset();
        stopTimer();
    }

    return bounds;
}

void WindowSizeKeeper::handleAsyncUpdate()
{
    const auto bounds = editor.getLocalBounds();

    if (isAllowed (bounds.getWidth(), bounds.getHeight()) || bounds == answeredBounds)
        return;

    // Recorded before setSize, which can re-enter layoutArea through the editor's resized.
    answeredBounds = bounds;
    const auto allowed = allowedAreaWithin (bounds);
    editor.setSize (allowed.getWidth(), allowed.getHeight());
}

void WindowSizeKeeper::timerCallback()
{
    stopTimer();
    storePendingWidth();
}

void WindowSizeKeeper::storePendingWidth()
{
    if (! pendingWidth.has_value())
        return;

    storedWidth = *pendingWidth;
    pendingWidth.reset();
    preferences.setPreferenceValue (QM::PreferencesStore::width.name, storedWidth);
}
