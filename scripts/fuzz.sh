#!/usr/bin/env bash
# Runs each fuzz target of a libFuzzer build (-DTRX_FUZZ=ON with clang) for the given time and prints
# its runs, coverage and findings. Usage: scripts/fuzz.sh BUILD_DIR SECONDS [TARGET ...]
# Each target starts from its seeds (BUILD_DIR/fuzz-seeds/TARGET) and keeps its corpus in
# BUILD_DIR/fuzz-corpus/TARGET; a finding is written to BUILD_DIR/fuzz-findings/TARGET. Ends with 1
# when any target found something.
set -uo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS [TARGET ...]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
shift 2
if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(find "$build" -type f -executable -name 'fuzz_*' ! -name '*seeds*' -printf '%f\n' | sort -u)
fi
failed=0
printf '%-18s %12s %8s %8s %s\n' target runs cov ft findings
for target in "${targets[@]}"; do
  binary=$(find "$build" -type f -executable -name "$target" | head -n 1)
  if [ -z "$binary" ]; then
    echo "$target: not built" >&2
    failed=1
    continue
  fi
  corpus=$build/fuzz-corpus/$target
  findings=$build/fuzz-findings/$target
  sandbox=$build/sandbox/fuzz-$target
  mkdir -p "$corpus" "$findings" "$sandbox"
  seeds=()
  [ -d "$build/fuzz-seeds/$target" ] && seeds=("$build/fuzz-seeds/$target")
  log=$findings/run.log
  # Targets that keep files keep them in a sandbox of their own; the RTF and picture targets
  # need no display.
  TRX_ROOT=$sandbox QT_QPA_PLATFORM=offscreen LC_ALL=cs_CZ.UTF-8 \
    LSAN_OPTIONS="suppressions=$(dirname "$0")/../tests/lsan.supp:print_suppressions=0:use_tls=0" \
    "$binary" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" "${seeds[@]}" >"$log" 2>&1
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  status=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$status")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$status")
  found=$(find "$findings" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  printf '%-18s %12s %8s %8s %s\n' "$target" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$found"
  [ "$found" -gt 0 ] && failed=1
done
exit $failed
