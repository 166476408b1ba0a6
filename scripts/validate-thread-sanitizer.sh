#!/usr/bin/env bash
# Runs pluginval at strictness 5, with its editor tests (under Xvfb), on a ThreadSanitizer
# build of the VST3 module (-DKORVANE_SANITIZE_THREAD=ON) and fails on any report that
# involves the module. pluginval itself is not instrumented, so the sanitizer's runtime is
# preloaded into it; reports about pluginval's own code alone (no frame in the module)
# are not the plug-in's and are left out. The known report inside the framework is
# suppressed in thread-sanitizer.supp, with its reason. Without the validators (see
# scripts/validate.sh) this says so and succeeds.
#
# Usage: scripts/validate-thread-sanitizer.sh <thread-sanitizer build dir>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build_dir="${1:?usage: scripts/validate-thread-sanitizer.sh <thread-sanitizer build dir>}"
find_validators "Thread-sanitized pluginval run"
module="$(vst3_module "$build_dir")"

runtime="$(readlink -f "$(gcc -print-file-name=libtsan.so)")"
if [[ ! -f "$runtime" ]]; then
    echo "No ThreadSanitizer runtime found (gcc -print-file-name=libtsan.so)" >&2
    exit 1
fi

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

echo "pluginval, strictness 5, ThreadSanitizer: $module"
if ! xvfb-run --auto-servernum --server-args="-screen 0 1600x1200x24" \
        env LD_PRELOAD="$runtime" \
        TSAN_OPTIONS="suppressions=$root/scripts/thread-sanitizer.supp:second_deadlock_stack=1:exitcode=0:log_path=$logs/tsan" \
        "$validators/pluginval" --strictness-level 5 --validate "$module" --timeout-ms 300000 >"$logs/pluginval.txt" 2>&1 \
    || [[ "$(tail -n 1 "$logs/pluginval.txt")" != "SUCCESS" ]]; then
    cat "$logs/pluginval.txt"
    echo "pluginval failed under ThreadSanitizer" >&2
    exit 1
fi

# One report runs from its WARNING line to its SUMMARY line.
reports="$(cat "$logs"/tsan.* 2>/dev/null || true)"
ours="$(awk '
    /WARNING: ThreadSanitizer:/ { report = ""; inside = 1 }
    inside { report = report $0 "\n" }
    inside && /^SUMMARY: ThreadSanitizer:/ { if (report ~ /Korvane\.so/) printf "%s", report; inside = 0 }' <<<"$reports")"

if [[ -n "$ours" ]]; then
    echo "$ours"
    echo "ThreadSanitizer reported $(grep -c '^WARNING: ThreadSanitizer:' <<<"$ours") problem(s) in the plug-in" >&2
    exit 1
fi

echo "ThreadSanitizer found nothing in the plug-in ($(grep -c '^WARNING: ThreadSanitizer:' <<<"$reports" || true) report(s) about pluginval's own code left out)"
