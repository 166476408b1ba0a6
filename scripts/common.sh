# Shared by the build and test scripts.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/korvane-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# Paths inside the checkout are hashed relative to it, so worktrees share the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"

# configure <build-dir> [cmake arguments...]: every option is passed each time, so
# the build and test scripts can share a build tree without stale cache values.
configure() {
    local build_dir="$1"
    shift
    cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DKORVANE_BUILD_TESTS=ON -DKORVANE_BUILD_BENCH=ON -DKORVANE_BUILD_TOOLS=ON -DKORVANE_SANITIZE=OFF \
        -DKORVANE_SANITIZE_THREAD=OFF -DKORVANE_SCALAR_LANES=OFF "$@"
}

# find_validators <what they run>: sets validators to the plug-in validators' folder,
# ../shared/validators beside the checkout or the absolute path KORVANE_VALIDATORS; without
# it, says that the run was skipped and ends the script successfully.
find_validators() {
    if [[ -n "${KORVANE_VALIDATORS:-}" && "$KORVANE_VALIDATORS" != /* ]]; then
        echo "KORVANE_VALIDATORS must be an absolute path, not '$KORVANE_VALIDATORS'" >&2
        exit 1
    fi
    validators="${KORVANE_VALIDATORS:-$root/../shared/validators}"
    if [[ ! -d "$validators" ]]; then
        echo "$1 skipped: no folder $validators"
        exit 0
    fi
}

# vst3_module <build-dir>: prints the built VST3 module's folder; fails when there is none.
vst3_module() {
    local module="$1/Korvane_artefacts/Release/VST3/Korvane.vst3"
    if [[ ! -d "$module" ]]; then
        echo "No VST3 module at $module" >&2
        return 1
    fi
    echo "$module"
}
