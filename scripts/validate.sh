#!/usr/bin/env bash
# Runs the plug-in validators on a built VST3 module: pluginval at strictness 10 (under
# Xvfb) and the VST3 SDK validator's extended suites. They live in ../shared/validators
# beside the checkout, or where KORVANE_VALIDATORS (an absolute path) points; without
# them this says so and succeeds.
#
# Usage: scripts/validate.sh <build-dir>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build_dir="${1:?usage: scripts/validate.sh <build-dir>}"
find_validators "Validators"
module="$(vst3_module "$build_dir")"

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

echo "pluginval, strictness 10: $module"
if ! xvfb-run --auto-servernum --server-args="-screen 0 1600x1200x24" \
        "$validators/pluginval" --strictness-level 10 --validate "$module" --timeout-ms 300000 >"$logs/pluginval.txt" 2>&1 \
    || [[ "$(tail -n 1 "$logs/pluginval.txt")" != "SUCCESS" ]]; then
    cat "$logs/pluginval.txt"
    echo "pluginval failed" >&2
    exit 1
fi

# The design has one factory program without a name, which the validator reports as
# the one failure of its program scan; any other failure fails the run.
echo "VST3 validator, extended suites: $module"
"$validators/vst3-validator" -e "$module" >"$logs/vst3.txt" 2>&1 || true
unexpected="$(awk '
    /^\[.*\]$/ && $0 != "[Succeeded]" && $0 !~ /Failed\]$/ { suite = $0; errors = "" }
    /^ERROR:/ { errors = errors $0 "\n" }
    /Failed\]$/ {
        if (suite != "[Scan Programs]" || errors !~ /^ERROR: Programlist [0-9]+->Program [0-9]+: has no name!+\n$/)
            printf "%s\n%s", suite, errors
    }' "$logs/vst3.txt")"
summary="$(grep -E '^Result: [0-9]+ tests passed, [0-9]+ tests failed' "$logs/vst3.txt" || true)"

if [[ -z "$summary" || -n "$unexpected" ]]; then
    cat "$logs/vst3.txt"
    echo "VST3 validator failed:" >&2
    echo "${unexpected:-no result line}" >&2
    exit 1
fi

echo "Validators passed (VST3 validator: $summary; the unnamed factory program is by design)"
