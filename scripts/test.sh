#!/usr/bin/env bash
# Builds everything and runs every test: the unit tests, the GUI tests under
# Xvfb, the hosted tests against the built VST3 module (in JUCE's hosting and
# in headless Ardour sessions), the editor snapshot tool (so it never rots), the
# engine tests, the spectrum display's, the UI font's and the preset and preference
# GUI tests and the raw-interface tests of the VST3 module's client again under
# AddressSanitizer with UndefinedBehaviorSanitizer, the engine
# tests under ThreadSanitizer, the audio path's equivalence tests on the SSE2 copies
# of the hot loops and with the portable (non-SSE2) lanes, the plug-in validators
# when they are at hand (see scripts/validate.sh), and a short pluginval run on the
# thread-sanitized module (scripts/validate-thread-sanitizer.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$root/scripts/setup.sh" --daw

build_dir="$root/build"
configure "$build_dir"
cmake --build "$build_dir" --parallel "$jobs"
xvfb-run --auto-servernum --server-args="-screen 0 1600x1200x24" \
    ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" --timeout 600
xvfb-run --auto-servernum --server-args="-screen 0 1600x1200x24" \
    "$build_dir/tools/snapshot/korvane-snapshot" "$build_dir/snapshot" > /dev/null

sanitize_dir="$root/build-sanitize"
configure "$sanitize_dir" -DKORVANE_SANITIZE=ON -DKORVANE_BUILD_BENCH=OFF -DKORVANE_BUILD_TOOLS=OFF
cmake --build "$sanitize_dir" --parallel "$jobs" --target korvane_engine_tests korvane_gui_tests korvane_preferences_writer \
    Korvane_VST3 korvane_vst3_client_tests
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$sanitize_dir/tests/korvane_engine_tests" --gtest_brief=1
# The sanitized VST3 module through its raw interfaces: damaged state trailers and blocks
# longer than announced must not make its client read or write past a buffer.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$sanitize_dir/tests/korvane_vst3_client_tests" --gtest_brief=1
# The spectrum display reads its bins by index at every sample rate a host may run at;
# preset and preference files come from outside, bad ones included; the UI font and its
# fallback read font bytes and collection headers.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    xvfb-run --auto-servernum "$sanitize_dir/tests/korvane_gui_tests" --gtest_brief=1 \
    --gtest_filter='HannWindow.*:FrequencyVisualizer.*:SpectrumDrawerTest.*:SpectrumAnalyzerTest.*:CutoffLabelTest.*:PresetFile.*:PresetNames.*:PresetList.*:PresetSelectorTest.*:TopBarPresetSelector*:PreferencesStoreTest.*:CustomThemeMenuTest.*:EmbeddedResources.*:UIFont.*:FontCoverage.*:FallbackTypeface.*'

thread_sanitize_dir="$root/build-tsan"
configure "$thread_sanitize_dir" -DKORVANE_SANITIZE_THREAD=ON -DKORVANE_BUILD_BENCH=OFF -DKORVANE_BUILD_TOOLS=OFF
cmake --build "$thread_sanitize_dir" --parallel "$jobs" --target korvane_engine_tests Korvane_VST3
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    "$thread_sanitize_dir/tests/korvane_engine_tests" --gtest_brief=1

# The SSE2 copies of the hot loops, which a CPU with AVX2 would otherwise never run.
KORVANE_INSTRUCTION_SET=sse2 "$build_dir/tests/korvane_engine_tests" --gtest_brief=1 \
    --gtest_filter='*AudioPathEquivalence*:FloatLanes.*:MultibandCrossover.*:DistortionCurve*:BandPipeline*:HalfBandOversampler.*'

# The portable lanes, forced on x86: the audio path must give the same bits as with SSE2.
scalar_dir="$root/build-scalar"
configure "$scalar_dir" -DKORVANE_SCALAR_LANES=ON -DKORVANE_BUILD_BENCH=OFF -DKORVANE_BUILD_TOOLS=OFF
cmake --build "$scalar_dir" --parallel "$jobs" --target korvane_engine_tests
"$scalar_dir/tests/korvane_engine_tests" --gtest_brief=1 \
    --gtest_filter='*AudioPathEquivalence*:FloatLanes.*:MultibandCrossover.*:DistortionCurve*'

"$root/scripts/validate.sh" "$build_dir"
# The editor's parameter rules and the module's threads, as a host drives them.
"$root/scripts/validate-thread-sanitizer.sh" "$thread_sanitize_dir"

echo "All tests passed."
