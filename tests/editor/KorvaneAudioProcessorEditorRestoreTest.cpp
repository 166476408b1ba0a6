/*
 * Restores saved states into a live processor with an open editor, from the message thread and
 * from another one, and checks the sound, the hard clip box, the crossover lines and the cutoffs.
 * The fixture opens the editor at a fixed size; stateWith() makes the states and restore() applies
 * them. The view may catch up later than the processor, so the tests run the message loop, and
 * mostly call timerCallback() by hand, before they look at it.
 */
#include "EditorInternals.h"
#include "../kit/GuiTestSupport.h"
#include "SpectrumTestSupport.h"
#include "TemporaryHome.h"
#include "engine/KorvaneAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <thread>

using namespace spectrumtest;

namespace
{
    // Every parameter change and gesture a processor reports to its host.
    struct HostRecorder : juce::AudioProcessorListener
    {
        // Indices are appended in order of arrival with repeats kept, so changed[0] is the first
        // parameter that changed.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changed.add (index); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        // Begins and ends share one array, so a complete gesture adds its index twice. That is
        // enough for tests that only ask whether it is empty.
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { gestures.add (index); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { gestures.add (index); }

        juce::Array<int> changed, gestures;
    };

    void runMessageLoop()
    {
        // Must be called on the message thread. It blocks for 60 ms and delivers what was posted
        // there, including messages posted from other threads.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (60);
    }

    class KorvaneAudioProcessorEditorRestoreTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The rate and block size match those outputLevel() uses for its sine and its buffer.
            processor.prepareToPlay (48000.0, 512);
            editor = std::make_unique<KorvaneAudioProcessorEditor> (processor);
            editor->setSize (800, 400);
            // Called by hand so the first update does not depend on when the timer fires.
            editor->timerCallback();
        }

        // The editor refers to the processor, so it has to go first.
        void TearDown() override { editor.reset(); }

        // A state another instance saved with these plain values.
        static juce::MemoryBlock stateWith (std::initializer_list<std::pair<juce::String, float>> values,
                                            bool hardClip = true)
        {
            // A temporary processor supplies the state, so parameters not listed are saved at the
            // values a new instance has.
            KorvaneAudioProcessor source;
            for (const auto& [id, value] : values)
                source.setParameterPlainValue (id, value);
            // The flag is a member of the processor, set directly rather than by parameter id like
            // the values above.
            source.hardClipOut = hardClip;
            juce::MemoryBlock state;
            source.getStateInformation (state);
            return state;
        }

        // As a host does: on the message thread, or on one of its own and then the loop runs.
        void restore (const juce::MemoryBlock& state, bool onAnotherThread)
        {
            if (onAnotherThread)
            {
                // Joining at once keeps the captured references valid and makes sure the state is
                // set before the loop runs. The message thread waits in join() meanwhile, so
                // messages posted by the restore are handled only afterwards.
                std::thread host ([&] { processor.setStateInformation (state.getData(), (int) state.getSize()); });
                host.join();
            }
            else
            {
                processor.setStateInformation (state.getData(), (int) state.getSize());
            }

            runMessageLoop();
            editor->timerCallback();
        }

        // The RMS of the output for a 1 kHz sine of amplitude 0.5, after a second to settle.
        float outputLevel()
        {
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            double sum = 0.0;
            int count = 0;

            // 188 blocks of 512 are 96256 samples, about two seconds at 48 kHz. The first 94
            // blocks, 48128 samples, are left out of the sum.
            for (int block = 0; block < 188; ++block)
            {
                // The buffer is refilled for each block because processBlock() overwrites it. The
                // phase comes from block * 512 + i, so the sine runs on without a jump at block
                // borders.
                for (int i = 0; i < 512; ++i)
                    for (int channel = 0; channel < 2; ++channel)
                        buffer.setSample (channel, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (block * 512 + i) / 48000.0));
                processor.processBlock (buffer, midi);

                // Only channel 0 is measured, although both channels are fed the same signal.
                if (block >= 94)
                    for (int i = 0; i < 512; ++i, ++count)
                        sum += (double) buffer.getSample (0, i) * buffer.getSample (0, i);
            }

            return (float) std::sqrt (sum / count);
        }

        // Looked up through the current editor at each call, since a test may replace the editor
        // and a kept reference would then dangle.
        SpectrumDrawer& drawer() { return KorvaneAudioProcessorEditorInternals (*editor).spectrum().drawer; }

        // Members are destroyed in reverse order, so the home outlives the processor, and the
        // processor outlives the editor.
        TemporaryHome home;
        KorvaneAudioProcessor processor;
        std::unique_ptr<KorvaneAudioProcessorEditor> editor;
    };

    TEST_F (KorvaneAudioProcessorEditorRestoreTest, ARestoreSoundsTheSameOnEitherThreadAndNeverSolosAHiddenBand)
    {
        // Two bands are in use, indices 0 and 1, while the solo is stored for index 2, a band that
        // is not shown.
        const auto state = stateWith ({ { ParameterIds::numBands, 2.0f }, { bandParameterId (ParameterIds::solo, 2), 1.0f } });

        for (const bool onAnotherThread : { false, true })
        {
            const auto where = onAnotherThread ? "restored on another thread" : "restored on the message thread";
            // The previous pass left two bands, so going back to four makes the restore a real
            // change of band count each time.
            processor.setParameterPlainValue (ParameterIds::numBands, 4.0f);
            editor->timerCallback();

            restore (state, onAnotherThread);

            EXPECT_EQ (rawValue (processor, ParameterIds::numBands), 2.0f) << where;
            EXPECT_EQ (processor.parameters.getRawParameterValue (bandParameterId (ParameterIds::solo, 2))->load(), 0.0f) << where;
            // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.3536, so the signal
            // must come through at practically unchanged level.
            EXPECT_NEAR (outputLevel(), 0.3535f, 0.01f) << where;
        }
    }

    TEST_F (KorvaneAudioProcessorEditorRestoreTest, TheHardClipBoxShowsTheFlagAfterEveryRestore)
    {
        auto& toggle = KorvaneAudioProcessorEditorInternals (*editor).settingsPanel().hardClipToggle;
        // The box has to start ticked, or the first restore with the flag off would prove nothing.
        ASSERT_TRUE (toggle.getToggleState());

        for (const bool onAnotherThread : { false, true })
        {
            restore (stateWith ({}, false), onAnotherThread);
            EXPECT_FALSE (toggle.getToggleState()) << onAnotherThread;

            // The next click switches the clip on again.
            toggle.triggerClick();
            // triggerClick() only posts the click, so the loop must run before the flag can
            // change.
            runMessageLoop();
            EXPECT_TRUE (processor.hardClipOut.load()) << onAnotherThread;

            // Clears the box again after the click, so that the tick seen after the next restore
            // comes from that restore.
            restore (stateWith ({}, false), onAnotherThread);
            restore (stateWith ({}, true), onAnotherThread);
            EXPECT_TRUE (toggle.getToggleState()) << onAnotherThread;
        }
    }

    // The lines and labels stand where the cutoffs are, in a drawer 728 pixels wide.
    void expectLinesAtTheirCutoffs (KorvaneAudioProcessor& processor, SpectrumDrawer& drawer, const std::string& where)
    {
        const std::pair<const SpectrumDrawer::CutoffHandle*, const char*> handles[] {
            { &drawer.lowHandle, ParameterIds::lowBandCutoff },
            { &drawer.midHandle, ParameterIds::midBandCutoff },
            { &drawer.highHandle, ParameterIds::highBandCutoff } };

        for (const auto& [handle, id] : handles)
        {
            // A cutoff is a fraction of the drawer's width, cut down to a whole pixel: 728 * 0.6
            // is 436.8, which gives 436.
            const auto x = (int) ((float) drawer.getWidth() * rawValue (processor, id));
            EXPECT_EQ (handle->lineBounds.getCentreX(), x) << id << ", " << where;
            EXPECT_EQ (handle->labelBounds.getCentreX(), x) << id << ", " << where;
        }
    }

    TEST_F (KorvaneAudioProcessorEditorRestoreTest, CrossoverLinesStandAtTheirCutoffsWhateverOrderTheyArriveIn)
    {
        // The nudge at the end divides by a literal 728, so a different layout should stop the
        // test here.
        ASSERT_EQ (drawer().getWidth(), 728);
        // All three above the old places, written low first: each passes its old neighbour.
        const float low = 0.6f, mid = 0.8f, high = 0.9f;
        const auto state = stateWith ({ { ParameterIds::lowBandCutoff, low }, { ParameterIds::midBandCutoff, mid },
                                        { ParameterIds::highBandCutoff, high } });
        const auto backToDefaults = [this]
        {
            // From these places the new low of 0.6 passes the old mid of 0.5, and the new mid of
            // 0.8 passes the old high of 0.75.
            setCutoffs (processor, 0.25f, 0.5f, 0.75f);
            runMessageLoop();
        };

        for (const bool onAnotherThread : { false, true })
        {
            backToDefaults();
            restore (state, onAnotherThread);
            expectLinesAtTheirCutoffs (processor, drawer(), onAnotherThread ? "restored on another thread" : "restored");
        }

        // A preset writes them one by one in the same order, as a load; automation as edits.
        for (const bool asLoad : { true, false })
        {
            backToDefaults();
            {
                // The optional lets one block serve both cases. The scope is open only while the
                // cutoffs are written and has ended before the message loop runs.
                std::optional<StoredValueLoads::Scope> load;
                if (asLoad)
                    load.emplace (processor.storedValueLoads);
                setCutoffs (processor, low, mid, high);
            }
            runMessageLoop();
            editor->timerCallback();
            expectLinesAtTheirCutoffs (processor, drawer(), asLoad ? "preset" : "automation");
        }

        // A nudge moves the cutoff by the pixel it was dragged, not to a place drawn elsewhere.
        const auto x = (float) drawer().lowHandle.lineBounds.getCentreX();
        // The x was copied beforehand because the drag moves the handle. The low line stands at
        // 436, so the drag ends at 437.
        drawer().mouseDown (guitest::mouseEventAt (drawer(), { x, 60.0f }));
        drawer().mouseDrag (guitest::mouseEventAt (drawer(), { x + 1.0f, 60.0f }));
        drawer().mouseUp (guitest::mouseEventAt (drawer(), { x + 1.0f, 60.0f }));
        // 437 / 728 is about 0.60027. The tolerance is tight enough to tell this from the 0.6
        // before the drag, so a cutoff that did not move fails.
        EXPECT_NEAR (rawValue (processor, ParameterIds::lowBandCutoff), (float) (x + 1) / 728.0f, 1e-5f);
    }

    TEST_F (KorvaneAudioProcessorEditorRestoreTest, OpeningAViewOrLoadingStoredValuesMovesNoCutoff)
    {
        // Cutoffs out of order, as a state or automation can leave them, with four bands.
        const auto state = stateWith ({ { ParameterIds::lowBandCutoff, 0.5f }, { ParameterIds::midBandCutoff, 0.6f },
                                        { ParameterIds::highBandCutoff, 0.3f } });
        // The state is loaded with no editor open and no recorder attached, so the recorder sees
        // only what opening and closing a view does.
        editor.reset();
        processor.setStateInformation (state.getData(), (int) state.getSize());

        HostRecorder host;
        processor.addListener (&host);

        // The second opening starts from whatever the first one left behind.
        for (int opening = 0; opening < 2; ++opening)
        {
            editor = std::make_unique<KorvaneAudioProcessorEditor> (processor);
            editor->setSize (800, 400);
            // The loop runs while the recorder is attached, so writes the editor defers are caught
            // as well.
            runMessageLoop();
            editor->timerCallback();
            expectLinesAtTheirCutoffs (processor, drawer(), "opened");
            editor.reset();
        }

        // Loaded while the view shows two bands: the band count rises, and the cutoffs stay as stored.
        editor = std::make_unique<KorvaneAudioProcessorEditor> (processor);
        editor->setSize (800, 400);
        editor->timerCallback();
        // Detached before the test sets the band count itself, since that change would be recorded
        // too.
        processor.removeListener (&host);
        EXPECT_TRUE (host.changed.isEmpty()) << host.changed.size() << " changes, the first of parameter " << host.changed[0];
        EXPECT_TRUE (host.gestures.isEmpty()) << host.gestures.size() << " gesture ends";

        processor.setParameterPlainValue (ParameterIds::numBands, 2.0f);
        runMessageLoop();
        processor.addListener (&host);
        for (const bool onAnotherThread : { false, true })
        {
            restore (state, onAnotherThread);
            EXPECT_FLOAT_EQ (rawValue (processor, ParameterIds::lowBandCutoff), 0.5f) << onAnotherThread;
            EXPECT_FLOAT_EQ (rawValue (processor, ParameterIds::midBandCutoff), 0.6f) << onAnotherThread;
            // Only gestures are checked here, because the restore itself changes parameter values.
            EXPECT_TRUE (host.gestures.isEmpty()) << onAnotherThread;
            // The recorder is taken off while the count goes back to two bands for the next pass,
            // so the test's own write is not counted.
            processor.removeListener (&host);
            processor.setParameterPlainValue (ParameterIds::numBands, 2.0f);
            runMessageLoop();
            processor.addListener (&host);
        }
        processor.removeListener (&host);
    }
}
