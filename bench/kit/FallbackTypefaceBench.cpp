#include "kit/FallbackTypeface.h"

#include <benchmark/benchmark.h>

namespace
{
// Choosing the installed font for a text not seen before, as for each new CJK preset
// name in the menu: the font configuration ranks the installed fonts for its characters.
void BM_FindInstalledTypefaceForANewText (benchmark::State& state)
{
    const auto stem = juce::String::fromUTF8 ("\xe6\xb8\xa9\xe6\x9a\x96\xe7\xa3\x81\xe5\xb8\xa6 ");
    int number = 0;

    for (auto _ : state)
        benchmark::DoNotOptimize (QM::findInstalledTypefaceFor (stem + juce::String (number++)));
}
BENCHMARK (BM_FindInstalledTypefaceForANewText)->Unit (benchmark::kMicrosecond);

// The same text again, as at every repaint of a preset name.
void BM_FindInstalledTypefaceForAKnownText (benchmark::State& state)
{
    const auto text = juce::String::fromUTF8 ("\xe6\xb8\xa9\xe6\x9a\x96\xe7\xa3\x81\xe5\xb8\xa6 Warm");
    QM::findInstalledTypefaceFor (text);

    for (auto _ : state)
        benchmark::DoNotOptimize (QM::findInstalledTypefaceFor (text));
}
BENCHMARK (BM_FindInstalledTypefaceForAKnownText)->Unit (benchmark::kMicrosecond);
}
