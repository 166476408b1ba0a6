// Writes one preferences key over and over as an open editor would, for the test of
// two processes writing the same preferences file at once: korvane-preferences-writer <key> <count>
// sets the key to 1, 2, ... count through one store.

#include "kit/PreferencesStore.h"

int main (int argc, char* argv[])
{
    if (argc != 3)
        return 2;

    QM::PreferencesStore store ("Korvane");
    const auto count = juce::String (argv[2]).getIntValue();

    for (int value = 1; value <= count; ++value)
        store.setPreferenceValue (argv[1], value);

    return 0;
}
