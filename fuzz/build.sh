#!/bin/sh
# Builds the fuzzer with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ulvo_fuzz. The Python module's
# sources are left out: the harness runs the program, not the module.
set -e
cd "$(dirname "$0")/.."
mkdir -p build-fuzz
clang++ -std=c++20 -O1 -g -ffp-contract=off -Isrc \
  -fsanitize=fuzzer,address,undefined,float-cast-overflow -fno-sanitize-recover=all \
  $(find src -name '*.cpp' ! -path src/app/main.cpp ! -path 'src/python/*' ! -path 'src/web/*') fuzz/fuzz_ulvo.cpp \
  -pthread -o build-fuzz/ulvo_fuzz
echo "built build-fuzz/ulvo_fuzz"
