#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them: the pricing of appraisals of 100, 500 and 2 000
# objects with growths, open and save of such appraisals, the opening of one of 500 objects in the
# program itself (offscreen) until it is idle, the XML of a bank appraisal's lists of ownership
# beside xmllint --schema judging it, SHA-1 and Base64 of large data, the Czech
# sort of 100,000 names, the start-up to "END" beside a bare Qt main window's, the template run of
# a 60-page report, and reading and PDF output of a report text (also as processes of their own
# from the RTF file). Each figure is
# printed beside its reference from the same run (the standard tool doing the same work, or the
# program's own other path) with the goal it meets or misses. The data they need is made at run
# time below the bench build folder and removed afterwards. Extra arguments go to every benchmark
# program (for example --benchmark_filter=Base64). On a shared machine pin the run to free cores:
#   taskset -c 14,15 scripts/bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
BUILD_DIR=${TRX_BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRX_BUILD_BENCH=ON -DTRX_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" --target bench_document bench_codecs bench_sort bench_startup bench_report bench_rtf \
  bench_rtftool bench_openwindow bench_xmlexport

export TRX_ROOT="$PWD/$BUILD_DIR/bench-root"
rm -rf "$TRX_ROOT"
mkdir -p "$TRX_ROOT/results"
trap 'rm -rf "$TRX_ROOT"' EXIT
for b in bench_document bench_codecs bench_sort bench_startup bench_report bench_rtf bench_openwindow \
  bench_xmlexport; do
  "$BUILD_DIR/bench/$b" --benchmark_repetitions="${TRX_BENCH_REPETITIONS:-3}" \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$TRX_ROOT/results/$b.json" --benchmark_out_format=json "$@"
done

python3 - "$TRX_ROOT/results" <<'EOF'
import glob, json, re, sys

times = {}
rates = {}
counters = {}
for path in sorted(glob.glob(sys.argv[1] + "/*.json")):
    for b in json.load(open(path))["benchmarks"]:
        if b.get("aggregate_name", "median") != "median" or b.get("error_occurred"):
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        name = re.sub(r"/iterations:\d+", "", b.get("run_name", b["name"]).replace("/manual_time", ""))
        times[name] = b["real_time"] * scale
        if "bytes_per_second" in b:
            rates[name] = b["bytes_per_second"] / 1e6
        if "photos embedded" in b:
            counters[name] = b["photos embedded"]

# (ours, reference, what, how the ratio is formed, goal or None)
checks = [
    ("BM_PriceAppraisal/2000", "BM_PriceAppraisal/500", "pricing 2 000 ÷ 500 objects with growths", "ours/ref",
     ("<=", 4.5)),
    ("BM_OpenGrowthsAppraisal/500", "BM_SaveGrowthsAppraisal/500", "open ÷ save, 500 objects with growths",
     "ours/ref", ("<=", 1.0)),
    ("BM_OpenGrowthsAppraisal/2000", "BM_SaveGrowthsAppraisal/2000", "open ÷ save, 2 000 objects with growths",
     "ours/ref", ("<=", 1.0)),
    ("BM_OpenAppraisal", "BM_SaveAppraisal", "open ÷ save of 500 objects", "ours/ref", ("<=", 2.0)),
    ("BM_OpenWindowGrowths/500", "BM_ReadWindowFile/500", "open 500 with growths until idle ÷ its read",
     "ours/ref", None),
    ("BM_XmlExport", "BM_XmllintSchema", "bank XML export ÷ xmllint --schema of it", "ours/ref", ("<=", 2.0)),
    ("BM_Sha1File", "BM_OpensslSha1File", "SHA-1 of 200 MB vs openssl sha1", "ref/ours", (">=", 0.5)),
    ("BM_Base64Encode", "BM_CoreutilsBase64Encode", "Base64 encode of 100 MB vs base64 -w 80", "ref/ours", (">=", 1.0)),
    ("BM_Base64Decode", "BM_CoreutilsBase64Decode", "Base64 decode of 100 MB vs base64 -d", "ref/ours", (">=", 1.0)),
    ("BM_Base64ExporterEncode", "BM_CoreutilsBase64EncodeOneLine", "Base64 as the export encodes vs base64 -w 0",
     "ref/ours", (">=", 1.0)),
    ("BM_Base64Export", "BM_CoreutilsBase64EncodeOneLine", "XML export of a 100 MB file vs base64 -w 0",
     "ref/ours", None),
    ("ReportRun", "ReportRtfWrite", "60-page template run ÷ writing its RTF", "ours/ref", ("<=", 30.0)),
    ("PdfReport", "LibreOfficePdfReport", "report RTF→PDF vs LibreOffice headless", "ref/ours", (">=", 5.0)),
    ("PdfReportFromFile", "LibreOfficePdfReport", "report RTF file→PDF, processes, vs LibreOffice", "ref/ours",
     (">=", 5.0)),
    ("BM_StartupToEnd", "BM_BareQtWindowToEnd", "start-up to END ÷ a bare Qt main window", "ours/ref", None),
]
failed = 0
print()
print(f"{'figure':<46}{'ours ms':>10}{'ref ms':>10}{'ratio':>8}  wanted")
used = set()
for ours, ref, what, form, goal in checks:
    used.update((ours, ref))
    if ours not in times or ref not in times:
        print(f"{what:<46}{'missing':>10}")
        failed += 1
        continue
    a, r = times[ours], times[ref]
    ratio = a / r if form == "ours/ref" else r / a
    if goal is None:  # shown beside its reference, no goal set
        print(f"{what:<46}{a:>10.1f}{r:>10.1f}{ratio:>8.2f}")
        continue
    op, bound = goal
    ok = ratio <= bound if op == "<=" else ratio >= bound
    failed += 0 if ok else 1
    print(f"{what:<46}{a:>10.1f}{r:>10.1f}{ratio:>8.2f}  {op} {bound:g} {'ok' if ok else 'NOT MET'}")
# (benchmark, what, least MB/s)
for name, what, least in [("ReadReport", "RTF read of the 600 kB report text, MB/s", 50.0),
                          ("ReadReportProcesses", "RTF read, median of nine processes, MB/s", 50.0)]:
    used.add(name)
    if name not in rates:
        print(f"{what:<46}{'missing':>10}")
        failed += 1
        continue
    ok = rates[name] >= least
    failed += 0 if ok else 1
    print(f"{what:<46}{rates[name]:>10.1f}{'':>10}{'':>8}  >= {least:g} {'ok' if ok else 'NOT MET'}")
for name, what, most in [("ReportRun", "60-page template run, ms", 500.0),
                         ("BM_OpenWindowGrowths/500", "open 500 with growths until idle, ms", 1000.0),
                         ("BM_PriceAppraisal/100", "pricing 100 objects with growths, ms", None),
                         ("BM_PriceAppraisal/500", "pricing 500 objects with growths, ms", 100.0),
                         ("BM_PriceAppraisal/2000", "pricing 2 000 objects with growths, ms", None)]:
    used.add(name)
    if name not in times:
        print(f"{what:<46}{'missing':>10}")
        failed += 1
        continue
    if most is None:
        print(f"{what:<46}{times[name]:>10.1f}")
        continue
    ok = times[name] <= most
    failed += 0 if ok else 1
    print(f"{what:<46}{times[name]:>10.1f}{'':>10}{'':>8}  <= {most:g} {'ok' if ok else 'NOT MET'}")
# The report's 20 photos are one photo: its PDF embeds it once.
for name, what in [("PdfReport", "photos embedded in the report's PDF"),
                   ("PdfReportFromFile", "photos embedded, PDF from the RTF file")]:
    if name not in counters:
        print(f"{what:<46}{'missing':>10}")
        failed += 1
        continue
    ok = counters[name] == 1
    failed += 0 if ok else 1
    print(f"{what:<46}{counters[name]:>10.0f}{'':>10}{'':>8}  == 1 {'ok' if ok else 'NOT MET'}")
for name, t in sorted(times.items()):
    if name not in used:
        print(f"{name:<46}{t:>10.1f}")
sys.exit(1 if failed else 0)
EOF
