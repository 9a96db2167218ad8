# Shared by the entry scripts: set-up and building, each step skipped when already done.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc 2>/dev/null || echo 4)"

ensure_packages() {
    bash "$ROOT/scripts/setup"
}

build_preset() {
    local preset="$1"; shift
    (cd "$ROOT" && cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j "$JOBS" "$@")
}
