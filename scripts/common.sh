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
