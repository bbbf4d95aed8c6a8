#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them: open and save of a 500-object appraisal, SHA-1 and
# Base64 of large data, the Czech sort of 100,000 names, the start-up to "END", the template run of
# a 60-page report, and reading and PDF output of a report text. Each figure is
# printed with the standard tool's beside it where one does the same work, as a ratio from the same
# run. The data they need is made at run time below the bench build folder and removed afterwards.
# Extra arguments go to every benchmark program (for example --benchmark_filter=Base64).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
BUILD_DIR=${TRX_BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRX_BUILD_BENCH=ON -DTRX_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" --target bench_document bench_codecs bench_sort bench_startup bench_report bench_rtf

export TRX_ROOT="$PWD/$BUILD_DIR/bench-root"
rm -rf "$TRX_ROOT"
mkdir -p "$TRX_ROOT/results"
trap 'rm -rf "$TRX_ROOT"' EXIT
for b in bench_document bench_codecs bench_sort bench_startup bench_report bench_rtf; do
  "$BUILD_DIR/bench/$b" --benchmark_repetitions="${TRX_BENCH_REPETITIONS:-3}" \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$TRX_ROOT/results/$b.json" --benchmark_out_format=json "$@"
done

python3 - "$TRX_ROOT/results" <<'EOF'
import glob, json, re, sys

times = {}
rates = {}
for path in sorted(glob.glob(sys.argv[1] + "/*.json")):
    for b in json.load(open(path))["benchmarks"]:
        if b.get("aggregate_name", "median") != "median" or b.get("error_occurred"):
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        name = re.sub(r"/iterations:\d+", "", b.get("run_name", b["name"]).replace("/manual_time", ""))
        times[name] = b["real_time"] * scale
        if "bytes_per_second" in b:
            rates[name] = b["bytes_per_second"] / 1e6

# (ours, reference, what, how the ratio is formed, bound)
checks = [
    ("BM_OpenAppraisal", "BM_SaveAppraisal", "open ÷ save of 500 objects", "ours/ref", ("<=", 2.0)),
    ("BM_Sha1File", "BM_OpensslSha1File", "SHA-1 of 200 MB vs openssl sha1", "ref/ours", (">=", 0.5)),
    ("BM_Base64Encode", "BM_CoreutilsBase64Encode", "Base64 encode of 100 MB vs base64 -w 80", "ref/ours", (">=", 1.0)),
    ("BM_Base64Decode", "BM_CoreutilsBase64Decode", "Base64 decode of 100 MB vs base64 -d", "ref/ours", (">=", 1.0)),
    ("ReportRun", "ReportRtfWrite", "60-page template run ÷ writing its RTF", "ours/ref", ("<=", 30.0)),
    ("PdfReport", "LibreOfficePdfReport", "report RTF→PDF vs LibreOffice headless", "ref/ours", (">=", 5.0)),
]
failed = 0
print()
print(f"{'figure':<46}{'ours ms':>10}{'ref ms':>10}{'ratio':>8}  wanted")
used = set()
for ours, ref, what, form, (op, bound) in checks:
    used.update((ours, ref))
    if ours not in times or ref not in times:
        print(f"{what:<46}{'missing':>10}")
        failed += 1
        continue
    a, r = times[ours], times[ref]
    ratio = a / r if form == "ours/ref" else r / a
    ok = ratio <= bound if op == "<=" else ratio >= bound
    failed += 0 if ok else 1
    print(f"{what:<46}{a:>10.1f}{r:>10.1f}{ratio:>8.2f}  {op} {bound:g} {'ok' if ok else 'NOT MET'}")
# (benchmark, what, least MB/s)
for name, what, least in [("ReadReport", "RTF read of the 600 kB report text, MB/s", 50.0)]:
    used.add(name)
    if name not in rates:
        print(f"{what:<46}{'missing':>10}")
        failed += 1
        continue
    ok = rates[name] >= least
    failed += 0 if ok else 1
    print(f"{what:<46}{rates[name]:>10.1f}{'':>10}{'':>8}  >= {least:g} {'ok' if ok else 'NOT MET'}")
for name, what, most in [("ReportRun", "60-page template run, ms", 500.0)]:
    if name not in times:
        continue
    ok = times[name] <= most
    failed += 0 if ok else 1
    print(f"{what:<46}{times[name]:>10.1f}{'':>10}{'':>8}  <= {most:g} {'ok' if ok else 'NOT MET'}")
for name, t in sorted(times.items()):
    if name not in used:
        print(f"{name:<46}{t:>10.1f}")
sys.exit(1 if failed else 0)
EOF
