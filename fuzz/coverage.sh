#!/bin/sh
# Replays a fuzzing corpus (default build-fuzz/corpus) through a build with
# clang's source-based coverage and prints the line coverage of each src/
# folder and of the whole program. Needs clang, llvm-profdata and llvm-cov
# (Debian's clang and llvm packages).
#   fuzz/coverage.sh [CORPUS]
set -e
cd "$(dirname "$0")/.."
. fuzz/sources.sh
corpus=${1:-build-fuzz/corpus}
[ -d "$corpus" ] || { echo "no corpus at $corpus: run fuzz/run.sh first" >&2; exit 1; }
out=build-fuzz/coverage
rm -rf "$out"
mkdir -p "$out"
# The harness with libFuzzer's driver, which replays every file of a folder
# once with -runs=0; no sanitizer, so the replay is the run itself.
# shellcheck disable=SC2086
clang++ -std=c++20 -O1 -ffp-contract=off -Isrc $eigen \
  -fprofile-instr-generate -fcoverage-mapping -fsanitize=fuzzer \
  $sources -pthread -o "$out/ulvo_coverage"
LLVM_PROFILE_FILE="$out/replay-%p.profraw" "$out/ulvo_coverage" -runs=0 -timeout=120 \
  -rss_limit_mb=4096 "$corpus" > "$out/replay.log" 2>&1 ||
  { tail -20 "$out/replay.log"; echo "the replay failed: $out/replay.log" >&2; exit 1; }
llvm-profdata merge -sparse "$out"/replay-*.profraw -o "$out/replay.profdata"
llvm-cov export -summary-only -instr-profile="$out/replay.profdata" "$out/ulvo_coverage" \
  > "$out/summary.json"
echo "line coverage of $(ls "$corpus" | wc -l) inputs replayed from $corpus:"
python3 - "$out/summary.json" "$(pwd)/src/" <<'PY'
import collections, json, os, sys
summary, source = sys.argv[1], sys.argv[2]
folders = collections.defaultdict(lambda: [0, 0])
for entry in json.load(open(summary))["data"][0]["files"]:
    name = entry["filename"]
    if not name.startswith(source):
        continue
    lines = entry["summary"]["lines"]
    for key in (os.path.dirname(name[len(source):]), "all of src"):
        folders[key][0] += lines["covered"]
        folders[key][1] += lines["count"]
for folder in sorted(folders, key=lambda f: (f == "all of src", f)):
    covered, count = folders[folder]
    print("  %-14s %6d of %6d lines  %5.1f%%" % (folder, covered, count,
                                                  100.0 * covered / max(count, 1)))
PY
