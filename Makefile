# Two commands for a new user: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
EXAMPLE ?= examples/resonant_transformer.in

.PHONY: all build run test sanitize bench fuzz clean

all: build

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -f $(EXAMPLE) ]; then ./$(BUILD_DIR)/ulvo < $(EXAMPLE); else ./$(BUILD_DIR)/ulvo -h; fi

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The whole test suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: any overrun, use after free, leak, signed
# overflow or out-of-range conversion fails it.
sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DULVO_SANITIZE=ON -DULVO_BENCH=OFF
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)

# FUZZ_SECONDS of libFuzzer on whole runs (needs clang and libclang-rt-14-dev).
FUZZ_SECONDS ?= 60
fuzz:
	fuzz/run.sh $(FUZZ_SECONDS)

bench: build
	./$(BUILD_DIR)/bench/ulvo_bench

clean:
	rm -rf $(BUILD_DIR) build-sanitize build-fuzz
