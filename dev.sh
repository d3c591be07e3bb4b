#!/usr/bin/env bash
# Installs the Debian packages that are missing, builds, then plays a game or runs every test.
#   ./dev.sh play [kubrola|stakka]   build and start a game (kubrola by default)
#   ./dev.sh test                    build and run every test, also under sanitizers
#   ./dev.sh build                   build only (build/)
#   ./dev.sh bench                   build and run the benchmarks
#   ./dev.sh fuzz [seconds]          build the fuzz targets with clang and run each
#   ./dev.sh package                 build one Debian package per game and check them with lintian
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang
  qt6-base-dev libqt6opengl6-dev libgl-dev libgl1-mesa-dri mesa-utils
  libsdl2-dev libsdl2-mixer-dev libassimp-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool timgm6mb-soundfont freepats fonts-liberation fonts-dejavu-core
  python3 desktop-file-utils appstream lintian dpkg-dev file
)

install_packages() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# JOBS caps the parallel compile and test jobs (default: one per core).
jobs=${JOBS:-$(nproc)}

build() { # build DIR [cmake options...] [-- target]
  local dir=$1 target=all
  shift
  local options=()
  while [ $# -gt 0 ]; do
    if [ "$1" = "--" ]; then target=$2; break; fi
    options+=("$1")
    shift
  done
  # The project's own builds make every warning an error and need the tests and benchmarks.
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAMES_WARNINGS_AS_ERRORS=ON \
    -DBUILD_TESTING=ON -DGAMES_WITH_BENCHMARKS=ON "${options[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs" --target "$target"
}

run_tests() {
  echo "== include rules"
  tools/check_includes.sh
  build build
  echo "== tests"
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build --output-on-failure -j "$jobs"
  echo "== installed into a temporary prefix"
  tools/check_install.sh build

  build build-asan -DGAMES_SANITIZE=address,undefined -DGAMES_WITH_BENCHMARKS=OFF \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
  echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build-asan --output-on-failure -j "$jobs"

  # With the UI configured, so that the hand-off of network notices to Qt's event loop is
  # built too; only the network tests' targets are built.
  build build-tsan -DGAMES_SANITIZE=thread -DGAMES_WITH_UI=ON -DGAMES_WITH_BENCHMARKS=OFF \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -- games_net_tests
  echo "== network tests under ThreadSanitizer"
  # ThreadSanitizer needs a fixed memory layout on kernels with wide address randomisation.
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    setarch "$(uname -m)" -R ctest --test-dir build-tsan -L net --output-on-failure -j "$jobs"
}

run_benchmarks() {
  build build
  local b
  for b in build/bench/*; do
    [ -x "$b" ] || continue
    [ "$(basename "$b")" = kubrola_play_bench ] && continue
    echo "== $b"
    xvfb-run -a -s "-screen 0 1280x1024x24" "$b"
  done
  # A machine without a GPU and with two cores: the software renderer with two raster threads.
  echo "== build/bench/kubrola_scene_bench with LP_NUM_THREADS=2"
  LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/kubrola_scene_bench
  # The game on a 1024 x 768 desktop, so its window starts at 1014 x 703.
  echo "== build/bench/kubrola_play_bench"
  xvfb-run -a -s "-screen 0 1024x768x24" build/bench/kubrola_play_bench
}

run_fuzzers() {
  local seconds=${1:-60}
  CXX=clang++ build build-fuzz -DGAMES_WITH_FUZZERS=ON -DGAMES_WITH_UI=OFF -DGAMES_WITH_BENCHMARKS=OFF
  local f
  for f in build-fuzz/fuzz/*; do
    [ -x "$f" ] || continue
    echo "== $f for ${seconds}s"
    local corpus=build-fuzz/corpus/$(basename "$f")
    mkdir -p "$corpus"
    "$f" -max_total_time="$seconds" "$corpus" $(cat "$f.seeds" 2>/dev/null || true)
  done
}

# A packager's build: Release with Debian's hardening flags, no tests, the programs in
# /usr/games as Debian places games; then one package per game, checked by lintian.
run_package() {
  local dir=build-package game
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  build "$dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DGAMES_WITH_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games
  rm -rf "$dir/packages"
  for game in kubrola stakka; do
    (cd "$dir" && cpack -G DEB -D CPACK_COMPONENTS_ALL="$game" -B packages >/dev/null)
  done
  rm -rf "$dir/packages/_CPack_Packages"
  echo "== lintian"
  lintian --fail-on error --info "$dir"/packages/*.deb
  ls "$dir"/packages/*.deb
}

install_packages
case "${1:-play}" in
  play)
    game=${2:-kubrola}
    case "$game" in kubrola | stakka) ;; *) echo "usage: $0 play [kubrola|stakka]" >&2; exit 2 ;; esac
    build build
    cd "build/bin/$game"
    exec "./$game"
    ;;
  test) run_tests ;;
  build) build build ;;
  bench) run_benchmarks ;;
  fuzz) run_fuzzers "${2:-60}" ;;
  package) run_package ;;
  *) echo "usage: $0 play [kubrola|stakka] | test | build | bench | fuzz [seconds] | package" >&2
     exit 2 ;;
esac
