#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test. Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
BUILD_DIR=${TRX_BUILD_DIR:-build}
# Optimised as the program is, but without debug information: with it the test programs, each
# linked statically, fill 12 GB of disk.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" "$@"
cmake --build "$BUILD_DIR"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)"
