# Two commands for a new user: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
EXAMPLE ?= examples/resonant_transformer.in

.PHONY: all build run test bench clean

all: build

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -f $(EXAMPLE) ]; then ./$(BUILD_DIR)/ulvo < $(EXAMPLE); else ./$(BUILD_DIR)/ulvo -h; fi

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD_DIR)/bench/ulvo_bench

clean:
	rm -rf $(BUILD_DIR)
