#!/usr/bin/env bash
# Builds Tamvaronix, installs it into the build folder with a fresh portable profile (TRX_ROOT),
# registers the lexicon server with its sample data there and starts the program. Extra arguments
# go to the program (the path of one appraisal file).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
BUILD_DIR=${TRX_BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR"

export TRX_ROOT="$PWD/$BUILD_DIR/portable"
rm -rf "$TRX_ROOT"
mkdir -p "$TRX_ROOT"
# The install step registers the installed lexicon server in $TRX_ROOT/registry.
cmake --install "$BUILD_DIR" --prefix "$TRX_ROOT/install"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "There is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so Tamvaronix cannot show"
  echo "its windows. Run it on a virtual display instead:"
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "    sudo apt-get install xvfb xauth"
  fi
  echo "    xvfb-run -a ./scripts/run.sh"
  echo "Everything is built and installed in $TRX_ROOT."
  exit 1
fi
exec "$TRX_ROOT/install/bin/Tamvaronix" "$@"
