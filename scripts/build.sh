#!/usr/bin/env bash
# Builds the plug-in, installs the VST3 module into ~/.vst3 and renders a demo
# signal through the installed module.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$root/scripts/setup.sh"

build_dir="$root/build"
configure "$build_dir"
cmake --build "$build_dir" --parallel "$jobs" --target Korvane_VST3 korvane-render

module_source="$build_dir/Korvane_artefacts/Release/VST3/Korvane.vst3"
install_dir="$HOME/.vst3"
mkdir -p "$install_dir"
rm -rf "$install_dir/Korvane.vst3"
cp -R "$module_source" "$install_dir/"
echo "Installed $install_dir/Korvane.vst3"

demo_wav="$build_dir/demo/korvane-demo.wav"
mkdir -p "$(dirname "$demo_wav")"
"$build_dir/tools/render/korvane-render" \
    --plugin "$install_dir/Korvane.vst3" \
    --signal sine --frequency 110 --seconds 3 --rate 48000 --channels 2 --block 512 \
    --set-text "numBands=2" \
    --set-text "distIndexBand1=Amp" --set-text "driveBand1=70%" --set-text "mixBand1=100%" \
    --set-text "distIndexBand2=Soft Clip" --set-text "driveBand2=40%" --set-text "mixBand2=100%" \
    --set-text "oversampleRate=4x" \
    --output "$demo_wav"
echo "Demo render written to $demo_wav"
