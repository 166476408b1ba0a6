/*
 * Presses the mouse on several of the editor's controls, destroys the editor without releasing the
 * button, and checks that the gestures begun were also ended. The counter is attached before the
 * editor exists and detached after it is gone, so it also sees the ends sent during the editor's
 * destruction.
 */
#include "EditorInternals.h"
#include "../kit/GuiTestSupport.h"
#include "TemporaryHome.h"
#include "engine/KorvaneAudioProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace
{
    // Counts the gestures begun and ended on each parameter, as a host sees them.
    class GestureCounter : public juce::AudioProcessorListener
    {
    public:
        // Keyed by parameter index. An entry appears only with its first event, so a gesture begun
        // on parameter 3 and never ended leaves {3: 1} against an empty map, and the two compare
        // unequal.
        std::map<int, int> begun, ended;

    private:
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begun[index]; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ended[index]; }
    };

    // The first slider found among a component's descendants.
    juce::Slider* firstSliderIn (juce::Component& component)
    {
        // Depth first: a child is tested before its own descendants, and its whole subtree is
        // searched before the next sibling.
        for (auto* child : component.getChildren())
        {
            if (auto* slider = dynamic_cast<juce::Slider*> (child))
                return slider;
            if (auto* found = firstSliderIn (*child))
                return found;
        }
        return nullptr;
    }

    void pressAtCentreOf (juce::Component& component)
    {
        // Calls the handler directly, and no mouseUp follows, so the press is still held when the
        // caller goes on.
        component.mouseDown (guitest::mouseEventAt (component, component.getLocalBounds().getCentre().toFloat()));
    }

    struct PressCase
    {
        const char* source;
        std::function<void (KorvaneAudioProcessorEditorInternals&)> press;
    };

    TEST (GestureLifetime, AnEditorClosedDuringAPressLeavesNoGestureOpen)
    {
        const PressCase cases[] {
            { "band panel pad", [] (auto& editor) { pressAtCentreOf (editor.bandPanel (0)); } },
            { "band panel slider", [] (auto& editor) { pressAtCentreOf (*firstSliderIn (editor.bandPanel (1))); } },
            { "bottom bar slider", [] (auto& editor) { pressAtCentreOf (*firstSliderIn (editor.bottomBar())); } },
            { "spectrum handle", [] (auto& editor)
              {
                  // The handle's line is pressed through the drawer, which takes the mouse event,
                  // at the centre of the line's bounds.
                  auto& drawer = editor.spectrum().drawer;
                  const auto line = drawer.lowHandle.lineBounds.getCentre().toFloat();
                  drawer.mouseDown (guitest::mouseEventAt (drawer, line));
              } },
        };

        for (const auto& testCase : cases)
        {
            // Everything is built afresh for each case, so counts never carry over from one
            // control to the next.
            TemporaryHome home;
            KorvaneAudioProcessor processor;
            GestureCounter host;
            processor.addListener (&host);

            {
                KorvaneAudioProcessorEditor editor (processor);
                KorvaneAudioProcessorEditorInternals internals (editor);
                testCase.press (internals);
                // Without this check a press that missed its control would leave both maps empty,
                // and the comparison below would pass having tested nothing.
                ASSERT_FALSE (host.begun.empty()) << testCase.source << ": the press began no gesture";
            }

            // Runs after the inner scope has destroyed the editor, while the processor and the
            // counter are still alive.
            EXPECT_EQ (host.ended, host.begun) << testCase.source;
            processor.removeListener (&host);
        }
    }
}
