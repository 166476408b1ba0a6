# Shared by the build and test scripts.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/korvane-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

# configure <build-dir> [cmake arguments...]
configure() {
    local build_dir="$1"
    shift
    cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
}
