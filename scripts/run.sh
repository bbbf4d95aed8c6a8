#!/usr/bin/env bash
# Builds what Tamvaronix needs (not the tests), installs it into the build folder with a portable
# profile (TRX_ROOT) that is kept between runs, registers the lexicon server with its sample data
# there and starts the program. The first run opens a copy of the sample appraisal; a path given
# after the command is opened instead. --fresh starts with a new profile; --launcher starts the
# launcher TamvaronixStart instead, which checks for an update and then starts the program.
#     ./scripts/run.sh [--fresh] [--launcher] [appraisal.pos]
set -euo pipefail

fresh=0
launcher=0
args=()
for a in "$@"; do
  case "$a" in
    --fresh) fresh=1 ;;
    --launcher) launcher=1 ;;
    *) args+=("$(realpath -m -- "$a")") ;;
  esac
done
cd "$(dirname "$0")/.."

./scripts/setup.sh
BUILD_DIR=${TRX_BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Everything the install step copies, and nothing else.
cmake --build "$BUILD_DIR" --target Tamvaronix ComVXLexikon trx_regsvr trx_platform_com TRXLoader \
  trx_sample_appraisal TamvaronixStart trx_register_editions

export TRX_ROOT="$PWD/$BUILD_DIR/portable"
if [ "$fresh" -eq 1 ]; then
  rm -rf "$TRX_ROOT"
fi
mkdir -p "$TRX_ROOT"
# The install step registers the installed lexicon server in $TRX_ROOT/registry, and the program
# with the edition loader there; its desktop entries, icon and the MIME type of appraisals go to
# $TRX_ROOT/install/share, which a desktop reads when it is on XDG_DATA_DIRS.
cmake --install "$BUILD_DIR" --prefix "$TRX_ROOT/install" >/dev/null

# A profile that has never started the program gets the user's own copy of the sample to open.
if [ ${#args[@]} -eq 0 ] && [ ! -e "$TRX_ROOT/.started" ]; then
  documents="$TRX_ROOT/folders/documents"
  mkdir -p "$documents"
  sample="$documents/vzorovy-posudek.pos"
  [ -e "$sample" ] || cp "$BUILD_DIR/data/samples/vzorovy-posudek.pos" "$sample"
  args=("$sample")
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "There is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so Tamvaronix cannot show"
  echo "its windows. Run it on a virtual display instead:"
  if ! command -v xvfb-run >/dev/null 2>&1; then
    if [ "$(id -u)" -eq 0 ]; then
      echo "    apt-get install xvfb xauth"
    else
      echo "    sudo apt-get install xvfb xauth"
    fi
  fi
  echo "    xvfb-run -a ./scripts/run.sh $*"
  echo "Everything is built and installed in $TRX_ROOT."
  exit 1
fi
touch "$TRX_ROOT/.started"
if [ "$launcher" -eq 1 ]; then
  # The launcher starts the program without arguments, as a valuer's start does.
  exec "$TRX_ROOT/install/bin/TamvaronixStart"
fi
exec "$TRX_ROOT/install/bin/Tamvaronix" "${args[@]}"
