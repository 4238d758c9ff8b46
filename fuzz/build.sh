#!/bin/sh
# Builds the fuzzer with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ulvo_fuzz (sources.sh: what
# goes in).
set -e
cd "$(dirname "$0")/.."
. fuzz/sources.sh
mkdir -p build-fuzz
# shellcheck disable=SC2086
clang++ -std=c++20 -O1 -g -ffp-contract=off -Isrc $eigen \
  -fsanitize=fuzzer,address,undefined,float-cast-overflow -fno-sanitize-recover=all \
  $sources -pthread -o build-fuzz/ulvo_fuzz
echo "built build-fuzz/ulvo_fuzz"
